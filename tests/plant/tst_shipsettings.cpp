#include "db/plantaddress.h"
#include "db/plantschema.h"
#include "ship/shipsettings.h"
#include "tests/support/shipperrun.h"

#include <QTemporaryDir>
#include <QtTest>

// What the shipper takes from its settings and the plant's address, which
// month's partition a stamp belongs to, and the language it says what it
// refuses in; none of it needs a server.
class TestShipSettings : public QObject
{
    Q_OBJECT

private slots:
    void readsSettings();
    void refusesSettings_data();
    void refusesSettings();
    void parsesAddress_data();
    void parsesAddress();
    void findsContainingMonth_data();
    void findsContainingMonth();
    void speaksTheLocalesLanguage_data();
    void speaksTheLocalesLanguage();
};

namespace {

ShipSettings loadText(const QTemporaryDir &folder, const QByteArray &text)
{
    const QString path = folder.filePath(QStringLiteral("rimscan-ship.ini"));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(text);
    file.close();
    return ShipSettings::load(path);
}

} // namespace

void TestShipSettings::readsSettings()
{
    QTemporaryDir folder;
    const ShipSettings settings = loadText(folder,
        "[plant]\ndatabase=postgresql://plant@db.example:6543/plant\nshipPictures=all\n"
        "plantKeepDays=90\npollMs=200\n[lines]\nA=/srv/a.db\nB=/srv/b.db\n");
    QVERIFY2(settings.isValid(), qPrintable(settings.error()));
    QCOMPARE(settings.plant().host(), QStringLiteral("db.example"));
    QCOMPARE(settings.plant().port(), 6543);
    QVERIFY(settings.pictures() == ShipSettings::Pictures::All);
    QCOMPARE(settings.keepDays(), 90);
    QCOMPARE(settings.pollMs(), 200);
    QCOMPARE(settings.lines().size(), 2);
    QCOMPARE(settings.lines().at(1).name, QStringLiteral("B"));
    QCOMPARE(settings.lines().at(1).path, QStringLiteral("/srv/b.db"));

    const ShipSettings defaults = loadText(folder, "[plant]\ndatabase=postgresql://plant@h/plant\n[lines]\nA=/a.db\n");
    QVERIFY(defaults.pictures() == ShipSettings::Pictures::Ng);
    QCOMPARE(defaults.keepDays(), 0);
    QCOMPARE(defaults.plant().port(), PlantAddress::DefaultPort);
}

void TestShipSettings::refusesSettings_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("message");
    const QByteArray plant = "[plant]\ndatabase=postgresql://plant@h/plant\n";
    const QByteArray lines = "[lines]\nA=/a.db\n";
    QTest::newRow("no lines") << plant << QStringLiteral("没有产线");
    QTest::newRow("pictures") << plant + "shipPictures=some\n" + lines << QStringLiteral("shipPictures 的值无效：some");
    QTest::newRow("negative days") << plant + "plantKeepDays=-1\n" + lines << QStringLiteral("plantKeepDays 的值无效：-1");
    QTest::newRow("days not a number") << plant + "plantKeepDays=ten\n" + lines << QStringLiteral("plantKeepDays 的值无效");
    QTest::newRow("poll too short") << plant + "pollMs=1\n" + lines << QStringLiteral("pollMs 的值无效：1");
    QTest::newRow("no database") << QByteArray("[plant]\n") + lines << QStringLiteral("工厂数据库地址无效");
}

void TestShipSettings::refusesSettings()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, message);
    QTemporaryDir folder;
    const ShipSettings settings = loadText(folder, text);
    QVERIFY(!settings.isValid());
    QVERIFY2(settings.error().contains(message), qPrintable(settings.error()));
}

void TestShipSettings::parsesAddress_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("error");
    QTest::newRow("full") << QStringLiteral("postgresql://plant@127.0.0.1:5433/plant") << QString();
    QTest::newRow("password") << QStringLiteral("postgresql://plant:secret@host/plant")
                              << QStringLiteral("不能包含密码");
    QTest::newRow("no user") << QStringLiteral("postgresql://host/plant") << QStringLiteral("地址无效");
    QTest::newRow("no database") << QStringLiteral("postgresql://plant@host/") << QStringLiteral("地址无效");
    QTest::newRow("options") << QStringLiteral("postgresql://plant@host/plant?sslmode=disable")
                             << QStringLiteral("地址无效");
    QTest::newRow("other scheme") << QStringLiteral("mysql://plant@host/plant") << QStringLiteral("地址无效");
}

// The password stays out of every message, the refused address's too.
void TestShipSettings::parsesAddress()
{
    QFETCH(QString, text);
    QFETCH(QString, error);
    const PlantAddress address = PlantAddress::parse(text);
    QCOMPARE(address.isValid(), error.isEmpty());
    QVERIFY2(address.error().contains(error), qPrintable(address.error()));
    QVERIFY(!address.error().contains(QLatin1String("secret")));
    if (address.isValid())
        QCOMPARE(address.text(), text);
}

void TestShipSettings::findsContainingMonth_data()
{
    QTest::addColumn<QByteArray>("stamp");
    QTest::addColumn<QString>("month");
    QTest::newRow("regular") << QByteArray("2026-12-19 05:00:00") << QStringLiteral("2026-12");
    QTest::newRow("month's first byte") << QByteArray("2026-01") << QStringLiteral("2026-01");
    // Stamps of another form lie in the byte range of some month all the same.
    QTest::newRow("slashes") << QByteArray("2026/03/01") << QStringLiteral("2026-12");
    QTest::newRow("short month") << QByteArray("2026-3-1") << QStringLiteral("2026-12");
    QTest::newRow("time only") << QByteArray("12:30:00") << QStringLiteral("1299-12");
    QTest::newRow("before the first month") << QByteArray("0999-01-01") << QString();
    QTest::newRow("empty") << QByteArray() << QString();
    QTest::newRow("text") << QByteArray("yesterday") << QString();
    QTest::newRow("last month") << QByteArray("9998-12-31") << QStringLiteral("9998-12");
}

void TestShipSettings::findsContainingMonth()
{
    QFETCH(QByteArray, stamp);
    QFETCH(QString, month);
    QCOMPARE(PlantSchema::containingMonth(stamp), month);
}

void TestShipSettings::speaksTheLocalesLanguage_data()
{
    QTest::addColumn<QByteArray>("locale");
    QTest::addColumn<QString>("message");
    const QString chinese = QStringLiteral("shipPictures 的值无效：bad（应为 none、ng 或 all）");
    QTest::newRow("English") << QByteArray("en_US.UTF-8")
                             << QStringLiteral("Invalid shipPictures value: bad (expected none, ng or all)");
    QTest::newRow("Chinese") << QByteArray("zh_CN.UTF-8") << chinese;
    // A service started without LANG.
    QTest::newRow("C") << QByteArray("C") << chinese;
    QTest::newRow("a language without translation") << QByteArray("de_DE.UTF-8") << chinese;
}

void TestShipSettings::speaksTheLocalesLanguage()
{
    QFETCH(QByteArray, locale);
    QFETCH(QString, message);
    const ShipperRun shipper(QStringLiteral("postgresql://plant@127.0.0.1:1/plant"), {{QStringLiteral("A"), QStringLiteral("/a.db")}},
                             {{QStringLiteral("shipPictures"), QStringLiteral("bad")}});
    const QByteArray kept = qgetenv("LC_ALL");
    const QByteArray keptLanguages = qgetenv("LANGUAGE");
    qputenv("LC_ALL", locale);
    qunsetenv("LANGUAGE");
    QString errors;
    const int exitCode = shipper.once(&errors);
    qputenv("LC_ALL", kept);
    qputenv("LANGUAGE", keptLanguages);
    QCOMPARE(exitCode, 2);
    QCOMPARE(errors.trimmed(), message);
}

QTEST_GUILESS_MAIN(TestShipSettings)
#include "tst_shipsettings.moc"
