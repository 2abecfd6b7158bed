// StatementRows: the rows of an executed statement read straight from
// SQLite, each value as Qt's driver reads it, and every way the reading can
// end short counted as a failure.
#include "db/detachedresult.h"
#include "db/detectdatadb.h"
#include "db/statementrows.h"
#include "tests/support/fixturedb.h"

#include <QtTest>
#include <QSqlError>
#include <QSqlQuery>

#include <atomic>
#include <memory>

// Each test runs SQL through DetectDataDB::execSql on a fixture database, hands the executed
// QSqlQuery to a StatementRows, and steps it with next() until that returns false. What comes out
// is compared with the driver's own reading, with fixed bytes, or with a computed sequence. As
// next() returns false both at the end and on a failure, the tests also check failed() after the
// last row. The fixture and the connection are members that init() builds afresh for each data row
// of each test and cleanup() takes down.
class tst_StatementRows : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void valuesAsTheDriverReadsThem_data();
    void valuesAsTheDriverReadsThem();
    void storedText_data();
    void storedText();
    void everyRowOnce_data();
    void everyRowOnce();
    void failedStatement_data();
    void failedStatement();
    void stopCutsTheReadShort();

private:
    std::unique_ptr<FixtureDb> m_fixture;
    std::unique_ptr<DetectDataDB> m_db;
};

void tst_StatementRows::init()
{
    m_fixture = std::make_unique<FixtureDb>();
    QVERIFY(m_fixture->isValid());
    // The connection opens the fixture's file by its path, so the fixture has to exist and be
    // valid first.
    m_db = std::make_unique<DetectDataDB>(m_fixture->path(), QStringLiteral("QSQLITE"));
    QVERIFY(m_db->openDataBase());
}

void tst_StatementRows::cleanup()
{
    // stopCutsTheReadShort() leaves the connection watching an atomic on its own stack, which is
    // gone by now, so the pointer is dropped before the connection is closed.
    m_db->watchStopFlag(nullptr);
    m_db.reset();
    m_fixture.reset();
}

void tst_StatementRows::valuesAsTheDriverReadsThem_data()
{
    QTest::addColumn<QString>("value");   // an SQL expression
    QTest::addColumn<int>("kind");

    using Kind = StatementRows::Kind;
    // This is -(2^53 + 1), which no double can hold: a reading that went through a double would
    // give -9007199254740992 and fail.
    QTest::newRow("integer") << "-9007199254740993" << int(Kind::Integer);
    QTest::newRow("real") << "0.1" << int(Kind::Real);
    // The literal is beyond the range of a double, so SQLite makes it minus infinity, which still
    // has to count as a real.
    QTest::newRow("infinity") << "-9e999" << int(Kind::Real);
    QTest::newRow("text") << "'气压低, 停机'" << int(Kind::Text);
    QTest::newRow("text with NUL") << "cast(X'410042' as text)" << int(Kind::Text);
    QTest::newRow("text that is not UTF-8") << "cast(X'41ff80e4b8' as text)" << int(Kind::Text);
    QTest::newRow("empty text") << "''" << int(Kind::Text);
    QTest::newRow("blob") << "X'00ff41'" << int(Kind::Blob);
    QTest::newRow("empty blob") << "X''" << int(Kind::Blob);
    QTest::newRow("NULL") << "NULL" << int(Kind::Null);
}

// Each value, in the first row (which the driver has already read) and in
// a later one, is what QSqlQuery::value() gives for it.
void tst_StatementRows::valuesAsTheDriverReadsThem()
{
    QFETCH(QString, value);
    QFETCH(int, kind);
    // arg() fills both %1 markers with the same expression, and "union all" keeps the equal rows
    // apart where a plain "union" would merge them into one.
    const QString sql = QStringLiteral("select %1 union all select %1").arg(value);
    QSqlQuery expected;
    m_db->execSql(sql, expected);
    QVERIFY2(expected.next(), qPrintable(expected.lastError().text()));
    const QVariant driverValue = expected.value(0);
    expected.finish();

    QSqlQuery query;
    m_db->execSql(sql, query);
    StatementRows rows(query);
    for (int row = 0; row < 2; ++row) {
        QVERIFY(rows.next());
        QCOMPARE(int(rows.kind(0)), kind);
        const QVariant read = rows.value(0);
        // QVariant's == can convert between types before it compares, so the type and the null
        // state are checked on their own. Otherwise an empty text and a NULL could pass for each
        // other.
        QCOMPARE(read.userType(), driverValue.userType());
        QCOMPARE(read.isNull(), driverValue.isNull());
        QCOMPARE(read, driverValue);
    }
    QVERIFY(!rows.next());
    QVERIFY(!rows.failed());
}

void tst_StatementRows::storedText_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("firstRow");
    QTest::addColumn<QByteArray>("laterRows");

    QTest::newRow("UTF-8") << "'门开'" << QByteArray("门开") << QByteArray("门开");
    // The length 3 is given because a QByteArray built from the bare literal would end at the NUL
    // and hold only "A".
    QTest::newRow("NUL inside") << "cast(X'410042' as text)" << QByteArray("A\0B", 3)
                                << QByteArray("A\0B", 3);
    QTest::newRow("empty") << "''" << QByteArray() << QByteArray();
    // The driver has read the first row already, as SQLite decodes it.
    QTest::newRow("not UTF-8") << "cast(X'41ff' as text)" << QByteArray("A\xef\xbf\xbd")
                               << QByteArray("A\xff");
}

void tst_StatementRows::storedText()
{
    QFETCH(QString, value);
    QFETCH(QByteArray, firstRow);
    QFETCH(QByteArray, laterRows);
    QSqlQuery query;
    m_db->execSql(QStringLiteral("select %1 union all select %1 union all select %1").arg(value),
                  query);
    StatementRows rows(query);
    for (int row = 0; rows.next(); ++row) {
        const std::string_view text = rows.text(0);
        // The size comes from the view and not from a terminator, so bytes after a NUL take part
        // in the comparison. Only row 0 is held against firstRow; the two rows after it are held
        // against laterRows.
        QCOMPARE(QByteArray(text.data(), int(text.size())), row == 0 ? firstRow : laterRows);
    }
    QVERIFY(!rows.failed());
}

void tst_StatementRows::everyRowOnce_data()
{
    QTest::addColumn<int>("count");
    QTest::newRow("no row") << 0;
    QTest::newRow("one row") << 1;
    QTest::newRow("many rows") << 2500;
}

void tst_StatementRows::everyRowOnce()
{
    QFETCH(int, count);
    QSqlQuery query;
    // The recursion yields 1 before it tests any limit, so for a count of 0 the outer "where i <=
    // 0" is what leaves no row. For 1 the seed row passes and "1 < 1" stops the recursion.
    m_db->execSql(QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n "
                                 "where i < %1) select i, i * 2 from n where i <= %1")
                      .arg(count),
                  query);
    StatementRows rows(query);
    int expected = 0;
    while (rows.next()) {
        ++expected;
        // The expected number grows by one per row, so a row skipped, repeated or out of order
        // shows at once: the third row must read 3 and 6.
        QCOMPARE(rows.integer(0), qint64(expected));
        QCOMPARE(rows.integer(1), qint64(2 * expected));
    }
    QCOMPARE(expected, count);
    QVERIFY(!rows.failed());
    QVERIFY(!rows.next());   // and stays at the end
}

void tst_StatementRows::failedStatement_data()
{
    QTest::addColumn<int>("source");
    QTest::newRow("statement that failed") << 0;
    QTest::newRow("query never run") << 1;
    QTest::newRow("query tied to no connection") << 2;
}

void tst_StatementRows::failedStatement()
{
    QFETCH(int, source);
    QSqlQuery query;
    // Source 1 matches neither branch and leaves the query as constructed, never executed.
    if (source == 0)
        m_db->execSql(QStringLiteral("select no_such_column from wftable"), query);
    else if (source == 2)
        query = DetachedResult::failed(QStringLiteral("select 1"),
                                       QSqlError(QStringLiteral("gone"), QString(),
                                                 QSqlError::ConnectionError));
    StatementRows rows(query);
    // An empty result also gives no row here, as the "no row" case of everyRowOnce() shows;
    // failed() is what tells the two apart.
    QVERIFY(!rows.next());
    QVERIFY(rows.failed());
}

// A stop request, seen by the connection's progress handler, ends the read
// half-way, and the rows are not taken for all there are.
void tst_StatementRows::stopCutsTheReadShort()
{
    // Declared before the query and the rows, the flag outlives both, so the progress handler can
    // still read it while they are destroyed.
    std::atomic_bool stop{false};
    m_db->watchStopFlag(&stop);
    QSqlQuery query;
    m_db->execSql(QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n "
                                 "where i < 10000000) select i from n"),
                  query);
    StatementRows rows(query);
    QVERIFY(rows.next());
    stop = true;
    int more = 0;
    while (rows.next())
        ++more;
    // The whole result has 10000000 rows and one is read before the stop, so a full read would
    // count 9999999 more. Some rows may still arrive after the flag is set, because SQLite calls a
    // progress handler only at intervals; hence a bound and no exact number.
    QVERIFY(more < 10000000 - 1);
    QVERIFY(rows.failed());
}

QTEST_GUILESS_MAIN(tst_StatementRows)
#include "tst_statementrows.moc"
