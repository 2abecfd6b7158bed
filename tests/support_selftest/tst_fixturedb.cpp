// The fixture must store exactly what a test hands it, since tests of the
// viewer's odd cases (NULL scores, text in number columns) rely on it.
#include "../support/fixturedb.h"

#include "db/modeldb.h"

#include <QtTest>
#include <QFile>
#include <QSqlError>
#include <QSqlRecord>

// Each test writes through FixtureDb and reads back by another way: plain SQL, the file system or
// the viewer's own ModelDB.
class tst_FixtureDb : public QObject
{
    Q_OBJECT

private slots:
    void storesValuesAsGiven_data();
    void storesValuesAsGiven();
    void folderStartsClean();
    void modelListReadsBack();
};

void tst_FixtureDb::storesValuesAsGiven_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QVariant>("value");
    // The name SQLite's typeof() gives for the value as stored.
    QTest::addColumn<QString>("storedType");

    QTest::newRow("null score") << "correlate" << QVariant() << "null";
    QTest::newRow("text score") << "correlate" << QVariant(QStringLiteral("abc")) << "text";
    QTest::newRow("fraction score") << "correlate" << QVariant(0.931) << "real";
    // QString's == takes a null and an empty string for equal, so only the stored type tells this
    // row from the next.
    QTest::newRow("null model") << "model" << QVariant(QString()) << "null";
    QTest::newRow("empty model") << "model" << QVariant(QStringLiteral("")) << "text";
    QTest::newRow("image") << "pic" << QVariant(FixtureDb::image(QSize(8, 6))) << "blob";
    QTest::newRow("null image") << "pic" << QVariant(QByteArray()) << "null";
}

void tst_FixtureDb::storesValuesAsGiven()
{
    QFETCH(QString, column);
    QFETCH(QVariant, value);
    QFETCH(QString, storedType);

    FixtureDb db;
    QVERIFY(db.isValid());
    // Only the column under test is set; the other fields keep the record's defaults.
    FixtureDb::Record record{QStringLiteral("2024-05-01 08:00:00")};
    if (column == QLatin1String("correlate"))
        record.correlate = value;
    else if (column == QLatin1String("model"))
        record.model = value;
    else
        record.pic = value;
    const qint64 uid = db.addRecord(record);
    QVERIFY(uid > 0);

    QSqlQuery query(db.database());
    // A column name cannot be bound as a parameter, so it is put into the text. typeof() is worked
    // out inside SQLite, before the driver converts anything.
    QVERIFY(query.exec(QStringLiteral("select typeof(%1), %1 from wftable where uid = %2")
                           .arg(column).arg(uid)));
    QVERIFY(query.next());
    QCOMPARE(query.value(0).toString(), storedType);
    // A NULL may come back as a null variant of another type than the one given, so there the
    // stored type alone decides.
    if (storedType != QLatin1String("null"))
        QCOMPARE(query.value(1), value);
}

void tst_FixtureDb::folderStartsClean()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("wheelhubwf.db"));
    // A journal left by a crashed run would be rolled into a new database.
    for (const QString &stale : {path, path + QStringLiteral("-journal")}) {
        // The file closes at the end of each pass, so its bytes are on disk before the fixture
        // looks at the folder.
        QFile file(stale);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("left over");
    }
    {
        // The inner scope destroys the fixture while the temporary folder still exists; otherwise
        // the folder's own removal would hide files the fixture left behind.
        FixtureDb db(folder.path());
        QVERIFY(db.isValid());
        QCOMPARE(db.path(), path);
        QVERIFY(!QFile::exists(path + QStringLiteral("-journal")));
        QVERIFY(db.addLog(QStringLiteral("1"), QStringLiteral("报警"),
                          QStringLiteral("2024-05-01 08:00:00")) > 0);
        QVERIFY(db.writeModels({QStringLiteral("A")}));
    }
    QVERIFY(!QFile::exists(path));
    QVERIFY(!QFile::exists(folder.filePath(QStringLiteral("pattern"))));
}

void tst_FixtureDb::modelListReadsBack()
{
    FixtureDb db;
    // The repeated "A" and the null in the middle show that the list is neither sorted, made
    // unique nor stripped of gaps; the null reads back as an empty string.
    QVERIFY(db.writeModels({QStringLiteral("A"), QVariant(), QStringLiteral("A")}));
    ModelDB models(db.modelPath(), QStringLiteral("QSQLITE"));
    QVERIFY(models.openDataBase());
    QCOMPARE(models.getModelList(), QStringList({QStringLiteral("A"), QString(), QStringLiteral("A")}));
}

QTEST_GUILESS_MAIN(tst_FixtureDb)
#include "tst_fixturedb.moc"
