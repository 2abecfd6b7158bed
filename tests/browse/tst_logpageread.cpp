// A log page read in time slices walking from its edge shows the rows the
// plain offset statement reads for that page, stepping on, stepping back,
// jumping to the last page or to a page by its number, over a month whose
// records lie days apart, crowd into one second and carry stamps that
// continue a stored time (a fraction) right at a slice's bound.
#include "browse/logpageread.h"
#include "db/detectdatadb.h"
#include "db/timetext.h"
#include "tests/support/directjob.h"
#include "tests/support/fixturedb.h"
#include "tests/support/vmstepcounter.h"

#include <QtTest>
#include <QSqlError>
#include <QSqlQuery>

namespace {

const QDateTime MonthStart(QDate(2024, 5, 1), QTime(0, 0));
const QDateTime MonthEnd(QDate(2024, 5, 31), QTime(23, 59, 59));

// The messages of `size` records from `offset` on, newest first, as one
// plain statement over the month.
QStringList offsetPage(const FixtureDb &db, const QString &part, int offset, int size)
{
    QSqlQuery query(db.database());
    query.prepare(QStringLiteral("select message from warningtable where time >= ? and "
                                 "time <= ? and instr(message, ?) > 0 "
                                 "order by time desc, uid desc limit ? offset ?"));
    const QVariantList values{TimeText::of(MonthStart), TimeText::of(MonthEnd), part, size,
                              offset};
    for (int i = 0; i < values.size(); ++i)
        query.bindValue(i, values.at(i));
    QStringList messages;
    if (!query.exec())
        return {query.lastError().text()};
    while (query.next())
        messages << query.value(0).toString();
    return messages;
}

QStringList messagesOf(const LogRows &page)
{
    QStringList messages;
    for (const LogRows::Row &row : page.rows)
        messages << row.message;
    return messages;
}

// The offset of the page that `step` ("next", "previous", "last" or
// "page N") goes to from the page at `shown`, the pages aligned to `size`.
int offsetAfter(const QString &step, int shown, int size, int count)
{
    if (step == QLatin1String("next"))
        return shown + size;
    if (step == QLatin1String("previous"))
        return shown - size;
    if (step == QLatin1String("last"))
        return count > 0 ? (count - 1) / size * size : 0;
    return (step.section(QLatin1Char(' '), 1).toInt() - 1) * size;
}

} // namespace

class tst_LogPageRead : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void pagesMatchTheOffsetStatement_data();
    void pagesMatchTheOffsetStatement();
    void jumpsMatchTheOffsetStatement_data();
    void jumpsMatchTheOffsetStatement();
    void rareJumpsReadInSlices_data();
    void rareJumpsReadInSlices();

private:
    // Shows page 1 of the search for `part` in pages of `size`, then takes
    // each of `steps`, checking every page against the offset statement;
    // how many statements the last step ran.
    int walkSteps(const QString &part, int size, const QStringList &steps);

    FixtureDb m_fixture;
};

// Records on a few days of the month, several in one second, some half a
// second after it; fewer than a page of them an hour before the month's
// end, where the first slice ends; and a burst of pages of them in one
// second mid-month.
void tst_LogPageRead::initTestCase()
{
    QVERIFY(m_fixture.isValid());
    QVERIFY(m_fixture.transaction([this] {
        for (int i = 0; i < 40; ++i) {
            const QDateTime time(QDate(2024, 5, 1 + i * 7 % 29), QTime(i % 3 ? 12 : 6, 0));
            const QString suffix = i % 5 == 0 ? QStringLiteral(".5") : QString();
            m_fixture.addLog(i % 2 ? 1 : 4,
                             QStringLiteral("%1 m%2").arg(i % 4 ? "rare" : "common").arg(i),
                             TimeText::of(time) + suffix);
        }
        for (int i = 0; i < 5; ++i)
            m_fixture.addLog(1, QStringLiteral("m at the bound %1").arg(i),
                             i == 2 ? "2024-05-31 22:59:59.5" : "2024-05-31 22:59:59");
        m_fixture.addLog(1, QStringLiteral("rare, after the month"), "2024-06-01 00:00:00");
        for (int i = 0; i < 30; ++i)
            m_fixture.addLog(i % 2 ? 1 : 5,
                             QStringLiteral("m burst %1%2").arg(i).arg(i % 3 ? "" : " rare"),
                             "2024-05-17 09:30:00");
    }));
}

void tst_LogPageRead::pagesMatchTheOffsetStatement_data()
{
    QTest::addColumn<QString>("part");
    QTest::addColumn<int>("size");

    QTest::newRow("most records, pages of 7") << QStringLiteral("m") << 7;
    QTest::newRow("a few, pages of 3") << QStringLiteral("common") << 3;
    QTest::newRow("one page for all") << QStringLiteral("rare") << 50;
    QTest::newRow("none") << QStringLiteral("nowhere") << 5;
}

// Page 1, then each next page from the one before, to the last.
void tst_LogPageRead::pagesMatchTheOffsetStatement()
{
    QFETCH(QString, part);
    QFETCH(int, size);
    DetectDataDB db(m_fixture.path(), QStringLiteral("QSQLITE"));
    QVERIFY(db.openDataBase());
    const RecordSelection selection =
        RecordSelection::log(Period(MonthStart, MonthEnd)).withMessagePart(part);
    ResultPages pages(selection, ResultPages::Order::NewestFirst);
    const int count = offsetPage(m_fixture, part, 0, -1).size();
    pages.setCounted(selection, count);

    for (int offset = 0; offset <= count; offset += size) {
        DirectJob direct(&db);
        LogPageRead read(pages, offset, size);
        const LogRows page = direct.run(read);
        QVERIFY(!direct.failed);
        QCOMPARE(messagesOf(page), offsetPage(m_fixture, part, offset, size));
        pages.pageShown(offset, page.rows.size(), page.first, page.last);
    }
}

int tst_LogPageRead::walkSteps(const QString &part, int size, const QStringList &steps)
{
    DetectDataDB db(m_fixture.path(), QStringLiteral("QSQLITE"));
    if (!db.openDataBase())
        return -1;
    const RecordSelection selection =
        RecordSelection::log(Period(MonthStart, MonthEnd)).withMessagePart(part);
    ResultPages pages(selection, ResultPages::Order::NewestFirst);
    const int count = offsetPage(m_fixture, part, 0, -1).size();
    pages.setCounted(selection, count);
    int offset = 0;
    int statements = -1;
    for (const QString &step : QStringList{QStringLiteral("page 1")} + steps) {
        offset = offsetAfter(step, offset, size, count);
        VmStepCounter counter(db.database());
        DirectJob direct(&db);
        const LogPageRead read(pages, offset, size);
        const LogRows page = direct.run(read);
        statements = counter.statements();
        if (direct.failed)
            return -1;
        const QStringList expected = offsetPage(m_fixture, part, offset, size);
        if (messagesOf(page) != expected) {
            qWarning("%s at offset %d: %s instead of %s", qPrintable(step), offset,
                     qPrintable(messagesOf(page).join(QLatin1Char('|'))),
                     qPrintable(expected.join(QLatin1Char('|'))));
            return -1;
        }
        pages.pageShown(offset, page.rows.size(), page.first, page.last);
    }
    return statements;
}

// 75 records hold "m": the last page of 7 holds 5, and pages 7 to 10 are
// reached from the oldest end. The burst's 30 records share one second.
void tst_LogPageRead::jumpsMatchTheOffsetStatement_data()
{
    QTest::addColumn<QString>("part");
    QTest::addColumn<int>("size");
    QTest::addColumn<QStringList>("steps");

    const QString all = QStringLiteral("m");
    QTest::newRow("next, next, previous, previous")
        << all << 7 << QStringList{"next", "next", "previous", "previous"};
    QTest::newRow("last, partial, then previous") << all << 7 << QStringList{"last", "previous"};
    QTest::newRow("a page near the newest end, then back and on")
        << all << 7 << QStringList{"page 4", "previous", "next", "next"};
    QTest::newRow("a page near the oldest end, then back and on")
        << all << 7 << QStringList{"page 9", "previous", "next", "next"};
    QTest::newRow("pages of one inside the burst")
        << QStringLiteral("burst") << 1 << QStringList{"page 12", "previous", "page 25", "next"};
    QTest::newRow("a page past the burst's middle")
        << QStringLiteral("burst") << 4 << QStringList{"page 5", "last", "page 2"};
    QTest::newRow("a page too far holds none") << all << 7 << QStringList{"page 20"};
}

void tst_LogPageRead::jumpsMatchTheOffsetStatement()
{
    QFETCH(QString, part);
    QFETCH(int, size);
    QFETCH(QStringList, steps);
    QVERIFY(walkSteps(part, size, steps) >= 0);
}

// The rare records lie days apart: each of these steps reads more than the
// first slice's hour, in more than one statement.
void tst_LogPageRead::rareJumpsReadInSlices_data()
{
    QTest::addColumn<QStringList>("steps");

    QTest::newRow("previous") << QStringList{"page 3", "previous"};
    QTest::newRow("last") << QStringList{"last"};
    QTest::newRow("a page near the newest end") << QStringList{"page 2"};
    QTest::newRow("a page near the oldest end") << QStringList{"page 8"};
}

void tst_LogPageRead::rareJumpsReadInSlices()
{
    QFETCH(QStringList, steps);
    const int statements = walkSteps(QStringLiteral("rare"), 4, steps);
    QVERIFY2(statements > 1, qPrintable(QString::number(statements)));
}

QTEST_MAIN(tst_LogPageRead)
#include "tst_logpageread.moc"
