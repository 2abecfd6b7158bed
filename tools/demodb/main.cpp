// rimscan-demo-db: writes a detection database and a model list for the demo line.
#include "db/timetext.h"
#include "tools/demodb/demodatawriter.h"

#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocale>

#include <cstdio>

namespace {

// Reads the whole number given for option `name` into `count`. An option that was not given counts
// as success and leaves `count` alone, which is how the defaults in DemoOptions survive. On
// failure `count` is unchanged too, and `error` holds the text for the user.
bool readCount(const QCommandLineParser &parser, const QString &name, int least, int &count,
               QString &error)
{
    if (!parser.isSet(name))
        return true;
    bool ok = false;
    const int value = parser.value(name).toInt(&ok);
    // toInt() clears `ok` for text that is no number and for numbers beyond int, so "12x" and
    // "3000000000" are refused just like a value below `least`.
    if (!ok || value < least) {
        error = QStringLiteral("--%1 takes a whole number of at least %2").arg(name).arg(least);
        return false;
    }
    count = value;
    return true;
}

// Fills `options` from the parsed command line and stops at the first bad value. By then some
// fields are already set, so `options` is meant for use only after a true result.
bool readOptions(const QCommandLineParser &parser, DemoOptions &options, QString &error)
{
    const QStringList folders = parser.positionalArguments();
    if (folders.size() != 1) {
        error = QStringLiteral("give exactly one output folder");
        return false;
    }
    options.folder = folders.first();
    options.images = !parser.isSet(QStringLiteral("no-images"));
    options.cameraPictures = parser.isSet(QStringLiteral("camera-pictures"));
    options.force = parser.isSet(QStringLiteral("force"));
    // readCount() works on int, so the seed passes through a signed copy that starts at the
    // default; the command line can set it from 0 to 2147483647.
    int seed = int(options.seed);
    // The chain stops at the first failure, so `error` names the first bad option in this order,
    // not in the order typed. Zero records or logs are accepted, but the period must last at least
    // one day.
    if (!readCount(parser, QStringLiteral("records"), 0, options.records, error)
        || !readCount(parser, QStringLiteral("days"), 1, options.days, error)
        || !readCount(parser, QStringLiteral("logs"), 0, options.logs, error)
        || !readCount(parser, QStringLiteral("seed"), 0, seed, error))
        return false;
    options.seed = quint32(seed);
    // fromString() returns an invalid time when the text does not match the format, which the
    // check below turns into an error.
    options.end = parser.isSet(QStringLiteral("end"))
        ? QDateTime::fromString(parser.value(QStringLiteral("end")), TimeText::format())
        : QDateTime::currentDateTime();
    if (!options.end.isValid()) {
        error = QStringLiteral("--end takes a time \"%1\"").arg(TimeText::format());
        return false;
    }
    return true;
}

void defineOptions(QCommandLineParser &parser)
{
    // The help shows the values of a default-constructed DemoOptions, the same ones main() starts
    // from, so the two cannot drift apart.
    const DemoOptions defaults;
    parser.setApplicationDescription(QStringLiteral(
        "Writes wheelhubwf.db, pattern/modelTemplate.db and rimscan-tolerances.csv with the "
        "production records, shifts, models, log records and tolerances of a demo inspection "
        "line."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("folder"),
                                 QStringLiteral("Folder that receives the databases."));
    // Entries with a third text take a value; the others are switches. The long names must match
    // the strings in readOptions(), because the parser reports an unknown name as not set.
    parser.addOptions({
        {{QStringLiteral("n"), QStringLiteral("records")},
         QStringLiteral("Production records to write (default %1).").arg(defaults.records),
         QStringLiteral("count")},
        {{QStringLiteral("d"), QStringLiteral("days")},
         QStringLiteral("Days the records are spread over, ending now (default %1).")
             .arg(defaults.days),
         QStringLiteral("days")},
        {{QStringLiteral("l"), QStringLiteral("logs")},
         QStringLiteral("Log records to write (default %1).").arg(defaults.logs),
         QStringLiteral("count")},
        {QStringLiteral("no-images"), QStringLiteral("Leave the record images empty (NULL).")},
        {QStringLiteral("camera-pictures"),
         QStringLiteral("Camera-sized images: 1024 x 768 grey JPEGs of about 44 KB.")},
        {{QStringLiteral("f"), QStringLiteral("force")},
         QStringLiteral("Replace databases that already exist.")},
        {QStringLiteral("seed"),
         QStringLiteral("Seed of the generated data (default %1).").arg(defaults.seed),
         QStringLiteral("number")},
        {QStringLiteral("end"),
         QStringLiteral("Time of the newest record, \"%1\" (default: now).").arg(TimeText::format()),
         QStringLiteral("time")},
    });
}

QString sizeText(const QString &path)
{
    // The C locale keeps the output independent of the user's settings: 1536 bytes read "1.50
    // KiB".
    return QLocale::c().formattedDataSize(QFileInfo(path).size());
}

} // namespace

// Exits with 2 for options that readOptions() refuses, 1 when writing fails and 0 on success, so a
// script can tell the cases apart.
int main(int argc, char *argv[])
{
    // The pictures are drawn off screen; no display is needed.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The platform plugin is chosen in this constructor, so the variable has to be set before it;
    // a value already in the environment wins.
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("rimscan-demo-db"));

    QCommandLineParser parser;
    defineOptions(parser);
    // Handles --help and unknown options itself by ending the program, so the code below sees only
    // a command line that could be parsed.
    parser.process(app);
    DemoOptions options;
    QString error;
    if (!readOptions(parser, options, error)) {
        std::fprintf(stderr, "rimscan-demo-db: %s\n", qPrintable(error));
        return 2;
    }

    QElapsedTimer timer;
    timer.start();
    DemoDataWriter writer(options);
    if (!writer.write()) {
        std::fprintf(stderr, "rimscan-demo-db: %s\n", qPrintable(writer.errorString()));
        return 1;
    }
    // The temporaries behind qPrintable() live until the end of this statement, so their pointers
    // must not be kept beyond the call.
    std::printf("%d production records and %d log records written in %.1f s\n"
                "%s (%s)\n%s (%s)\n",
                options.records, options.logs, timer.elapsed() / 1000.0,
                qPrintable(writer.detectionPath()), qPrintable(sizeText(writer.detectionPath())),
                qPrintable(writer.modelPath()), qPrintable(sizeText(writer.modelPath())));
    return 0;
}
