// A log page read in time slices walking down from its edge shows the rows
// the plain offset statement reads for that page, over a month whose
// records lie days apart, share seconds and carry stamps that continue a
// stored time (a fraction) right at a slice's bound.
#include "browse/logpageread.h"
#include "db/detectdatadb.h"
#include "db/timetext.h"
#include "tests/support/directjob.h"
#include "tests/support/fixturedb.h"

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

} // namespace

class tst_LogPageRead : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void pagesMatchTheOffsetStatement_data();
    void pagesMatchTheOffsetStatement();

private:
    FixtureDb m_fixture;
};

// Records on a few days of the month, several in one second, some half a
// second after it; and fewer than a page of them an hour before the month's
// end, where the first slice ends.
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
        QVERIFY(pages.downwardEdge(offset));
        DirectJob direct(&db);
        LogPageRead read(pages, offset, size);
        const LogRows page = direct.run(read);
        QVERIFY(!direct.failed);
        QCOMPARE(messagesOf(page), offsetPage(m_fixture, part, offset, size));
        pages.pageShown(offset, page.rows.size(), page.first, page.last);
    }
}

QTEST_MAIN(tst_LogPageRead)
#include "tst_logpageread.moc"
