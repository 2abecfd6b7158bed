// The window's quality page over the plant's PostgreSQL against a real
// server: for a line shipped there and a period with partial first and last
// days, by the hour, with a shift, in subgroups of a number of records and
// for the inspection time kept as text, the same summary, subgroups,
// capability, rule hits and NG shares as the window over that line's file;
// all lines as one file holding both lines' records in the plant's order; a
// subgroup's records opened on the production page of its line; a server
// that stops.
#include "app/zrreport.h"
#include "db/plantdatabase.h"
#include "jobs/job.h"
#include "quality/plantqualityrecords.h"
#include "quality/qualityanalysis.h"
#include "quality/qualitypage.h"
#include "quality/qualitytally.h"
#include "tests/browse/productioncontrols.h"
#include "tests/support/fixturedb.h"
#include "tests/support/inifile.h"
#include "tests/support/modalanswer.h"
#include "tests/support/pageperiod.h"
#include "tests/support/plantcluster.h"
#include "tests/support/shippedlines.h"
#include "tests/support/startupread.h"

#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTextCodec>
#include <QtTest>

#include <algorithm>
#include <memory>

namespace {

// Starts in the evening and ends in the morning: three whole days between.
const QString Start = QStringLiteral("2024-05-04 18:30:00");
const QString End = QStringLiteral("2024-05-08 07:15:00");
const QString NightShift = QStringLiteral("夜班");
const QString Model = QStringLiteral("W1");
// The hour whose diameters stand far off, so that a rule breaks there.
const QString OffHour = QStringLiteral("2024-05-06 13");
const QByteArray Tolerances =
    "model,measure,nominal,lower,upper,baseline_start,baseline_end,baseline_centre,baseline_sigma\n"
    "W1,diameter,432,431.7,432.3,,,,\n"
    "W1,time,1.2,1.05,1.35,,,,\n";

// A line's record `index`, two to a stamp, from a day before the period to
// a day after it: every fourth stamp's NG, the others' of three models; the
// diameter spread around 432 (off in OffHour), now and then none; the
// match score from 70 % to 99 %; the inspection time as the station keeps
// it, a text, now and then one that is no number.
FixtureDb::Record recordAt(int index, int secondsApart)
{
    const QDateTime first(QDate(2024, 5, 3), QTime(0, 3));
    const QString time =
        first.addSecs(qint64(index / 2) * secondsApart).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    const int stamp = index / 2;
    FixtureDb::Record record(time, stamp % 4 == 1 ? QStringLiteral("NG")
                                                  : QStringLiteral("W%1").arg(stamp % 3));
    const double off = time.startsWith(OffHour) ? 1.5 : 0;
    record.diameter = index % 29 == 0 ? QVariant() : QVariant(432 + off + (index * 37 % 11 - 5) * 0.07);
    record.correlate = 0.7 + (index * 13 % 30) / 100.0;
    record.detecttime = index % 31 == 0 ? QStringLiteral("abc")
                                        : QString::number(1 + (index * 7 % 9) * 0.05);
    return record;
}

int recordsOf(int secondsApart)
{
    return 2 * 6 * 24 * 3600 / secondsApart;
}

bool addShift(FixtureDb &file)
{
    return file.addShift(NightShift, QStringLiteral("20:00:00"), QStringLiteral("08:00:00"), 0, 1) > 0;
}

ShippedLines::Fill lineOf(int secondsApart)
{
    return [secondsApart](FixtureDb &line) {
        return line.addRecords(recordsOf(secondsApart), [secondsApart](int index) {
                   return recordAt(index, secondsApart);
               })
            && addShift(line);
    };
}

constexpr int SecondsApartA = 420;
constexpr int SecondsApartB = 660;

// Both lines' records in one file, in the plant's order: by time, line A's
// before line B's of the same time, each line's in its own order.
bool fillBothLines(FixtureDb &file)
{
    struct Entry
    {
        FixtureDb::Record record;
        int line;
        int index;
    };
    std::vector<Entry> entries;
    for (int index = 0; index < recordsOf(SecondsApartA); ++index)
        entries.push_back({recordAt(index, SecondsApartA), 0, index});
    for (int index = 0; index < recordsOf(SecondsApartB); ++index)
        entries.push_back({recordAt(index, SecondsApartB), 1, index});
    std::sort(entries.begin(), entries.end(), [](const Entry &a, const Entry &b) {
        const QString timeA = a.record.time.toString();
        const QString timeB = b.record.time.toString();
        return timeA != timeB ? timeA < timeB : a.line != b.line ? a.line < b.line : a.index < b.index;
    });
    return file.transaction([&] {
               for (const Entry &entry : entries)
                   file.addRecord(entry.record);
           })
        && addShift(file);
}

QByteArray settingsFor(const QString &database)
{
    return "[General]\ndatabase=" + database.toUtf8() + '\n';
}

ShiftMap nightShift()
{
    ShiftInfo night;
    night.uid = 1;
    night.name = NightShift;
    night.startTime = QTime(20, 0);
    night.endTime = QTime(8, 0);
    return {{NightShift, night}};
}

QString exact(double value)
{
    return QString::number(value, 'g', 17);
}

QStringList subgroupsOf(const QualityResult &result)
{
    QStringList texts;
    for (const QualitySubgroup &subgroup : result.subgroups)
        texts << QStringList{subgroup.firstTime, subgroup.lastTime,
                             QString::number(subgroup.stats.count()), exact(subgroup.stats.mean()),
                             exact(double(subgroup.stats.m2())), QString::number(subgroup.scored),
                             QString::number(subgroup.belowThreshold)}
                     .join(QLatin1Char(' '));
    return texts;
}

// What the page shows and read: every summary row, every rule hit, and each
// subgroup's and hour's figures to the last bit.
struct Shown
{
    QStringList summary;
    QStringList hits;
    QStringList subgroups;
    QStringList shares;
};

Shown shownBy(const QualityPage &page)
{
    Shown shown;
    const auto *summary = page.findChild<QTableWidget *>(QStringLiteral("qualitySummary"));
    for (int row = 0; row < summary->rowCount(); ++row)
        shown.summary << summary->item(row, 0)->text() + QLatin1Char('=') + summary->item(row, 1)->text();
    const auto *hits = page.findChild<QListWidget *>(QStringLiteral("qualityHits"));
    for (int row = 0; row < hits->count(); ++row)
        shown.hits << hits->item(row)->text();
    const QualityResult &result = page.analysisShown()->result();
    shown.subgroups = subgroupsOf(result);
    for (const NgShare &share : result.ngShares)
        shown.shares << share.hour + QLatin1Char('=') + QString::number(share.records)
                + QLatin1Char('/') + QString::number(share.ng);
    return shown;
}

// A quality run's choices: the line (empty for a line's file or all lines),
// the shift (empty: the whole day), the measure and the subgroups' size (0:
// an hour).
struct Choices
{
    QString line;
    QString shift;
    QualityMeasure::Kind measure = QualityMeasure::Diameter;
    int subgroupSize = 0;
};

} // namespace

Q_DECLARE_METATYPE(QualityMeasure::Kind)

class tst_PlantQuality : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void lineAsItsFile_data();
    void lineAsItsFile();
    void chunksReadAsOne_data();
    void chunksReadAsOne();
    void allLinesAsOneFile_data();
    void allLinesAsOneFile();
    void subgroupCsvAsItsFilesNamingTheLine();
    void subgroupOpensItsLinesRecords();
    void stoppedServerSaysWhatToDo();

private:
    // A window over `database` with the quality page shown, its shift table
    // and model list read or, over the plant, given as a line's file holds them.
    std::unique_ptr<zrReport> openWindow(const QString &database) const;
    // Runs `choices` on the window's quality page; false when no result came.
    static bool run(zrReport &window, const Choices &choices);
    Shown shownOver(const QString &database, const Choices &choices) const;

    std::unique_ptr<PlantCluster> m_cluster;
    ShippedLines m_lines;
};

void tst_PlantQuality::initTestCase()
{
    m_cluster = std::make_unique<PlantCluster>();
    QVERIFY2(m_cluster->isValid(), "run through scripts/pgcluster.sh run");
    qRegisterMetaType<Job::Outcome>();
}

void tst_PlantQuality::init()
{
    QString problem;
    QVERIFY2(m_lines.ship(*m_cluster, lineOf(SecondsApartA), lineOf(SecondsApartB), problem),
             qPrintable(problem));
    // Beside the settings, where every window of the test reads it.
    QFile tolerances(QDir::current().filePath(QStringLiteral("rimscan-tolerances.csv")));
    QVERIFY(tolerances.open(QIODevice::WriteOnly) && tolerances.write(Tolerances) > 0);
}

void tst_PlantQuality::cleanup()
{
    QFile::remove(QDir::current().filePath(QStringLiteral("rimscan-tolerances.csv")));
    QFile::remove(QDir::current().filePath(QStringLiteral("rimscan-rollup.db")));
}

std::unique_ptr<zrReport> tst_PlantQuality::openWindow(const QString &database) const
{
    const IniFile ini(settingsFor(database));
    auto window = std::make_unique<zrReport>();
    auto *page = window->findChild<QualityPage *>();
    // The plant holds no shift table and no model list: the page is given the lines' own.
    if (database == m_lines.address())
        page->setShifts(nightShift());
    else if (!startupRead(*window))
        return nullptr;
    page->setModelList({QStringLiteral("W0"), Model, QStringLiteral("W2")});
    auto *list = window->findChild<QListWidget *>(QStringLiteral("check_listWidget"));
    list->setCurrentRow(list->count() - 1);
    return window;
}

bool tst_PlantQuality::run(zrReport &window, const Choices &choices)
{
    auto *page = window.findChild<QualityPage *>();
    if (!choices.shift.isEmpty())
        window.findChild<QComboBox *>(QStringLiteral("qualityShift"))->setCurrentText(choices.shift);
    // Set after the shift: a shift chosen sets the period to its hours.
    setPagePeriod<QualityPage>(window, Start, End);
    window.findChild<QComboBox *>(QStringLiteral("qualityModel"))->setCurrentText(Model);
    auto *measure = window.findChild<QComboBox *>(QStringLiteral("qualityMeasure"));
    measure->setCurrentIndex(measure->findData(int(choices.measure)));
    window.findChild<QComboBox *>(QStringLiteral("qualitySubgroup"))
        ->setCurrentIndex(choices.subgroupSize > 0 ? 1 : 0);
    if (choices.subgroupSize > 0)
        window.findChild<QSpinBox *>(QStringLiteral("qualitySubgroupSize"))->setValue(choices.subgroupSize);
    if (!choices.line.isEmpty()) {
        auto *lines = window.findChild<QComboBox *>(QStringLiteral("qualityLine"));
        if (!lines || !QTest::qWaitFor([&] { return lines->findData(choices.line) > 0; }, 20000))
            return false;
        lines->setCurrentIndex(lines->findData(choices.line));
    }
    window.findChild<QPushButton *>(QStringLiteral("qualityQuery"))->click();
    return QTest::qWaitFor([page] { return !page->isReading() && page->analysisShown(); }, 30000);
}

Shown tst_PlantQuality::shownOver(const QString &database, const Choices &choices) const
{
    const std::unique_ptr<zrReport> window = openWindow(database);
    if (!window || !run(*window, choices))
        return {};
    return shownBy(*window->findChild<QualityPage *>());
}

void tst_PlantQuality::lineAsItsFile_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("shift");
    QTest::addColumn<QualityMeasure::Kind>("measure");
    QTest::addColumn<int>("subgroupSize");

    QTest::newRow("line A, diameter by the hour")
        << QStringLiteral("A") << QString() << QualityMeasure::Diameter << 0;
    QTest::newRow("line B, diameter by the hour")
        << QStringLiteral("B") << QString() << QualityMeasure::Diameter << 0;
    QTest::newRow("line A, night shift") << QStringLiteral("A") << NightShift << QualityMeasure::Diameter << 0;
    QTest::newRow("line A, subgroups of 7")
        << QStringLiteral("A") << QString() << QualityMeasure::Diameter << 7;
    QTest::newRow("line B, inspection time as text")
        << QStringLiteral("B") << QString() << QualityMeasure::InspectionTime << 0;
    QTest::newRow("line A, match score") << QStringLiteral("A") << QString() << QualityMeasure::MatchScore << 0;
}

// The window over the plant, one line chosen, gives what the window over
// the line's own file gives, to the last bit of every subgroup.
void tst_PlantQuality::lineAsItsFile()
{
    QFETCH(QString, line);
    QFETCH(QString, shift);
    QFETCH(QualityMeasure::Kind, measure);
    QFETCH(int, subgroupSize);
    ModalAnswer answer;
    const Shown plant = shownOver(m_lines.address(), {line, shift, measure, subgroupSize});
    const FixtureDb &file = line == QLatin1String("A") ? m_lines.a() : m_lines.b();
    const Shown lineFile = shownOver(file.path(), {QString(), shift, measure, subgroupSize});
    QVERIFY(answer.seen().isEmpty());
    QVERIFY(lineFile.subgroups.size() > 10);
    QVERIFY(!lineFile.summary.contains(QStringLiteral("记录数=0")));
    QCOMPARE(plant.summary, lineFile.summary);
    QCOMPARE(plant.hits, lineFile.hits);
    QCOMPARE(plant.subgroups, lineFile.subgroups);
    QCOMPARE(plant.shares, lineFile.shares);
}

void tst_PlantQuality::chunksReadAsOne_data()
{
    QTest::addColumn<int>("chunkRecords");

    QTest::newRow("a record a chunk") << 1;
    QTest::newRow("chunks of 2: two records to a stamp") << 2;
    QTest::newRow("chunks of 3: a stamp's records in two chunks") << 3;
}

// A line's records read in chunks are the records read at once, each once
// and in the line's order, also where a chunk ends between two records of
// one stamp.
void tst_PlantQuality::chunksReadAsOne()
{
    QFETCH(int, chunkRecords);
    const QString format = QStringLiteral("yyyy-MM-dd hh:mm:ss");
    QualityRequest request(Period(QDateTime::fromString(Start, format), QDateTime::fromString(End, format)),
                           Model, QualityMeasure());
    request.setLine(QStringLiteral("A"));
    request.setSubgroupSize(7);
    PlantDatabase plant(PlantAddress::parse(m_lines.address()));
    QualityTally whole(request);
    QVERIFY(PlantQualityRecords(plant, request).read(whole));
    QualityTally chunked(request);
    int chunks = 0;
    QVERIFY(PlantQualityRecords(plant, request, chunkRecords).read(chunked, [&chunks] { ++chunks; }));
    QVERIFY(chunks > 100);
    QVERIFY(whole.records() > 100);
    QCOMPARE(chunked.records(), whole.records());
    QCOMPARE(subgroupsOf(chunked.result()), subgroupsOf(whole.result()));
}

void tst_PlantQuality::allLinesAsOneFile_data()
{
    QTest::addColumn<int>("subgroupSize");

    QTest::newRow("by the hour") << 0;
    QTest::newRow("subgroups of 7") << 7;
}

// All lines: the records of both lines, the subgroups of a number of
// records cut in the plant's order, as one file holding both lines' records
// in that order gives them. An hour's values are gathered a line after the
// other, so by the hour the figures shown agree, not their last bits.
void tst_PlantQuality::allLinesAsOneFile()
{
    QFETCH(int, subgroupSize);
    FixtureDb both;
    QVERIFY(fillBothLines(both));
    ModalAnswer answer;
    const Shown plant = shownOver(m_lines.address(), {QString(), QString(), QualityMeasure::Diameter,
                                                      subgroupSize});
    const Shown file = shownOver(both.path(), {QString(), QString(), QualityMeasure::Diameter,
                                               subgroupSize});
    QVERIFY(answer.seen().isEmpty());
    QVERIFY(!file.hits.isEmpty());
    QCOMPARE(plant.summary, file.summary);
    QCOMPARE(plant.hits, file.hits);
    QCOMPARE(plant.shares, file.shares);
    if (subgroupSize > 0)
        QCOMPARE(plant.subgroups, file.subgroups);
    else
        QCOMPARE(plant.subgroups.size(), file.subgroups.size());
}

// The subgroup table exported over the plant is the one exported over the
// line's file, its heading naming the line; the time stamp and user at its
// end aside.
void tst_PlantQuality::subgroupCsvAsItsFilesNamingTheLine()
{
    QTemporaryDir folder;
    QStringList exported[2];
    const QString databases[2] = {m_lines.address(), m_lines.a().path()};
    for (int i = 0; i < 2; ++i) {
        const std::unique_ptr<zrReport> window = openWindow(databases[i]);
        QVERIFY(window);
        QVERIFY(run(*window, {i == 0 ? QStringLiteral("A") : QString(), QString(),
                              QualityMeasure::Diameter, 0}));
        const QString path = folder.filePath(QStringLiteral("quality%1.csv").arg(i));
        ModalAnswer answer;
        answer.chooseFile(path).accept();
        window->findChild<QPushButton *>(QStringLiteral("qualityExport"))->click();
        QTRY_COMPARE_WITH_TIMEOUT(answer.seen().size(), 2, 20000);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        exported[i] = QTextCodec::codecForLocale()->toUnicode(file.readAll()).split(QLatin1Char('\n'));
        QVERIFY(exported[i].size() > 10);
    }
    const QTextCodec *codec = QTextCodec::codecForLocale();
    const QString line = codec->toUnicode(codec->fromUnicode(QStringLiteral("产线:A ")));
    QCOMPARE(exported[0].first(), line + exported[1].first());
    QCOMPARE(exported[0].mid(1, exported[0].size() - 4), exported[1].mid(1, exported[1].size() - 4));
}

// A rule hit opens the production page on its subgroup's records, of the
// quality page's line: the same records as over the line's own file.
void tst_PlantQuality::subgroupOpensItsLinesRecords()
{
    ModalAnswer answer;
    QStringList opened;
    for (const QString &database : {m_lines.address(), m_lines.b().path()}) {
        const std::unique_ptr<zrReport> window = openWindow(database);
        QVERIFY(window);
        const bool plant = database == m_lines.address();
        const ProductionControls production(*window);
        QVERIFY(run(*window, {plant ? QStringLiteral("B") : QString(), QString(),
                              QualityMeasure::Diameter, 0}));
        auto *hits = window->findChild<QListWidget *>(QStringLiteral("qualityHits"));
        QVERIFY(hits->count() > 0);
        hits->setCurrentRow(0);
        emit hits->itemActivated(hits->item(0));
        QTRY_VERIFY_WITH_TIMEOUT(production.resultShown(), 20000);
        if (plant)
            QCOMPARE(window->findChild<QComboBox *>(QStringLiteral("comboBox_Line"))->currentText(),
                     QStringLiteral("B"));
        opened << QStringList{production.count->text(), production.start->text(),
                              production.end->text(), production.model->currentText()}
                      .join(QLatin1Char(' '));
    }
    QVERIFY(answer.seen().isEmpty());
    QVERIFY(opened.first().section(QLatin1Char(' '), 0, 0).toInt() > 0);
    QCOMPARE(opened.first(), opened.last());
}

// A server stopped between two runs: the run says what to do and the result
// shown stays; the run after the server is back reads again.
void tst_PlantQuality::stoppedServerSaysWhatToDo()
{
    const std::unique_ptr<zrReport> window = openWindow(m_lines.address());
    QVERIFY(window);
    auto *page = window->findChild<QualityPage *>();
    QVERIFY(run(*window, {}));
    const Shown before = shownBy(*page);
    QVERIFY(!before.subgroups.isEmpty());

    QVERIFY(m_cluster->stopServer());
    ModalAnswer answer;
    window->findChild<QPushButton *>(QStringLiteral("qualityQuery"))->click();
    QTRY_VERIFY_WITH_TIMEOUT(!answer.seen().isEmpty(), 20000);
    const QString told = answer.seen().first().text;
    QVERIFY2(told.contains(QStringLiteral("下一次查询会重新连接"))
                 || told.contains(QStringLiteral("无法连接工厂数据库服务器")),
             qPrintable(told));
    QTRY_VERIFY_WITH_TIMEOUT(!page->isReading(), 20000);
    QCOMPARE(shownBy(*page).subgroups, before.subgroups);

    QVERIFY(m_cluster->startServer());
    const int seen = answer.seen().size();
    QVERIFY(run(*window, {QStringLiteral("A"), QString(), QualityMeasure::Diameter, 0}));
    QCOMPARE(answer.seen().size(), seen);
    QVERIFY(shownBy(*page).subgroups != before.subgroups);
}

QTEST_MAIN(tst_PlantQuality)
#include "tst_plantquality.moc"
