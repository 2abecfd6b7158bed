/*
 * Checks how command line arguments are turned into a request, an answer text and an exit code.
 * request_data() supplies one row per case, and request() runs once for each row. initTestCase()
 * goes first and sets the application name and version that the expected answers contain.
 */
#include "app/commandline.h"

#include <QtTest>

class tst_CommandLine : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void request_data();
    void request();
};

void tst_CommandLine::initTestCase()
{
    QCoreApplication::setApplicationName(QStringLiteral("rimscan-viewer"));
    QCoreApplication::setApplicationVersion(QStringLiteral("7.3.1"));
}

void tst_CommandLine::request_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("request");
    QTest::addColumn<QString>("answerStart");
    QTest::addColumn<QString>("answerHolds");
    QTest::addColumn<int>("exitCode");

    // The enum values are compared as plain integers, so the type needn't be registered with Qt's
    // meta-type system for the data table.
    const int window = int(CommandLine::Request::Window);
    const int help = int(CommandLine::Request::Help);
    const int version = int(CommandLine::Request::Version);
    const int invalid = int(CommandLine::Request::Invalid);
    // Each invalid row expects this hint in its answer, besides its own first line.
    const QString hint = QStringLiteral("rimscan-viewer --help 列出可用的选项\n");

    QTest::newRow("nothing") << QStringList() << window << QString() << QString() << 0;
    QTest::newRow("--help") << QStringList{"--help"} << help
                            << QStringLiteral("Usage: ")
                            << QStringLiteral("轮毂检测线的生产记录、统计与日志查看程序") << 0;
    QTest::newRow("-h") << QStringList{"-h"} << help << QStringLiteral("Usage: ")
                        << QStringLiteral("-v, --version") << 0;
    QTest::newRow("-?") << QStringList{"-?"} << help << QStringLiteral("Usage: ")
                        << QStringLiteral("列出选项后退出") << 0;
    // The line break belongs to the expected start, so the version has to end there: 7.3.10 would
    // not pass for 7.3.1.
    QTest::newRow("--version") << QStringList{"--version"} << version
                               << QStringLiteral("rimscan-viewer 7.3.1\n") << QString() << 0;
    QTest::newRow("-v") << QStringList{"-v"} << version
                        << QStringLiteral("rimscan-viewer 7.3.1\n") << QString() << 0;
    QTest::newRow("unknown option") << QStringList{"--verbose"} << invalid
                                    << QStringLiteral("Unknown option 'verbose'.\n") << hint << 1;
    // One unknown option makes the whole command line invalid, even beside a valid one. The
    // message names it without its dashes.
    QTest::newRow("unknown beside --version") << QStringList{"--version", "--bogus"} << invalid
                                              << QStringLiteral("Unknown option 'bogus'.\n")
                                              << hint << 1;
    QTest::newRow("word instead of option") << QStringList{"version"} << invalid
                                            << QStringLiteral("多余的参数：version\n") << hint << 1;
}

void tst_CommandLine::request()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, request);
    QFETCH(QString, answerStart);
    QFETCH(QString, answerHolds);
    QFETCH(int, exitCode);

    // The first argument is the program's own path, as in argv, so the row's arguments start at
    // the second place. The row "--verbose" thus becomes a list of two, of which the second is
    // judged.
    arguments.prepend(QStringLiteral("/usr/bin/rimscan-viewer"));
    const CommandLine commandLine(arguments);
    QCOMPARE(int(commandLine.request()), request);
    QVERIFY2(commandLine.answer().startsWith(answerStart), qPrintable(commandLine.answer()));
    QVERIFY2(commandLine.answer().contains(answerHolds), qPrintable(commandLine.answer()));
    // A request for the window must have nothing to print, and respond() isn't called for it, so
    // that row's exit code is not compared.
    if (request == int(CommandLine::Request::Window))
        QVERIFY(commandLine.answer().isEmpty());
    else
        QCOMPARE(commandLine.respond(), exitCode);
}

// The guiless main creates a QCoreApplication, so the test needs no display.
QTEST_GUILESS_MAIN(tst_CommandLine)
#include "tst_commandline.moc"
