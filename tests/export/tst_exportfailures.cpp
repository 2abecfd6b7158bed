// A production or log export that fails, as CSV or workbook: the reason it
// gives names what went wrong and where, and the target is left as it was
// with nothing beside it.
#include "db/recordselection.h"
#include "db/timetext.h"
#include "export/recordfileexport.h"
#include "tests/support/directjob.h"
#include "tests/support/exportcase.h"
#include "tests/support/exportedfile.h"
#include "tests/support/faultydb.h"
#include "tests/support/fixtureperiod.h"
#include "tests/support/readonlypath.h"

#include <QtTest>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <memory>
#include <optional>

#include <sys/resource.h>
#include <sys/stat.h>

namespace {

using namespace FixturePeriod;

// Enough records for a few chunks and a file larger than LimitedFileBytes;
// a workbook's rows outgrow it in the library's temporary file, and the
// workbook itself, compressed, does not.
constexpr int Records = 2 * RecordFileExport::ChunkSize + 500;
constexpr rlim_t LimitedFileBytes = 16 * 1024;
const QByteArray OldFile("an earlier export\n");

enum class Cause {
    MissingFolder,
    ReadOnlyFolder,
    ReadOnlyTarget,
    TargetIsFolder,
    TargetIsNoFile,
    DiskFull,
    ReadFails,
    DatabaseReplaced
};

// Files written beyond a size fail as on a full disk (EFBIG instead of
// ENOSPC) while this lives; the process ignores the signal such a write
// raises, so that the write only fails.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_before);
        rlimit limited = m_before;
        limited.rlim_cur = bytes;
        m_bSet = setrlimit(RLIMIT_FSIZE, &limited) == 0;
    }
    ~FileSizeLimit()
    {
        if (m_bSet)
            setrlimit(RLIMIT_FSIZE, &m_before);
    }

    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

    bool isSet() const { return m_bSet; }

private:
    rlimit m_before {};
    bool m_bSet = false;
};

Period fixturePeriod()
{
    return Period(QDateTime::fromString(PeriodStart, TimeText::format()),
                  QDateTime::fromString(PeriodEnd, TimeText::format()));
}

QString suffixOf(RecordWriter::Format format)
{
    return format == RecordWriter::Format::Xlsx ? QStringLiteral(".xlsx") : QStringLiteral(".csv");
}

// Every file and folder below `folder`, relative to it.
QStringList allEntries(const QString &folder)
{
    QStringList entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        entries << QDir(folder).relativeFilePath(it.next());
    entries.sort();
    return entries;
}

} // namespace

Q_DECLARE_METATYPE(Cause)
Q_DECLARE_METATYPE(RecordWriter::Format)

class tst_ExportFailures : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void failureSaysWhy_data();
    void failureSaysWhy();

private:
    // The export's target for `cause`, made ready; what its reason must name
    // goes to `named`. Empty when this machine cannot set the cause up.
    QString prepareTarget(Cause cause, RecordWriter::Format format, QString *named);
    QString file(const QString &name) const { return m_case->target(name); }

    std::unique_ptr<ExportCase> m_case;
    std::unique_ptr<ReadOnlyPath> m_readOnly;
};

void tst_ExportFailures::initTestCase()
{
    std::signal(SIGXFSZ, SIG_IGN);
}

void tst_ExportFailures::init()
{
    m_case = std::make_unique<ExportCase>();
    QVERIFY(m_case->isValid());
    // The export reads through a database that fails on request.
    m_case->db.reset();
    QVERIFY(m_case->fixture.addRecords(Records, [](int i) { return FixtureDb::Record(timeAt(i)); }));
    QVERIFY(m_case->fixture.transaction([this] {
        for (int i = 0; i < Records; ++i)
            m_case->fixture.addLog(1, QStringLiteral("alarm %1").arg(i), timeAt(i));
    }));
}

void tst_ExportFailures::cleanup()
{
    m_readOnly.reset();
    m_case.reset();
}

void tst_ExportFailures::failureSaysWhy_data()
{
    QTest::addColumn<RecordWriter::Format>("format");
    QTest::addColumn<int>("kind");
    QTest::addColumn<Cause>("cause");
    // What the reason says, besides naming the file, folder or database.
    QTest::addColumn<QStringList>("told");

    const int production = RecordFileExport::Production;
    const int log = RecordFileExport::Log;
    for (const auto &[format, name] : {std::make_pair(RecordWriter::Format::Csv, "CSV"),
                                       std::make_pair(RecordWriter::Format::Xlsx, "workbook")}) {
        const auto row = [name = name](const char *what) -> QTestData & {
            return QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(name, what)));
        };
        row("folder missing") << format << production << Cause::MissingFolder
                              << QStringList{"不存在"};
        row("logs, folder missing") << format << log << Cause::MissingFolder
                                    << QStringList{"不存在"};
        row("read-only folder") << format << production << Cause::ReadOnlyFolder
                                << QStringList{"中写入文件（只读或没有写入权限）"};
        row("read-only target") << format << production << Cause::ReadOnlyTarget
                                << QStringList{"是只读的，不能替换"};
        row("target is a folder") << format << production << Cause::TargetIsFolder
                                  << QStringList{"是一个文件夹"};
        row("target is a device") << format << production << Cause::TargetIsNoFile
                                  << QStringList{"不是普通文件"};
        row("disk full") << format << production << Cause::DiskFull
                         << QStringList{"磁盘可能已满", QString::fromLocal8Bit(std::strerror(EFBIG))};
        row("database unreadable") << format << production << Cause::ReadFails
                                   << QStringList{"读取数据库", "no such column"};
        row("logs, database unreadable") << format << log << Cause::ReadFails
                                         << QStringList{"读取数据库", "no such column"};
        row("database replaced") << format << production << Cause::DatabaseReplaced
                                 << QStringList{"被替换或删除"};
    }
}

void tst_ExportFailures::failureSaysWhy()
{
    QFETCH(RecordWriter::Format, format);
    QFETCH(int, kind);
    QFETCH(Cause, cause);
    QFETCH(QStringList, told);

    QString named = m_case->fixture.path();
    const QString target = prepareTarget(cause, format, &named);
    if (target.isEmpty())
        QSKIP("this machine cannot set the cause up");
    const QStringList entriesBefore = allEntries(m_case->files.path());
    // A device or a pipe is not read: it would give no end or wait for a writer.
    const bool regularTarget = QFileInfo(target).isFile();
    const QByteArray targetBefore = regularTarget ? ExportedFile::bytes(target) : QByteArray();

    FaultyDb db(m_case->fixture.path(), QStringLiteral("QSQLITE"));
    QVERIFY(db.openDataBase());
    if (cause == Cause::ReadFails || cause == Cause::DatabaseReplaced) {
        const QString replacement = m_case->fixture.folder() + QStringLiteral("/replacement.db");
        QVERIFY(QFile::copy(m_case->fixture.path(), replacement));
        db.fault = cause == Cause::ReadFails ? FaultyDb::Fault::BrokenStatement
                                             : FaultyDb::Fault::Replace;
        db.healthyStatements = 1;
        db.replacement = replacement;
    }
    const RecordSelection selection = kind == RecordFileExport::Log
        ? RecordSelection::log(fixturePeriod(), 1)
        : RecordSelection::production(fixturePeriod());
    RecordFileExport file(RecordFileExport::Kind(kind), selection, target, format);
    file.setText(QStringLiteral("标题"), QStringLiteral("username"));
    DirectJob job(&db);
    {
        std::optional<FileSizeLimit> limit;
        if (cause == Cause::DiskFull) {
            limit.emplace(LimitedFileBytes);
            QVERIFY(limit->isSet());
        }
        QVERIFY(!job.run(file));
    }

    QVERIFY(job.failed);
    for (const QString &said : told)
        QVERIFY2(job.failure.contains(said), qPrintable(job.failure));
    QVERIFY2(job.failure.contains(QDir::toNativeSeparators(named)), qPrintable(job.failure));
    // Nothing half-written: the target as it was, and no file beside it.
    QCOMPARE(allEntries(m_case->files.path()), entriesBefore);
    QCOMPARE(QFileInfo(target).isFile(), regularTarget);
    if (regularTarget)
        QCOMPARE(ExportedFile::bytes(target), targetBefore);
}

QString tst_ExportFailures::prepareTarget(Cause cause, RecordWriter::Format format, QString *named)
{
    const QString name = QStringLiteral("History") + suffixOf(format);
    switch (cause) {
    case Cause::MissingFolder:
        *named = file(QStringLiteral("missing"));
        return file(QStringLiteral("missing/") + name);
    case Cause::ReadOnlyFolder: {
        const QString folder = file(QStringLiteral("locked"));
        if (!QDir().mkpath(folder) || !ExportedFile::write(folder + QLatin1Char('/') + name, OldFile))
            return QString();
        m_readOnly = std::make_unique<ReadOnlyPath>(folder);
        *named = folder;
        return m_readOnly->isReadOnly() ? folder + QLatin1Char('/') + name : QString();
    }
    case Cause::ReadOnlyTarget:
        *named = file(name);
        if (!ExportedFile::write(*named, OldFile))
            return QString();
        m_readOnly = std::make_unique<ReadOnlyPath>(*named);
        return m_readOnly->isReadOnly() ? *named : QString();
    case Cause::TargetIsFolder:
        *named = file(name);
        return QDir().mkpath(*named) ? *named : QString();
    case Cause::TargetIsNoFile:
        // A CSV file is written into a device in place; a workbook would be
        // renamed over one, which a pipe shows without harm to the system's.
        *named = format == RecordWriter::Format::Csv ? QStringLiteral("/dev/full") : file(name);
        if (format == RecordWriter::Format::Csv)
            return QFileInfo::exists(*named) ? *named : QString();
        return mkfifo(QFile::encodeName(*named).constData(), 0600) == 0 ? *named : QString();
    case Cause::DiskFull:
    case Cause::ReadFails:
    case Cause::DatabaseReplaced:
        break;
    }
    if (cause == Cause::DiskFull)
        *named = file(name);
    return ExportedFile::write(file(name), OldFile) ? file(name) : QString();
}

QTEST_GUILESS_MAIN(tst_ExportFailures)
#include "tst_exportfailures.moc"
