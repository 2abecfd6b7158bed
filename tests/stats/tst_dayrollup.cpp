// The statistics run with its per-day roll-up file: whatever the file
// holds, and however the database changed since it was written, the counts
// per model, per hour and in total are those of counting every record.
#include "db/addeddays.h"
#include "db/daymark.h"
#include "db/detectdatadb.h"
#include "db/productioncounts.h"
#include "db/recordselection.h"
#include "stats/countdata.h"
#include "stats/dayrollup.h"
#include "stats/rollupcheck.h"
#include "stats/statisticsrollup.h"
#include "tests/support/directjob.h"
#include "tests/support/fixturedb.h"
#include "tests/support/vmstepcounter.h"

#include <QtTest>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <memory>

namespace {

const QDate FirstDay(2024, 5, 1);
constexpr int Days = 10;

// Where the stored days are counted again after a change, if at all.
enum class Check { None, Apart, Shared };

QString at(const QDate &day, const QTime &time)
{
    return QDateTime(day, time).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

// Records of a day: on its first and last second and spread between, the
// models in turn, NULL and the empty name among them. `shift` turns the
// models, so that two files with the same times and keys differ in models.
void addDay(FixtureDb &fixture, const QDate &day, int records, int shift = 0)
{
    const QVariantList models{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("NG"),
                              QVariant(QVariant::String), QString(""), QStringLiteral("C")};
    for (int i = 0; i < records; ++i) {
        const QTime time = i == 0 ? QTime(0, 0) : i == 1 ? QTime(23, 59, 59)
                                                         : QTime(0, 0).addSecs(i * 3571 % 86400);
        fixture.addRecord({at(day, time), models.at((i + shift) % models.size())});
    }
}

void fill(FixtureDb &fixture, int shift = 0)
{
    QVERIFY(fixture.transaction([&] {
        for (int day = 0; day < Days; ++day)
            addDay(fixture, FirstDay.addDays(day), 20 + day, shift);
        addDay(fixture, QDate::currentDate().addDays(-1), 15, shift);
        addDay(fixture, QDate::currentDate(), 12, shift);
    }));
}

// Every record of the period counted by one statement.
ProductionCounts fullCount(const DataBaseSql &db, const QString &start, const QString &end)
{
    ProductionCounts counts;
    QSqlQuery groups(db.database());
    groups.prepare(QStringLiteral("select model,substr(time,1,13),count(*) from wftable"
                                  " where time >= ? and time <= ? group by 1,2"));
    groups.addBindValue(start);
    groups.addBindValue(end);
    if (!groups.exec())
        qWarning() << groups.lastError().text();
    while (groups.next())
        counts.add(groups.value(0).toString(), groups.value(1).toString(),
                   groups.value(2).toLongLong());
    return counts;
}

// Every record of the selection counted by one statement, its own test.
ProductionCounts fullCount(const DataBaseSql &db, const RecordSelection &selection)
{
    ProductionCounts counts;
    QSqlQuery groups(db.database());
    groups.prepare(QStringLiteral("select model,substr(time,1,13),count(*) from wftable"
                                  " where %1 group by 1,2").arg(selection.condition()));
    for (const QVariant &value : selection.boundValues())
        groups.addBindValue(value);
    if (!groups.exec())
        qWarning() << groups.lastError().text();
    while (groups.next())
        counts.add(groups.value(0).toString(), groups.value(1).toString(),
                   groups.value(2).toLongLong());
    return counts;
}

QDateTime moment(const QDate &day, const QTime &time)
{
    return QDateTime(day, time);
}

// The statistics page's runs, called directly, one request at a time, each
// followed by the store of the days it counted again.
class Statistics
{
public:
    Statistics(DataBaseSql &db, const QString &rollupFile)
        : m_db(db)
        , m_rollup(std::make_shared<StatisticsRollup>(rollupFile))
    {
    }

    // The counts of the period, as the statistics page asks for them.
    ProductionCounts count(const QString &start, const QString &end)
    {
        const QString format = QStringLiteral("yyyy-MM-dd hh:mm:ss");
        return count(Period(QDateTime::fromString(start, format), QDateTime::fromString(end, format)));
    }

    // The counts of a period with its shift's hours, as the page asks for them.
    ProductionCounts count(const Period &period)
    {
        CountData work(StatisticsRequest(period, QString()), m_rollup);
        DirectJob run(&m_db);
        const StatisticsResult result = run.run(work);
        if (run.failed)
            qWarning() << "failed:" << run.failure;
        m_total = run.failed ? QString() : QString::number(result.total());
        m_rollup->keepRecounted();
        const QString note = m_rollup->takeNote();
        if (!note.isEmpty())
            m_notes << note;
        return result.counts();
    }

    // The check between runs, on the roll-up the runs keep.
    bool checkNext() { return m_rollup->checkNext(m_db); }

    QString total() const { return m_total; }
    QStringList notes() const { return m_notes; }

private:
    DataBaseSql &m_db;
    std::shared_ptr<StatisticsRollup> m_rollup;
    QString m_total;
    QStringList m_notes;
};

// The days the roll-up file holds for `database`, when it is that
// database's roll-up; none otherwise.
QList<QDate> rolledUpDays(const QString &rollupFile, const QString &database)
{
    DayRollup rollup(rollupFile, database);
    if (!rollup.prepare())
        return {};
    return rollup.days(QDate(2000, 1, 1), QDate(2100, 1, 1)).keys();
}

QList<QDate> daysFrom(const QDate &first, int days)
{
    QList<QDate> list;
    for (int day = 0; day < days; ++day)
        list << first.addDays(day);
    return list;
}

bool exec(QSqlDatabase db, const QString &statement)
{
    QSqlQuery query(db);
    if (query.exec(statement))
        return true;
    qWarning() << statement << query.lastError().text();
    return false;
}

// Changes the roll-up file behind the viewer's back.
bool editRollup(const QString &rollupFile, const QStringList &statements)
{
    const QString name = QStringLiteral("rollup-edit");
    bool ok = true;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(rollupFile);
        ok = db.open();
        for (const QString &statement : statements)
            ok = ok && exec(db, statement);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

const QString WholeStart = at(FirstDay.addDays(1), QTime(0, 0));
const QString WholeEnd = at(FirstDay.addDays(7), QTime(23, 59, 59));

} // namespace

Q_DECLARE_METATYPE(Check)

class tst_DayRollup : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void matchesFullCount_data();
    void matchesFullCount();
    void takesTrustedDaysFromTheFile();
    void stampsOutOfTheStoredForm();
    void recountsChangedDays_data();
    void recountsChangedDays();
    void cleanUpForgetsTheDaysItDeletesFrom();
    void warmRunReadsNoRowOfUnchangedDays();
    void runAfterAnAdditionReadsOnlyTheDayAddedTo();
    void dayAddedToIsLeftOutUntilItsKeyIsNoted();
    void replacedDatabase();
    void badRollupFile_data();
    void badRollupFile();
    void unwritableRollup_data();
    void unwritableRollup();
    void dayMarkReadsTheIndexOnly();
    void shiftOverSeveralDays_data();
    void shiftOverSeveralDays();
    void shiftTakesWholeHoursFromTheFile();
    void editsInPlaceAreCaught();
    void deletedRollupIsWrittenAgain();

private:
    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<FixtureDb> m_fixture;
    std::unique_ptr<DetectDataDB> m_db;
    QString m_rollupFile;
};

void tst_DayRollup::init()
{
    m_db.reset();
    m_fixture.reset();
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
    m_fixture = std::make_unique<FixtureDb>(m_folder->filePath(QStringLiteral("station")));
    fill(*m_fixture);
    m_db = std::make_unique<DetectDataDB>(m_fixture->path(), QStringLiteral("QSQLITE"));
    QVERIFY(m_db->openDataBase());
    m_rollupFile = m_folder->filePath(QLatin1String(DayRollup::FileName));
}

void tst_DayRollup::matchesFullCount_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QList<QDate>>("rolledUp");

    const QDate yesterday = QDate::currentDate().addDays(-1);
    QTest::newRow("whole days") << WholeStart << WholeEnd << daysFrom(FirstDay.addDays(1), 7);
    QTest::newRow("partial first and last days")
        << at(FirstDay.addDays(1), QTime(13, 30)) << at(FirstDay.addDays(7), QTime(7, 15))
        << daysFrom(FirstDay.addDays(2), 5);
    QTest::newRow("inside one day") << at(FirstDay.addDays(3), QTime(8, 0))
                                    << at(FirstDay.addDays(3), QTime(20, 0)) << QList<QDate>();
    QTest::newRow("up to the next day's first second")
        << WholeStart << at(FirstDay.addDays(8), QTime(0, 0)) << daysFrom(FirstDay.addDays(1), 7);
    QTest::newRow("from a day's last second")
        << at(FirstDay, QTime(23, 59, 59)) << WholeEnd << daysFrom(FirstDay.addDays(1), 7);
    QTest::newRow("yesterday and today") << at(yesterday, QTime(0, 0))
                                         << at(yesterday.addDays(1), QTime(23, 59, 59))
                                         << QList<QDate>{yesterday};
    // More days than the first statement of marks reads; only the days from
    // the first to the last that hold records are stored.
    QTest::newRow("days read by several statements")
        << at(FirstDay, QTime(0, 0)) << at(FirstDay.addDays(40), QTime(23, 59, 59))
        << daysFrom(FirstDay, Days);
    QTest::newRow("a month without records")
        << at(QDate(2023, 1, 1), QTime(0, 0)) << at(QDate(2023, 1, 31), QTime(23, 59, 59))
        << QList<QDate>();
    QTest::newRow("from the year 1") << at(QDate(1, 1, 1), QTime(0, 0))
                                     << at(FirstDay.addDays(Days + 5), QTime(23, 59, 59))
                                     << daysFrom(FirstDay, Days);
}

void tst_DayRollup::matchesFullCount()
{
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(QList<QDate>, rolledUp);

    const ProductionCounts expected = fullCount(*m_db, start, end);
    Statistics statistics(*m_db, m_rollupFile);
    QCOMPARE(statistics.count(start, end), expected);
    QCOMPARE(statistics.total(), QString::number(expected.total()));
    QCOMPARE(rolledUpDays(m_rollupFile, m_db->databasePath()), rolledUp);
    // The second run takes the whole days from the file.
    QCOMPARE(statistics.count(start, end), expected);
    QCOMPARE(statistics.total(), QString::number(expected.total()));
    QVERIFY(statistics.notes().isEmpty());
}

// While a day's mark holds, its counts come from the file: a count planted
// there shows, which proves the database was not read for that day.
void tst_DayRollup::takesTrustedDaysFromTheFile()
{
    Statistics statistics(*m_db, m_rollupFile);
    const ProductionCounts expected = statistics.count(WholeStart, WholeEnd);
    QVERIFY(expected.total() > 0);
    const QString day = FirstDay.addDays(2).toString(QStringLiteral("yyyy-MM-dd"));
    QVERIFY(editRollup(m_rollupFile, {QStringLiteral("update day_models set model = 'planted'"
                                                     " where day = '%1' and model = 'A'")
                                          .arg(day)}));
    const ProductionCounts warm = statistics.count(WholeStart, WholeEnd);
    QVERIFY(warm.perModel().contains(QStringLiteral("planted")));
    QCOMPARE(warm.total(), expected.total());
}

// Stamps that sort between two days' stored forms, or that carry a day other
// than the range holding them, are counted where one statement counts them.
void tst_DayRollup::stampsOutOfTheStoredForm()
{
    const QString day = FirstDay.addDays(4).toString(Qt::ISODate);
    const QString lastDay = FirstDay.addDays(7).toString(Qt::ISODate);
    QVERIFY(m_fixture->transaction([&] {
        for (const QString &stamp : {day, day + QStringLiteral(" 24:00:00"),
                                     day + QStringLiteral("T09:00:00"), day + QStringLiteral(" 9:00"),
                                     lastDay + QStringLiteral(" 23:59:59.5")})
            QVERIFY(m_fixture->addRecord({stamp, QStringLiteral("odd")}) > 0);
    }));
    const ProductionCounts expected = fullCount(*m_db, WholeStart, WholeEnd);
    QCOMPARE(expected.perModel().value(QStringLiteral("odd")), 4);
    Statistics statistics(*m_db, m_rollupFile);
    QCOMPARE(statistics.count(WholeStart, WholeEnd), expected);
    QCOMPARE(statistics.count(WholeStart, WholeEnd), expected);
}

void tst_DayRollup::recountsChangedDays_data()
{
    QTest::addColumn<QStringList>("changes");   // statements on the detection database
    // Records added are found by their keys at the next run; records that
    // another program deletes, by the check of the stored days between runs,
    // on a connection of its own or on the one the runs keep.
    QTest::addColumn<Check>("check");

    const QString day = FirstDay.addDays(3).toString(QStringLiteral("yyyy-MM-dd"));
    const QString ofDay = QStringLiteral("substr(time,1,10) = '%1'").arg(day);
    const QVector<QPair<QString, QString>> deletions{
        {QStringLiteral("first record deleted"),
         QStringLiteral("delete from wftable where uid = (select min(uid) from wftable where %1)")
             .arg(ofDay)},
        {QStringLiteral("a middle record deleted"),
         QStringLiteral("delete from wftable where uid = (select min(uid) + 5 from wftable"
                        " where %1)").arg(ofDay)},
        {QStringLiteral("whole day deleted, as the clean-up does"),
         QStringLiteral("delete from wftable where time < '%1 23:59:59.9'").arg(day)}};
    for (const auto &deletion : deletions) {
        QTest::newRow(qPrintable(deletion.first)) << QStringList{deletion.second} << Check::Apart;
        QTest::newRow(qPrintable(deletion.first + QStringLiteral(", checked by the runs' roll-up")))
            << QStringList{deletion.second} << Check::Shared;
    }
    const QString late = QStringLiteral("insert into wftable (time, model) values ('%1 12:00:00',"
                                        " 'late')").arg(day);
    QTest::newRow("late record added") << QStringList{late} << Check::None;
    // The day's record count stays as it was.
    QTest::newRow("one record deleted and a late one added")
        << QStringList{QStringLiteral("delete from wftable where uid = (select min(uid) from"
                                      " wftable where %1)").arg(ofDay),
                       late}
        << Check::None;
}

void tst_DayRollup::recountsChangedDays()
{
    QFETCH(QStringList, changes);
    QFETCH(Check, check);

    Statistics statistics(*m_db, m_rollupFile);
    statistics.count(WholeStart, WholeEnd);
    for (const QString &change : changes)
        QVERIFY(exec(m_fixture->database(), change));
    if (check == Check::Apart) {
        DayRollup rollup(m_rollupFile, m_db->databasePath());
        QVERIFY(rollup.prepare());
        RollupCheck check(*m_db, rollup);
        for (int checked = 0; checked < 7; ++checked)
            QVERIFY(check.checkNext());
    } else if (check == Check::Shared) {
        for (int checked = 0; checked < 7; ++checked)
            QVERIFY(statistics.checkNext());
    }
    const ProductionCounts expected = fullCount(*m_db, WholeStart, WholeEnd);
    QCOMPARE(statistics.count(WholeStart, WholeEnd), expected);
    QCOMPARE(statistics.total(), QString::number(expected.total()));
}

// The viewer's clean-up forgets the days it deletes from, so the next run
// counts them again; a store prepared before the forgetting stores nothing,
// as its counts may come from before the deletion.
void tst_DayRollup::cleanUpForgetsTheDaysItDeletesFrom()
{
    Statistics statistics(*m_db, m_rollupFile);
    statistics.count(WholeStart, WholeEnd);
    DayRollup beforeCleanUp(m_rollupFile, m_db->databasePath());
    QVERIFY(beforeCleanUp.prepare());
    const QDate cutDay = FirstDay.addDays(3);
    const QMap<QDate, DayRollup::Day> counted = beforeCleanUp.days(cutDay, cutDay);
    QVERIFY(counted.contains(cutDay));

    QVERIFY(m_db->deleteDataBefore(at(cutDay, QTime(12, 0))));
    QVERIFY(DayRollup(m_rollupFile, m_db->databasePath()).forgetThrough(cutDay));
    QVERIFY(beforeCleanUp.store(counted));
    QCOMPARE(rolledUpDays(m_rollupFile, m_db->databasePath()), daysFrom(cutDay.addDays(1), 4));

    const ProductionCounts expected = fullCount(*m_db, WholeStart, WholeEnd);
    QCOMPARE(statistics.count(WholeStart, WholeEnd), expected);
    QCOMPARE(statistics.total(), QString::number(expected.total()));
}

// The look at the stored days reads no row of a day that did not change:
// a warm run takes as many steps of SQLite's machine on days of a thousand
// records more as before.
void tst_DayRollup::warmRunReadsNoRowOfUnchangedDays()
{
    constexpr int AddedPerDay = 1000;
    Statistics statistics(*m_db, m_rollupFile);
    const auto warmSteps = [&] {
        VmStepCounter steps(m_db->database());
        statistics.count(WholeStart, WholeEnd);
        return steps.isCounting() ? steps.steps() : -1;
    };
    statistics.count(WholeStart, WholeEnd);
    const qint64 before = warmSteps();
    QVERIFY(before > 0);
    QVERIFY(m_fixture->transaction([&] {
        for (int day = 1; day <= 7; ++day)
            addDay(*m_fixture, FirstDay.addDays(day), AddedPerDay);
    }));
    const ProductionCounts expected = fullCount(*m_db, WholeStart, WholeEnd);
    QCOMPARE(statistics.count(WholeStart, WholeEnd), expected);   // counts the days again

    const qint64 after = warmSteps();
    QCOMPARE(statistics.total(), QString::number(expected.total()));
    QVERIFY2(after - before < AddedPerDay,
             qPrintable(QStringLiteral("%1 steps, %2 before").arg(after).arg(before)));
}

// After records are added to one stored day, the next run counts that day
// again and reads no row of the others: it takes as many steps of SQLite's
// machine, give or take far fewer than one of those days' records, whether
// the other days hold a few records each or many.
void tst_DayRollup::runAfterAnAdditionReadsOnlyTheDayAddedTo()
{
    constexpr int Few = 20;
    constexpr int Many = 3000;
    const QDate addedTo = FirstDay.addDays(3);
    const auto stepsAfterAddition = [&](int recordsOfOtherDays) -> qint64 {
        QTemporaryDir folder;
        FixtureDb fixture(folder.filePath(QStringLiteral("station")));
        const bool filled = fixture.transaction([&] {
            for (int day = 0; day < Days; ++day) {
                const QDate date = FirstDay.addDays(day);
                addDay(fixture, date, date == addedTo ? Few : recordsOfOtherDays);
            }
        });
        DetectDataDB db(fixture.path(), QStringLiteral("QSQLITE"));
        if (!filled || !db.openDataBase())
            return -1;
        Statistics statistics(db, folder.filePath(QLatin1String(DayRollup::FileName)));
        statistics.count(WholeStart, WholeEnd);
        if (!fixture.transaction([&] { addDay(fixture, addedTo, Few); }))
            return -1;
        qint64 steps = -1;
        ProductionCounts counted;
        {
            VmStepCounter counter(db.database());
            counted = statistics.count(WholeStart, WholeEnd);
            steps = counter.isCounting() ? counter.steps() : -1;
        }
        return counted == fullCount(db, WholeStart, WholeEnd) ? steps : -1;
    };
    const qint64 few = stepsAfterAddition(Few);
    const qint64 many = stepsAfterAddition(Many);
    QVERIFY(few > 0);
    QVERIFY(many > 0);
    QVERIFY2(qAbs(many - few) < Many - Few,
             qPrintable(QStringLiteral("%1 steps beside days of %2 records, %3 beside days of %4")
                            .arg(many).arg(Many).arg(few).arg(Few)));
}

// Records added to a day the file does not hold have only their key to be
// noted, which waits for the run's write after its answer. Until then the
// day stays out of the run's days, also where another connection stored it
// from counts made before the records came; the note forgets it again.
void tst_DayRollup::dayAddedToIsLeftOutUntilItsKeyIsNoted()
{
    Statistics statistics(*m_db, m_rollupFile);
    statistics.count(WholeStart, WholeEnd);
    const QDate day = FirstDay.addDays(3);
    DayRollup earlier(m_rollupFile, m_db->databasePath());
    QVERIFY(earlier.prepare());
    const QMap<QDate, DayRollup::Day> counted = earlier.days(day, day);
    QVERIFY(counted.contains(day));
    QVERIFY(earlier.remove(day));
    const qint64 late = m_fixture->addRecord({at(day, QTime(12, 0)), QStringLiteral("late")});
    QVERIFY(late > 0);

    DayRollup run(m_rollupFile, m_db->databasePath());
    QVERIFY(run.prepare());
    AddedDays added;
    QSqlError error;
    QVERIFY(run.forgetAddedSince(*m_db, added, error));
    QCOMPARE(added.days(), QSet<QDate>{day});
    QVERIFY(earlier.store(counted));   // stored from before the late record
    QVERIFY(!run.days(FirstDay, FirstDay.addDays(Days)).contains(day));
    QVERIFY(rolledUpDays(m_rollupFile, m_db->databasePath()).contains(day));
    QVERIFY(run.highestKey() < late);
    QVERIFY(run.store({}));
    QCOMPARE(run.highestKey(), late);
    QVERIFY(!rolledUpDays(m_rollupFile, m_db->databasePath()).contains(day));

    const ProductionCounts expected = fullCount(*m_db, WholeStart, WholeEnd);
    QCOMPARE(expected.perModel().value(QStringLiteral("late")), 1);
    QCOMPARE(statistics.count(WholeStart, WholeEnd), expected);
    QCOMPARE(statistics.total(), QString::number(expected.total()));
}

// A file put in place of the database, with the same days, record counts
// and keys but other models, is counted afresh.
void tst_DayRollup::replacedDatabase()
{
    Statistics statistics(*m_db, m_rollupFile);
    const ProductionCounts before = statistics.count(WholeStart, WholeEnd);
    FixtureDb replacement(m_folder->filePath(QStringLiteral("replacement")));
    fill(replacement, 1);
    QVERIFY(QFile::remove(m_fixture->path()));
    QVERIFY(QFile::rename(replacement.path(), m_fixture->path()));
    QCOMPARE(m_db->checkFile(), DataBaseSql::FileState::Replaced);

    const ProductionCounts expected = fullCount(*m_db, WholeStart, WholeEnd);
    QVERIFY(expected != before);
    QCOMPARE(expected.total(), before.total());
    QCOMPARE(statistics.count(WholeStart, WholeEnd), expected);
}

void tst_DayRollup::badRollupFile_data()
{
    QTest::addColumn<QString>("kind");
    for (const char *kind : {"missing", "empty", "random bytes", "of another database",
                             "of an older version", "layout damaged", "rows not adding up"})
        QTest::newRow(kind) << QString::fromLatin1(kind);
}

// Each bad file either holds nothing or holds counts that would show if
// they were trusted; it is rebuilt for this database.
void tst_DayRollup::badRollupFile()
{
    QFETCH(QString, kind);

    QFile file(m_rollupFile);
    if (kind == QLatin1String("empty")) {
        QVERIFY(file.open(QIODevice::WriteOnly));
    } else if (kind == QLatin1String("random bytes")) {
        QByteArray noise(64 * 1024, '\0');
        QRandomGenerator generator(13);
        for (char &byte : noise)
            byte = char(generator.bounded(256));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(noise), noise.size());
    } else if (kind == QLatin1String("of another database")) {
        // Same times and keys, other models, another path.
        FixtureDb other(m_folder->filePath(QStringLiteral("other")));
        fill(other, 2);
        DetectDataDB otherDb(other.path(), QStringLiteral("QSQLITE"));
        QVERIFY(otherDb.openDataBase());
        QVERIFY(Statistics(otherDb, m_rollupFile).count(WholeStart, WholeEnd).total() > 0);
    } else if (kind != QLatin1String("missing")) {
        QVERIFY(Statistics(*m_db, m_rollupFile).count(WholeStart, WholeEnd).total() > 0);
        const QString edit = kind == QLatin1String("of an older version")
            ? QStringLiteral("update rollup_info set value = '0' where key = 'version'")
            : kind == QLatin1String("layout damaged")
            ? QStringLiteral("drop table day_hours")
            : QStringLiteral("update day_models set records = records + 1 where model = 'staleA'");
        QVERIFY(editRollup(m_rollupFile, {QStringLiteral("update day_models set model = 'stale' || model"),
                                          edit}));
    }
    file.close();

    const ProductionCounts expected = fullCount(*m_db, WholeStart, WholeEnd);
    Statistics statistics(*m_db, m_rollupFile);
    QCOMPARE(statistics.count(WholeStart, WholeEnd), expected);
    QCOMPARE(rolledUpDays(m_rollupFile, m_db->databasePath()), daysFrom(FirstDay.addDays(1), 7));
    QCOMPARE(statistics.count(WholeStart, WholeEnd), expected);
}

void tst_DayRollup::unwritableRollup_data()
{
    QTest::addColumn<bool>("readOnlyFolder");   // else: its folder is a file
    QTest::newRow("read-only folder") << true;
    QTest::newRow("folder is a file") << false;
}

// Statistics still count from the database, and the status bar hears of it
// once, not on every request.
void tst_DayRollup::unwritableRollup()
{
    QFETCH(bool, readOnlyFolder);

    const QString folder = m_folder->filePath(QStringLiteral("settings"));
    if (readOnlyFolder) {
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        QFile probe(folder + QStringLiteral("/probe"));
        if (probe.open(QIODevice::WriteOnly)) {
            probe.remove();
            QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                              | QFileDevice::ExeOwner);
            QSKIP("this user writes into read-only folders");
        }
    } else {
        QFile plain(folder);
        QVERIFY(plain.open(QIODevice::WriteOnly));
    }
    const QString rollupFile = folder + QLatin1Char('/') + QLatin1String(DayRollup::FileName);

    const ProductionCounts expected = fullCount(*m_db, WholeStart, WholeEnd);
    Statistics statistics(*m_db, rollupFile);
    QCOMPARE(statistics.count(WholeStart, WholeEnd), expected);
    QCOMPARE(statistics.count(WholeStart, WholeEnd), expected);
    QCOMPARE(statistics.notes().size(), 1);
    QVERIFY(statistics.notes().constFirst().contains(rollupFile));
    QVERIFY(!QFile::exists(rollupFile));
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                      | QFileDevice::ExeOwner);
}

// A day's mark walks the time index only, never the rows with their images.
void tst_DayRollup::dayMarkReadsTheIndexOnly()
{
    QSqlQuery plan(m_db->database());
    QVERIFY(plan.prepare(QStringLiteral("explain query plan ") + DayMark::statement()));
    for (const QVariant &value : DayMark::boundValues(FirstDay))
        plan.addBindValue(value);
    QVERIFY(plan.exec());
    QStringList searches;
    while (plan.next()) {
        const QString detail = plan.value(3).toString();
        if (detail.contains(QLatin1String("wftable")))
            searches << detail;
    }
    QVERIFY(!searches.isEmpty());
    for (const QString &search : qAsConst(searches))
        QVERIFY2(search.contains(QLatin1String("USING COVERING INDEX idx_wftable")),
                 qPrintable(search));
}

void tst_DayRollup::shiftOverSeveralDays_data()
{
    QTest::addColumn<QTime>("from");
    QTest::addColumn<QTime>("to");
    QTest::addColumn<bool>("oddStamps");
    QTest::addColumn<QList<QDate>>("rolledUp");

    const QList<QDate> wholeDays = daysFrom(FirstDay.addDays(1), 6);
    // The odd day's stamp without a time lies in the range of the day before:
    // neither day's count holds its mark, so neither is stored.
    const QList<QDate> besideOddDay{FirstDay.addDays(1), FirstDay.addDays(4), FirstDay.addDays(5),
                                    FirstDay.addDays(6)};
    QTest::newRow("bounds on the hour") << QTime(8, 0) << QTime(16, 0) << false << wholeDays;
    QTest::newRow("bounds inside hours") << QTime(8, 30) << QTime(16, 45, 30) << false << wholeDays;
    QTest::newRow("across midnight") << QTime(20, 0) << QTime(8, 0) << false << wholeDays;
    QTest::newRow("stamps out of the stored form")
        << QTime(8, 0) << QTime(16, 0) << true << besideOddDay;
    QTest::newRow("across midnight, odd stamps")
        << QTime(20, 0) << QTime(8, 0) << true << besideOddDay;
}

// A shift chosen over several days counts the records inside its hours on
// each day, also those on its bounds, as one statement with the shift's
// test does, cold and warm.
void tst_DayRollup::shiftOverSeveralDays()
{
    QFETCH(QTime, from);
    QFETCH(QTime, to);
    QFETCH(bool, oddStamps);
    QFETCH(QList<QDate>, rolledUp);

    QVERIFY(m_fixture->transaction([&] {
        for (int day = 1; day < 7; ++day) {
            for (const QTime &time : {from, from.addSecs(-1), to, to.addSecs(1), QTime(12, 0)})
                QVERIFY(m_fixture->addRecord({at(FirstDay.addDays(day), time), "bound"}) > 0);
        }
        if (oddStamps) {
            const QString day = FirstDay.addDays(3).toString(Qt::ISODate);
            for (const QString &stamp : {day, day + " 08", day + "T09:00:00", day + " 9:00",
                                         day + " 07:59:59.5", day + " 16:00:00.5"})
                QVERIFY(m_fixture->addRecord({stamp, "odd"}) > 0);
        }
    }));
    const Period period(moment(FirstDay, QTime(8, 0)), moment(FirstDay.addDays(7), QTime(20, 0)),
                        ShiftHours(from, to));
    const ProductionCounts expected = fullCount(*m_db, RecordSelection::production(period));
    const ProductionCounts everyHour = fullCount(
        *m_db, RecordSelection::production(Period(period.start(), period.end())));
    QVERIFY(expected.total() > 0);
    QVERIFY(expected.total() < everyHour.total());

    Statistics statistics(*m_db, m_rollupFile);
    QCOMPARE(statistics.count(period), expected);
    QCOMPARE(statistics.total(), QString::number(expected.total()));
    QCOMPARE(rolledUpDays(m_rollupFile, m_db->databasePath()), rolledUp);
    QCOMPARE(statistics.count(period), expected);
    QCOMPARE(statistics.total(), QString::number(expected.total()));
    // The same period without the shift holds every hour again.
    QCOMPARE(statistics.count(Period(period.start(), period.end())), everyHour);
}

// Where a shift's bounds fall on the hour, the hours between come from the
// file: a count planted there shows.
void tst_DayRollup::shiftTakesWholeHoursFromTheFile()
{
    const Period period(moment(FirstDay, QTime(8, 0)), moment(FirstDay.addDays(7), QTime(20, 0)),
                        ShiftHours(QTime(8, 0), QTime(16, 0)));
    Statistics statistics(*m_db, m_rollupFile);
    const ProductionCounts expected = statistics.count(period);
    QVERIFY(expected.total() > 0);
    const QString day = FirstDay.addDays(2).toString(Qt::ISODate);
    QVERIFY(editRollup(m_rollupFile, {QStringLiteral("update day_hour_models set model = 'planted'"
                                                     " where day = '%1' and hour = '%1 10'")
                                          .arg(day)}));
    const ProductionCounts warm = statistics.count(period);
    QVERIFY(warm.perModel().contains(QStringLiteral("planted")));
    QCOMPARE(warm.total(), expected.total());
}

// Models changed in place leave a day's mark as it was; the check between
// requests counts the stored days again and the next result has them.
void tst_DayRollup::editsInPlaceAreCaught()
{
    Statistics statistics(*m_db, m_rollupFile);
    statistics.count(WholeStart, WholeEnd);
    const QString day = FirstDay.addDays(4).toString(Qt::ISODate);
    QVERIFY(exec(m_fixture->database(),
                 QStringLiteral("update wftable set model = 'NG' where substr(time,1,10) = '%1'"
                                " and model <> 'NG'").arg(day)));
    const ProductionCounts expected = fullCount(*m_db, WholeStart, WholeEnd);
    QVERIFY(statistics.count(WholeStart, WholeEnd) != expected);

    DayRollup rollup(m_rollupFile, m_db->databasePath());
    QVERIFY(rollup.prepare());
    RollupCheck check(*m_db, rollup);
    // Every stored day is checked once, the one checked longest ago first.
    for (int checked = 0; checked < 7; ++checked)
        QVERIFY(check.checkNext());
    QCOMPARE(statistics.count(WholeStart, WholeEnd), expected);
    QCOMPARE(statistics.total(), QString::number(expected.total()));
    QCOMPARE(rolledUpDays(m_rollupFile, m_db->databasePath()), daysFrom(FirstDay.addDays(1), 7));
}

void tst_DayRollup::deletedRollupIsWrittenAgain()
{
    Statistics statistics(*m_db, m_rollupFile);
    const ProductionCounts expected = statistics.count(WholeStart, WholeEnd);
    QVERIFY(QFile::remove(m_rollupFile));
    QCOMPARE(statistics.count(WholeStart, WholeEnd), expected);
    QVERIFY(QFile::exists(m_rollupFile));
    QCOMPARE(rolledUpDays(m_rollupFile, m_db->databasePath()), daysFrom(FirstDay.addDays(1), 7));
}

QTEST_MAIN(tst_DayRollup)
#include "tst_dayrollup.moc"
