// RecordKey: the rows after and before a record in the order "time, uid",
// by its time exactly as stored, with the key written out or bound.
#include "db/detectdatadb.h"
#include "db/recordkey.h"
#include "tests/support/fixturedb.h"

#include <QtTest>
#include <QSqlQuery>

#include <memory>

class tst_RecordKey : public QObject
{
    Q_OBJECT
private slots:
    void neighbours_data();
    void neighbours();
};

// The key record itself belongs to neither list, so after and before together name the other four
// rows. Both lists are written in ascending order.
void tst_RecordKey::neighbours_data()
{
    QTest::addColumn<QByteArray>("time");   // of the key record
    QTest::addColumn<QList<qint64>>("after");
    QTest::addColumn<QList<qint64>>("before");
    // Rows 1..5 as stored below, in the order "time, uid" by their bytes:
    // 2 ("2024-05-06 08:00:00"), 4 (the same time), 1 ("2024-05-06 09:00:00"),
    // 3 ("x'y"), 5 (bytes that are no UTF-8).
    QTest::newRow("equal times go by uid") << QByteArray("2024-05-06 08:00:00")
                                          << QList<qint64>{4, 1, 3, 5} << QList<qint64>{};
    QTest::newRow("a quote in the time") << QByteArray("x'y") << QList<qint64>{5}
                                        << QList<qint64>{2, 4, 1};
    // The length is given along with the bytes. Neither 0xFF nor 0xFE can occur in UTF-8, and both
    // sort after the x of row 3, which puts this row last.
    QTest::newRow("bytes that are no UTF-8") << QByteArray("\xff\xfe", 2) << QList<qint64>{}
                                            << QList<qint64>{2, 4, 1, 3};
}

void tst_RecordKey::neighbours()
{
    QFETCH(QByteArray, time);
    QFETCH(QList<qint64>, after);
    QFETCH(QList<qint64>, before);
    FixtureDb fixture;
    QVERIFY(fixture.isValid());
    QSqlQuery insert(fixture.database());
    // A QByteArray is bound as a blob, and SQLite's cast to text keeps its bytes as they are. This
    // is how a text that is no valid UTF-8 gets into the column. The uid is set explicitly because
    // the expected lists name it.
    QVERIFY(insert.prepare(QStringLiteral("insert into wftable (uid, time) values (?, cast(? as text))")));
    const QList<QPair<qint64, QByteArray>> rows{{1, "2024-05-06 09:00:00"}, {2, "2024-05-06 08:00:00"},
                                                {3, "x'y"}, {4, "2024-05-06 08:00:00"},
                                                {5, QByteArray("\xff\xfe", 2)}};
    for (const auto &row : rows) {
        insert.addBindValue(row.first);
        insert.addBindValue(row.second);
        QVERIFY(insert.exec());
    }
    // Takes the first row with this time, so 08:00:00 gives uid 2 and not 4, as the lists expect.
    // The result is dereferenced at once, so each time in the data must occur in rows.
    const qint64 uid = std::find_if(rows.cbegin(), rows.cend(), [&](const auto &row) {
                           return row.second == time;
                       })->first;
    const RecordKey key(time, uid);
    DetectDataDB db(fixture.path(), QStringLiteral("QSQLITE"));
    QVERIFY(db.openDataBase());
    // The direction applies to time and uid alike, so a descending read is the exact reverse of an
    // ascending one. Both arguments go in with one arg() call, which does not search the inserted
    // test for further place markers.
    const auto uids = [&db](const QString &test, const QVariantList &values, const char *order) {
        QSqlQuery query = db.fetchDetached(
            QStringLiteral("select uid from wftable where %1 order by time %2, uid %2").arg(test, QLatin1String(order)),
            values);
        QList<qint64> found;
        while (query.next())
            found << query.value(0).toLongLong();
        return found;
    };
    // Rows before the key are read from the key outwards: for uid 3 the list 2, 4, 1 comes back as
    // 1, 4, 2.
    QList<qint64> reversed = before;
    std::reverse(reversed.begin(), reversed.end());
    QCOMPARE(uids(key.rowsAfterCondition(), key.boundValues(), "asc"), after);
    QCOMPARE(uids(key.rowsBeforeCondition(), key.boundValues(), "desc"), reversed);
    // Here the key is written into the condition itself, so there is nothing to bind.
    QCOMPARE(uids(key.rowsAfter(), {}, "asc"), after);
    QCOMPARE(uids(key.rowsBefore(), {}, "desc"), reversed);
}

QTEST_GUILESS_MAIN(tst_RecordKey)
#include "tst_recordkey.moc"
