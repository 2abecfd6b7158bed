// The settings file: each key read with its range checked, where the file
// and the viewer's own files are looked for, and a file that is no settings.
#include "app/zrreport.h"
#include "quality/qualitypage.h"
#include "settings/viewersettings.h"
#include "stats/dayrollup.h"
#include "tests/support/fixturedb.h"
#include "tests/support/inifile.h"
#include "tests/support/modalanswer.h"
#include "tests/support/readonlypath.h"
#include "tests/support/startupread.h"

#include <QtTest>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>

namespace {

QString appFile(const QString &name)
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(name);
}

QString stamp(int daysAgo)
{
    return QDateTime::currentDateTime().addDays(-daysAgo).toString(
        QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

int rows(const QString &database, const QString &table)
{
    int count = -1;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("rows"));
        db.setDatabaseName(database);
        if (db.open()) {
            QSqlQuery query(db);
            if (query.exec(QStringLiteral("select count(*) from ") + table) && query.next())
                count = query.value(0).toInt();
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("rows"));
    return count;
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The notes about settings keys: "设置 key=value ...".
QStringList keyNotes(const ViewerSettings &settings)
{
    return settings.problems().filter(QStringLiteral("设置 "));
}

} // namespace

class tst_Settings : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void ranges_data();
    void ranges();
    void refusedValueDeletesNothing_data();
    void refusedValueDeletesNothing();
    void settingsFileInUse_data();
    void settingsFileInUse();
    void perUserSettingsNameTheDatabase();
    void plantAddressAsDatabase_data();
    void plantAddressAsDatabase();
    void unreachablePlantIsSaid();
    void rollupBesideWritableSettings();
    void unreadableSettingsFile_data();
    void unreadableSettingsFile();

private:
    QString perUserFile() const;

    QTemporaryDir m_config;
    QTemporaryDir m_data;
};

// The per-user folders are temporary ones, named as the installed viewer's.
void tst_Settings::initTestCase()
{
    QVERIFY(m_config.isValid() && m_data.isValid());
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_data.path()));
    QCoreApplication::setApplicationName(QStringLiteral("rimscan-viewer"));
    QCOMPARE(ViewerSettings::locate(), m_config.filePath(QStringLiteral("rimscan-viewer/rimscan.ini")));
}

void tst_Settings::cleanup()
{
    QFile::remove(QStringLiteral("rimscan.ini"));
    QDir(QStringLiteral("rimscan.ini")).removeRecursively();
    QDir(m_config.path()).removeRecursively();
    QDir(m_data.path()).removeRecursively();
    QFile::remove(appFile(QStringLiteral("wheelhubwf.db")));
}

QString tst_Settings::perUserFile() const
{
    return m_config.filePath(QStringLiteral("rimscan-viewer/rimscan.ini"));
}

void tst_Settings::ranges_data()
{
    QTest::addColumn<QByteArray>("lines");
    QTest::addColumn<int>("cleanupDays");
    QTest::addColumn<int>("logKeep");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("refused");   // the note's "key=value", empty: none

    QTest::newRow("nothing set") << QByteArray() << 0 << 0 << "Chinese" << "";
    QTest::newRow("both in range") << QByteArray("cleanupDays=90\nlogKeep=10000\n") << 90 << 10000
                                   << "Chinese" << "";
    QTest::newRow("a comment after the value")
        << QByteArray("cleanupDays=90        ; keep 90 days\n") << 90 << 0 << "Chinese" << "";
    // "数据库" in GBK, as a Windows editor at a plant may write it.
    QTest::newRow("a comment in another encoding")
        << QByteArray("; \xca\xfd\xbe\xdd\xbf\xe2\ncleanupDays=90\n") << 90 << 0 << "Chinese" << "";
    QTest::newRow("zero turns it off") << QByteArray("cleanupDays=0\nlogKeep=0\n") << 0 << 0
                                       << "Chinese" << "";
    QTest::newRow("days at the top of the range")
        << QByteArray("cleanupDays=36500\n") << 36500 << 0 << "Chinese" << "";
    QTest::newRow("days above the range")
        << QByteArray("cleanupDays=36501\nlogKeep=5\n") << 0 << 5 << "Chinese" << "cleanupDays=36501";
    QTest::newRow("days that wrap to 1")
        << QByteArray("cleanupDays=4294967297\n") << 0 << 0 << "Chinese" << "cleanupDays=4294967297";
    QTest::newRow("negative days")
        << QByteArray("cleanupDays=-5\n") << 0 << 0 << "Chinese" << "cleanupDays=-5";
    QTest::newRow("days not a number")
        << QByteArray("cleanupDays=ninety\n") << 0 << 0 << "Chinese" << "cleanupDays=ninety";
    QTest::newRow("days with a fraction")
        << QByteArray("cleanupDays=1.5\n") << 0 << 0 << "Chinese" << "cleanupDays=1.5";
    QTest::newRow("keep at the top of the range")
        << QByteArray("logKeep=2147483647\n") << 0 << 2147483647 << "Chinese" << "";
    QTest::newRow("keep above 32 bits")
        << QByteArray("cleanupDays=30\nlogKeep=2147483648\n") << 30 << 0 << "Chinese"
        << "logKeep=2147483648";
    QTest::newRow("keep that wraps to 1")
        << QByteArray("logKeep=4294967297\n") << 0 << 0 << "Chinese" << "logKeep=4294967297";
    QTest::newRow("keep in hexadecimal")
        << QByteArray("logKeep=0x10\n") << 0 << 0 << "Chinese" << "logKeep=0x10";
    QTest::newRow("a language") << QByteArray("language=English\n") << 0 << 0 << "English" << "";
    QTest::newRow("an empty language keeps the locale")
        << QByteArray("language=\n") << 0 << 0 << "" << "";
    QTest::newRow("a language that is a path")
        << QByteArray("language=../../etc\n") << 0 << 0 << "Chinese" << "language=../../etc";
}

// Each key through a real settings file: a value out of its range is
// refused with a note and a log line naming it, never wrapped or clamped.
void tst_Settings::ranges()
{
    QFETCH(QByteArray, lines);
    QFETCH(int, cleanupDays);
    QFETCH(int, logKeep);
    QFETCH(QString, language);
    QFETCH(QString, refused);

    const IniFile ini("[General]\n" + lines);
    // QSettings keeps a file it has parsed as long as its size and time
    // stay: each row's file gets a time of its own.
    static int row = 0;
    QFile file(QStringLiteral("rimscan.ini"));
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(++row),
                             QFileDevice::FileModificationTime));
    file.close();
    if (!refused.isEmpty())
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QRegularExpression::escape(refused)));
    const ViewerSettings settings;
    QCOMPARE(settings.fileName(), QDir::current().absoluteFilePath(QStringLiteral("rimscan.ini")));
    QCOMPARE(settings.cleanupDays(), cleanupDays);
    QCOMPARE(settings.logKeep(), logKeep);
    QCOMPARE(settings.language(), language);
    QCOMPARE(settings.problems().filter(QStringLiteral("设置文件")), QStringList());
    const QStringList notes = keyNotes(settings);
    if (refused.isEmpty()) {
        QCOMPARE(notes, QStringList());
    } else {
        QCOMPARE(notes.size(), 1);
        QVERIFY2(notes.first().startsWith(QStringLiteral("设置 ") + refused + QStringLiteral(" 无效")),
                 qPrintable(notes.first()));
    }
}

void tst_Settings::refusedValueDeletesNothing_data()
{
    QTest::addColumn<QByteArray>("lines");
    QTest::addColumn<QString>("refused");
    QTest::addColumn<int>("recordsKept");
    QTest::addColumn<int>("logsKept");

    // The key beside the refused one still runs its clean-up, so the pass
    // shows when it has been done.
    QTest::newRow("days") << QByteArray("cleanupDays=4294967297\nlogKeep=2\n")
                          << "cleanupDays=4294967297" << 3 << 2;
    QTest::newRow("logs") << QByteArray("cleanupDays=30\nlogKeep=4294967297\n")
                          << "logKeep=4294967297" << 2 << 6;
}

// Through the window: a value that would wrap to 1 deletes nothing of what
// it controls, and the status bar names it.
void tst_Settings::refusedValueDeletesNothing()
{
    QFETCH(QByteArray, lines);
    QFETCH(QString, refused);
    QFETCH(int, recordsKept);
    QFETCH(int, logsKept);

    FixtureDb db(QCoreApplication::applicationDirPath());
    for (int daysAgo : {2, 10, 40})
        QVERIFY(db.addRecord(FixtureDb::Record(stamp(daysAgo))) > 0);
    for (int i = 0; i < 6; ++i)
        QVERIFY(db.addLog(1, QStringLiteral("alarm %1").arg(i), stamp(i + 2)) > 0);
    const IniFile ini("[General]\n" + lines);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QRegularExpression::escape(refused)));
    {
        zrReport window;
        QVERIFY2(window.statusBar()->currentMessage().contains(refused),
                 qPrintable(window.statusBar()->currentMessage()));
        QTRY_COMPARE_WITH_TIMEOUT(window.statusBar()->currentMessage(),
                                  QStringLiteral("系统自动进行清理完成"), 30000);
    }
    QCOMPARE(rows(db.path(), QStringLiteral("wftable")), recordsKept);
    QCOMPARE(rows(db.path(), QStringLiteral("warningtable")), logsKept);
}

void tst_Settings::settingsFileInUse_data()
{
    QTest::addColumn<bool>("here");
    QTest::addColumn<bool>("perUser");
    QTest::addColumn<bool>("hereInUse");

    QTest::newRow("in the working directory, before the per-user one") << true << true << true;
    QTest::newRow("the per-user one") << false << true << false;
    QTest::newRow("none: the per-user one is named") << false << false << false;
}

// The working directory's rimscan.ini comes first, then the per-user one;
// the status bar says which is in use.
void tst_Settings::settingsFileInUse()
{
    QFETCH(bool, here);
    QFETCH(bool, perUser);
    QFETCH(bool, hereInUse);

    const QString hereFile = QDir::current().absoluteFilePath(QStringLiteral("rimscan.ini"));
    if (here)
        QVERIFY(writeFile(hereFile, "[General]\nlanguage=Chinese\n"));
    if (perUser)
        QVERIFY(writeFile(perUserFile(), "[General]\nlanguage=Chinese\n"));
    const QString inUse = hereInUse ? hereFile : perUserFile();

    const ViewerSettings settings;
    QCOMPARE(settings.fileName(), inUse);
    QCOMPARE(settings.fileExists(), here || perUser);

    zrReport window;
    const QString message = window.statusBar()->currentMessage();
    const QString expected = here || perUser
        ? QStringLiteral("设置文件：%1").arg(inUse)
        : QStringLiteral("设置文件：%1（不存在，使用默认设置）").arg(inUse);
    QVERIFY2(message.startsWith(expected), qPrintable(message));
}

// The per-user settings name the database relative to their own folder, and
// an export's folder is kept in them.
void tst_Settings::perUserSettingsNameTheDatabase()
{
    const QString station = QFileInfo(perUserFile()).absolutePath() + QStringLiteral("/station");
    QVERIFY(QDir().mkpath(station));
    FixtureDb db(station);
    QVERIFY(db.addRecord(FixtureDb::Record(stamp(0))) > 0);
    QVERIFY(writeFile(perUserFile(), "[General]\ndatabase=station/wheelhubwf.db\n"));

    zrReport window;
    window.findChild<QPushButton *>("pushButton_Checkdata")->click();
    QTRY_COMPARE(window.findChild<QLabel *>("label_Number")->text(), QStringLiteral("1"));
    QVERIFY(!QFileInfo::exists(appFile(QStringLiteral("wheelhubwf.db"))));

    ViewerSettings::setExportFolder(station);
    QCOMPARE(ViewerSettings::exportFolder(), station);
    QCOMPARE(QSettings(perUserFile(), QSettings::IniFormat).value("exportFolder").toString(), station);
    QVERIFY(!QFileInfo::exists(QStringLiteral("rimscan.ini")));
}

void tst_Settings::plantAddressAsDatabase_data()
{
    QTest::addColumn<QByteArray>("value");
    // The address the viewer reads; empty where the value is refused.
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("problem");

    QTest::newRow("address") << QByteArray("postgresql://viewer@plant.example:5433/plant")
                             << QStringLiteral("postgresql://viewer@plant.example:5433/plant") << QString();
    QTest::newRow("default port") << QByteArray("PostgreSQL://viewer@plant/plant")
                                  << QStringLiteral("postgresql://viewer@plant:5432/plant") << QString();
    QTest::newRow("password") << QByteArray("postgresql://viewer:secret@plant/plant") << QString()
                              << QStringLiteral("database：工厂数据库地址不能包含密码");
    QTest::newRow("password in an invalid address")
        << QByteArray("postgresql://viewer:secret@plant/plant?sslmode=off") << QString()
        << QStringLiteral("database：工厂数据库地址不能包含密码");
    QTest::newRow("no user") << QByteArray("postgresql://plant/plant") << QString()
                             << QStringLiteral("database：工厂数据库地址无效：postgresql://plant/plant");
}

// `database=postgresql://…` names the plant's server: it is never taken for
// a file, and a password in it is refused without being repeated.
void tst_Settings::plantAddressAsDatabase()
{
    QFETCH(QByteArray, value);
    QFETCH(QString, address);
    QFETCH(QString, problem);
    QVERIFY(writeFile(perUserFile(), "[General]\ndatabase=" + value + '\n'));

    const ViewerSettings settings;
    const DatabaseLocation &database = settings.database();
    QVERIFY(!database.mayOpen());
    if (address.isEmpty()) {
        QCOMPARE(database.state(), DatabaseLocation::State::BadAddress);
        QVERIFY2(database.problem().startsWith(problem), qPrintable(database.problem()));
        QVERIFY(settings.problems().contains(database.problem()));
    } else {
        QCOMPARE(database.state(), DatabaseLocation::State::Plant);
        QCOMPARE(database.plantAddress().text(), address);
        QCOMPARE(database.problem(), QString());
    }
    QVERIFY(!settings.problems().join(QString()).contains(QLatin1String("secret")));
}

// The window says, once it has tried, that the plant's server cannot be
// reached; the production, statistics and quality pages' queries say so
// too, and no file is made for the address.
void tst_Settings::unreachablePlantIsSaid()
{
    QVERIFY(writeFile(perUserFile(), "[General]\ndatabase=postgresql://viewer@127.0.0.1:1/plant\n"));
    zrReport window;
    QTRY_VERIFY_WITH_TIMEOUT(window.statusBar()->currentMessage().contains(
                                 QStringLiteral("无法连接工厂数据库服务器 127.0.0.1:1")),
                             15000);
    ModalAnswer answer;
    window.findChild<QPushButton *>("pushButton_Checkdata")->click();
    QTRY_VERIFY_WITH_TIMEOUT(answer.seen().size() == 1, 15000);
    QVERIFY2(answer.seen().first().text.contains(QStringLiteral("无法连接工厂数据库服务器 127.0.0.1:1")),
             qPrintable(answer.seen().first().text));
    window.findChild<QPushButton *>("pushButton_Checkdata_Calculate")->click();
    QTRY_VERIFY_WITH_TIMEOUT(answer.seen().size() == 2, 15000);
    QVERIFY2(answer.seen().last().text.contains(QStringLiteral("无法连接工厂数据库服务器 127.0.0.1:1")),
             qPrintable(answer.seen().last().text));
    // The plant holds no model list: the quality page is given one.
    window.findChild<QualityPage *>()->setModelList({QStringLiteral("W1")});
    window.findChild<QPushButton *>("qualityQuery")->click();
    QTRY_VERIFY_WITH_TIMEOUT(answer.seen().size() == 3, 15000);
    QVERIFY2(answer.seen().last().text.contains(QStringLiteral("无法连接工厂数据库服务器 127.0.0.1:1")),
             qPrintable(answer.seen().last().text));
    QVERIFY(!QFileInfo::exists(appFile(QStringLiteral("wheelhubwf.db"))));
}

// The roll-up goes beside settings whose folder can be written; without a
// settings file, into the per-user data folder.
void tst_Settings::rollupBesideWritableSettings()
{
    const QString dataFolder = m_data.filePath(QStringLiteral("rimscan-viewer"));
    QCOMPARE(ViewerSettings().rollupFile(),
             dataFolder + QLatin1Char('/') + QLatin1String(DayRollup::FileName));
    QVERIFY(QFileInfo(dataFolder).isDir());

    {
        const IniFile ini("[General]\n");
        QCOMPARE(ViewerSettings().rollupFile(),
                 QDir::current().absoluteFilePath(QLatin1String(DayRollup::FileName)));
    }

    // Settings in a folder that cannot be written.
    QTemporaryDir readOnly;
    QVERIFY(writeFile(readOnly.filePath(QStringLiteral("rimscan.ini")), "[General]\n"));
    const QString working = QDir::currentPath();
    QVERIFY(QDir::setCurrent(readOnly.path()));
    {
        const ReadOnlyPath folder(readOnly.path());
        const ViewerSettings settings;
        QCOMPARE(settings.fileName(), readOnly.filePath(QStringLiteral("rimscan.ini")));
        const QString rollup = settings.rollupFile();
        QDir::setCurrent(working);
        if (!folder.isReadOnly())
            QSKIP("this machine cannot make a folder read-only for this user");
        QCOMPARE(rollup, dataFolder + QLatin1Char('/') + QLatin1String(DayRollup::FileName));
    }
}

void tst_Settings::unreadableSettingsFile_data()
{
    QTest::addColumn<QByteArray>("bytes");   // empty: a folder
    QTest::addColumn<QString>("reason");

    QByteArray noise(4096, '\0');
    QRandomGenerator generator(7);
    for (char &byte : noise)
        byte = char(generator.bounded(256));
    QTest::newRow("garbage bytes") << noise << "内容不是设置的格式";
    QTest::newRow("a folder") << QByteArray() << "这是一个文件夹";
}

// A settings file that cannot be read as settings is named with what is
// wrong, its keys keep their defaults, and no database is made beside the
// executable in its stead.
void tst_Settings::unreadableSettingsFile()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);

    const QString path = QDir::current().absoluteFilePath(QStringLiteral("rimscan.ini"));
    if (bytes.isEmpty())
        QVERIFY(QDir().mkdir(path));
    else
        QVERIFY(writeFile(path, bytes));

    const QString note = QStringLiteral("设置文件 %1 无法读取（%2），使用默认设置").arg(path, reason);
    QTest::ignoreMessage(QtWarningMsg, qPrintable(note));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("wheelhubwf.db")));
    zrReport window;
    QVERIFY2(window.statusBar()->currentMessage().contains(note),
             qPrintable(window.statusBar()->currentMessage()));
    QVERIFY(!QFileInfo::exists(appFile(QStringLiteral("wheelhubwf.db"))));

    // An export's folder is not written over it.
    ViewerSettings::setExportFolder(QDir::currentPath());
    if (!bytes.isEmpty()) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), bytes);
    }
    QVERIFY(!QFileInfo::exists(perUserFile()));
}

QTEST_MAIN(tst_Settings)
#include "tst_settings.moc"
