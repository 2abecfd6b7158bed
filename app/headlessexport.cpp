/*
 * Runs exports without a window, against either one line's database file or the plant's database.
 * open() connects, starts the jobs' thread and reads the shifts; it must succeed before write(),
 * which may then be called repeatedly, while run() does both for a single export. write() checks
 * the request against what the database holds, then hands it to the records, counts or quality
 * export. Work on the database goes through await(), which blocks the caller until the job has
 * ended and leaves a failure's reason in m_strFailure. Methods that return an int give the exit
 * code, 0 for success.
 */
#include "app/headlessexport.h"

#include "app/commandline.h"
#include "app/startupplantreader.h"
#include "app/startupreader.h"
#include "db/detectdatadb.h"
#include "db/modeldb.h"
#include "db/plantdatabase.h"
#include "db/plantrecords.h"
#include "db/recordselection.h"
#include "export/countfile.h"
#include "export/csvwriter.h"
#include "export/recordfileexport.h"
#include "jobs/jobcontext.h"
#include "jobs/jobrunner.h"
#include "jobs/jobthread.h"
#include "quality/qualityanalysis.h"
#include "quality/qualitydata.h"
#include "quality/qualityreportpage.h"
#include "quality/subgroupcsv.h"
#include "quality/tolerancetable.h"
#include "stats/shiftreport.h"
#include "stats/shiftreportjob.h"
#include "stats/statisticsrollup.h"
#include "stats/statisticssource.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>

#include <cstdio>

namespace {

const QString SqliteDriver = QStringLiteral("QSQLITE");

} // namespace

// Defined here, where the includes make the database, runner and thread types that the members own
// complete.
HeadlessExport::HeadlessExport() = default;

HeadlessExport::~HeadlessExport() = default;

int HeadlessExport::open()
{
    return m_settings.database().state() == DatabaseLocation::State::Plant ? openPlant()
                                                                          : openLineFile();
}

int HeadlessExport::openLineFile()
{
    const DatabaseLocation &location = m_settings.database();
    // A headless run only reads: a database that is not there is never made.
    const bool readable = location.state() == DatabaseLocation::State::Ready
        || location.state() == DatabaseLocation::State::ReadOnly;
    const QString path = QDir::toNativeSeparators(location.path());
    m_pDB = std::make_unique<DetectDataDB>(location.path(), SqliteDriver);
    // The state is tested first, so an unusable location is never opened. The qualified call runs
    // DataBaseSql's own openDataBase(), whatever DetectDataDB may override.
    if (!readable || !m_pDB->DataBaseSql::openDataBase()) {
        const QString why = location.problem();
        return tell(why.isEmpty() ? tr("无法读取数据库 %1").arg(path) : why, CommandLine::Failed);
    }
    startThread(m_pDB.get());
    // Two failures are told apart: no result means the job itself failed, with its reason in
    // m_strFailure, while a result with read unset brings a reason of its own.
    const auto startup = await<StartupReader::Result>(StartupReader(m_pDB.get(), false));
    if (!startup || !startup->read)
        return tell(tr("无法读取数据库 %1：%2").arg(path, startup ? startup->reason : m_strFailure),
                    CommandLine::Failed);
    m_shifts = startup->shifts;
    return 0;
}

// The plant's connection is opened, its schema checked and every line's
// shifts read on the jobs' thread, where the exports read.
int HeadlessExport::openPlant()
{
    m_pPlant = std::make_unique<PlantDatabase>(m_settings.database().plantAddress());
    startThread(m_pPlant.get());
    PlantDatabase *plant = m_pPlant.get();
    // An empty string means the plant is open, other text is the plant's problem, and no value at
    // all means the job failed.
    const auto problem = await<QString>(
        [plant](JobContext &) { return plant->open() ? QString() : plant->problem(); });
    if (!problem || !problem->isEmpty())
        return tell(problem ? *problem : m_strFailure, CommandLine::Failed);
    const auto read = await<StartupPlantReader::Result>(StartupPlantReader());
    if (!read)
        return tell(m_strFailure, CommandLine::Failed);
    // Kept for all lines, since each request may name another line; write() takes out the ones it
    // needs.
    m_plantShifts = read->shifts;
    return 0;
}

void HeadlessExport::startThread(RecordDatabase *db)
{
    // The runner comes first because the thread is given a pointer to it. Both work on db, which
    // this object owns. await() needs m_pThread, so nothing can be awaited before this has run.
    m_pJobs = std::make_unique<JobRunner>(db);
    m_pThread = std::make_unique<JobThread>(db, m_pJobs.get(), QStringLiteral("command line"));
}

RecordDatabase *HeadlessExport::database() const
{
    // m_pPlant is set only by openPlant(), and the other methods test it in the same way to tell
    // the plant from a line's file.
    if (m_pPlant)
        return m_pPlant.get();
    return m_pDB.get();
}

int HeadlessExport::run(const ExportRequest &request)
{
    const int opened = open();
    return opened != 0 ? opened : write(request);
}

int HeadlessExport::write(const ExportRequest &request)
{
    // One session may write many files, as the due reports do, so a reason left by an earlier one
    // must not turn up in this one's message.
    m_strFailure.clear();
    const QString model = modelProblem(request);
    if (!model.isEmpty())
        return tell(model, CommandLine::Refused);
    // The line is checked before the shift because over the plant the valid shift names depend on
    // the line. All three checks come before the output file is touched.
    const QString line = lineProblem(request);
    if (!line.isEmpty())
        return tell(line, CommandLine::Refused);
    const ShiftMap shifts = m_pPlant ? m_plantShifts.ofLine(request.line) : m_shifts;
    if (!request.shift.isEmpty() && !shifts.contains(request.shift))
        return tell(tr("未知的班次：%1（班次表中有：%2）")
                        .arg(request.shift, shifts.keys().join(QStringLiteral("、"))),
                    CommandLine::Refused);
    // Without a shift name this lookup means nothing and its result goes unused: the period then
    // takes default hours.
    const ShiftInfo shift = shifts.value(request.shift);
    const Period period(request.from, request.to,
                        request.shift.isEmpty() ? ShiftHours()
                                                : ShiftHours(shift.startTime, shift.endTime));
    const bool records = request.target == ExportRequest::Target::Production
        || request.target == ExportRequest::Target::Logs;
    // Quality gives its own exit code because it may already have told a failure. The other
    // exports return a bool, which written() turns into a message and a code.
    if (request.target == ExportRequest::Target::Quality)
        return exportQuality(request, period);
    return written(records ? exportRecords(request, period) : exportCounts(request, period),
                   request);
}

int HeadlessExport::written(bool whole, const ExportRequest &request) const
{
    if (whole)
        return 0;
    return tell(writeFailure(request.out), CommandLine::Failed);
}

QString HeadlessExport::writeFailure(const QString &path) const
{
    // The reason is added only if a job or writer left one. The quality writers are not given
    // m_strFailure, so their failure names the file alone.
    const QString file = QDir::toNativeSeparators(path);
    return m_strFailure.isEmpty() ? tr("无法写入文件 %1").arg(file)
                                  : tr("无法写入文件 %1：%2").arg(file, m_strFailure);
}

// A model is one of the model list, as the window's box offers them. The
// plant has no model list: there a model is taken by its name.
QString HeadlessExport::modelProblem(const ExportRequest &request) const
{
    if (!request.model || m_pPlant)
        return QString();
    const DatabaseLocation &location = m_settings.models();
    ModelDB models(location.path(), SqliteDriver);
    // mayOpen() is asked first, so a model list that may not be opened is not tried. The
    // connection is local to this check and separate from the one the exports read.
    if (!location.mayOpen() || !models.openDataBase())
        return tr("无法读取型号列表 %1").arg(QDir::toNativeSeparators(location.path()));
    if (!models.getModelList().contains(*request.model))
        return tr("未知的型号：%1").arg(*request.model);
    return QString();
}

// A line is one of the plant's lines; a line's own file holds no other.
QString HeadlessExport::lineProblem(const ExportRequest &request)
{
    if (!request.line)
        return QString();
    if (!m_pPlant)
        return tr("--line 只用于工厂数据库（设置文件中的 database=postgresql://…）");
    // Queried in a job because the plant's connection was opened on the jobs' thread.
    const auto lines = await<QStringList>([](JobContext &context) {
        QSqlQuery rows = context.database()->fetchDetached(PlantRecords::linesStatement(), {});
        QStringList names;
        while (rows.next())
            names << rows.value(0).toString();
        // next() returns false at the end of the rows as well as on an error, so the error is
        // looked at after the loop; otherwise a broken read would pass for a short list of lines.
        if (rows.lastError().isValid())
            context.fail(context.database()->describe(rows.lastError()));
        return names;
    });
    if (!lines)
        return m_strFailure;
    if (!lines->contains(*request.line))
        return tr("未知的产线：%1（工厂数据库中有：%2）")
            .arg(*request.line, lines->join(QStringLiteral("、")));
    return QString();
}

bool HeadlessExport::exportRecords(const ExportRequest &request, const Period &period)
{
    const bool production = request.target == ExportRequest::Target::Production;
    const RecordSelection selection = production ? RecordSelection::production(period, request.model)
                                                 : RecordSelection::log(period, request.logClass);
    RecordFileExport file(production ? RecordFileExport::Production : RecordFileExport::Log,
                          selection, request.out,
                          request.format == ExportRequest::Format::Xlsx ? RecordWriter::Format::Xlsx
                                                                        : RecordWriter::Format::Csv);
    const QString shift = period.hours().caption(request.shift);
    const QString title = tr("起始时间:%1 到 结束时间:%2 %3的记录")
                              .arg(period.startText(), period.endText(),
                                   shift.isEmpty() ? QString() : shift + QLatin1Char(' '));
    // As the pages' titles, the plant's line comes first.
    file.setText(request.line ? tr("产线:%1 ").arg(*request.line) + title : title,
                 CsvWriter::user());
    // The title above only names the line; this passes it to the export itself. await() takes its
    // work by value, so text and line have to be set before the next statement.
    file.setLine(request.line);
    return await<bool>(file).value_or(false);
}

bool HeadlessExport::exportCounts(const ExportRequest &request, const Period &period)
{
    const std::unique_ptr<StatisticsSource> source = StatisticsSource::of(*database());
    // The source says whether it keeps a rollup file, and only then is one passed. It stays alive
    // for the whole job, since await() returns only after the job has ended.
    const auto result = await<StatisticsResult>(
        source->count(StatisticsRequest(period, request.shift, request.line),
                      source->keepsRollupFile() ? rollup() : nullptr));
    if (!result)
        return false;
    // The workbook or CSV takes the counts per model and is written right here, with the reason of
    // a failure going to m_strFailure. A report takes the overall counts and is written by a
    // second job.
    if (request.target == ExportRequest::Target::Statistics)
        return CountFile(period, request.shift, result->perModel()).write(request.out, &m_strFailure);
    const ShiftReport report(period.start(), period.end(),
                             period.hours().caption(request.shift),
                             result->counts());
    return await<bool>(ShiftReportJob(report, request.out)).value_or(false);
}

std::shared_ptr<StatisticsRollup> HeadlessExport::rollup()
{
    // Made at first need and then shared, so the exports of one session work with the same object
    // instead of each making its own.
    if (!m_pRollup)
        m_pRollup = std::make_shared<StatisticsRollup>(m_settings.rollupFile());
    return m_pRollup;
}

// The model's tolerance and baseline for the measure from the quality page's
// file (neither when the file or the entry is not there); a file that cannot
// be read is said, as the page says it.
std::optional<ToleranceEntry> HeadlessExport::toleranceOf(const ExportRequest &request) const
{
    const QString path = m_settings.toleranceFile();
    ToleranceTable table;
    QString problem;
    // A file that is not there is no error: the table stays empty and is still asked for the
    // entry. An empty optional therefore means one thing only, a file that could not be read and
    // has been told.
    if (QFile::exists(path) && !table.read(path, problem)) {
        tell(problem, CommandLine::Failed);
        return std::nullopt;
    }
    return table.entry(*request.model, request.measure);
}

// The quality page's run of hourly subgroups, its limits from the baseline
// fixed for the model and measure or, without one, from the period itself,
// written as the page's subgroup table or its report page.
int HeadlessExport::exportQuality(const ExportRequest &request, const Period &period)
{
    // The reason has been told by toleranceOf(), so only the code is returned; going through
    // written() would add a second message blaming the output file.
    const std::optional<ToleranceEntry> entry = toleranceOf(request);
    if (!entry)
        return CommandLine::Failed;
    QualityRequest quality(period, *request.model, request.measure);
    quality.setTolerance(entry->tolerance);
    quality.setLine(request.line);
    // A copy of the request goes into the job, and quality itself is used again below to write the
    // file. The plant is read without a rollup.
    const auto result = await<QualityResult>(QualityData(quality, m_pPlant ? nullptr : rollup()));
    if (!result)
        return written(false, request);
    const QualityAnalysis analysis(*result, entry->tolerance, entry->baseline);
    const bool pdf = request.format == ExportRequest::Format::Pdf;
    return written(pdf ? QualityReportPage::writePdf(request.out, quality, analysis)
                       : SubgroupCsv::write(request.out, quality, analysis),
                   request);
}

template <typename Value, typename Work>
std::optional<Value> HeadlessExport::await(Work work)
{
    // The callbacks and the connection refer to the locals value and loop, so this must not return
    // before the job has ended, which loop.exec() sees to. An empty result means that no answer
    // came.
    std::optional<Value> value;
    // Each call wipes the reason of the one before, so a caller has to use m_strFailure before it
    // awaits again.
    m_strFailure.clear();
    QEventLoop loop;
    Job *job = m_pThread->run(
        JobSpec{tr("命令行导出"), QString(), false, 0}, std::move(work),
        [&value](const Value &answer) { value = answer; },
        [this](const QString &reason) { m_strFailure = reason; });
    QObject::connect(job, &Job::ended, &loop, &QEventLoop::quit);
    loop.exec();
    return value;
}

// Hands exitCode back unchanged, so that a caller can tell the reason and return in one statement.
int HeadlessExport::tell(const QString &reason, int exitCode)
{
    std::fputs(qPrintable(reason + QLatin1Char('\n')), stderr);
    std::fflush(stderr);
    return exitCode;
}
