#include "app/headlessexport.h"

#include "app/commandline.h"
#include "app/startupreader.h"
#include "browse/periodchoice.h"
#include "db/detectdatadb.h"
#include "db/modeldb.h"
#include "db/recordselection.h"
#include "export/countfile.h"
#include "export/csvwriter.h"
#include "export/recordfileexport.h"
#include "jobs/jobrunner.h"
#include "jobs/jobthread.h"
#include "settings/viewersettings.h"
#include "stats/countdata.h"
#include "stats/shiftreport.h"
#include "stats/shiftreportjob.h"
#include "stats/statisticsrollup.h"

#include <QDir>
#include <QEventLoop>

#include <cstdio>

namespace {

const QString SqliteDriver = QStringLiteral("QSQLITE");

void tell(const QString &text)
{
    std::fputs(qPrintable(text + QLatin1Char('\n')), stderr);
    std::fflush(stderr);
}

} // namespace

HeadlessExport::HeadlessExport(const ExportRequest &request)
    : m_request(request)
{
}

int HeadlessExport::run()
{
    const ViewerSettings settings;
    const QString model = modelProblem(settings);
    if (!model.isEmpty())
        return refuse(model);
    const DatabaseLocation &location = settings.database();
    // A headless run only reads: a database that is not there is never made.
    const bool readable = location.state() == DatabaseLocation::State::Ready
        || location.state() == DatabaseLocation::State::ReadOnly;
    DetectDataDB db(location.path(), SqliteDriver);
    if (!readable || !db.DataBaseSql::openDataBase()) {
        const QString why = location.problem();
        return fail(why.isEmpty() ? tr("无法读取数据库 %1").arg(QDir::toNativeSeparators(location.path()))
                                  : why);
    }
    JobRunner jobs(&db);
    JobThread thread(&db, &jobs, QStringLiteral("command line"));
    const auto startup = await<StartupReader::Result>(thread, StartupReader(&db, false));
    if (!startup || !startup->read)
        return fail(tr("无法读取数据库 %1：%2")
                        .arg(QDir::toNativeSeparators(location.path()),
                             startup ? startup->reason : QString()));
    return runWith(thread, startup->shifts, settings);
}

int HeadlessExport::runWith(JobThread &thread, const ShiftMap &shifts,
                            const ViewerSettings &settings)
{
    if (!m_request.shift.isEmpty() && !shifts.contains(m_request.shift))
        return refuse(tr("未知的班次：%1（班次表中有：%2）")
                          .arg(m_request.shift, shifts.keys().join(QStringLiteral("、"))));
    const ShiftInfo shift = shifts.value(m_request.shift);
    const Period period(m_request.from, m_request.to,
                        m_request.shift.isEmpty() ? ShiftHours()
                                                  : ShiftHours(shift.startTime, shift.endTime));
    const bool written = m_request.target == ExportRequest::Target::Production
            || m_request.target == ExportRequest::Target::Logs
        ? exportRecords(thread, period)
        : exportCounts(thread, period, settings);
    return written ? 0 : fail(tr("无法写入文件 %1").arg(QDir::toNativeSeparators(m_request.out)));
}

// A model is one of the model list, as the window's box offers them.
QString HeadlessExport::modelProblem(const ViewerSettings &settings) const
{
    if (!m_request.model)
        return QString();
    ModelDB models(settings.models().path(), SqliteDriver);
    if (!settings.models().mayOpen() || !models.openDataBase())
        return tr("无法读取型号列表 %1").arg(QDir::toNativeSeparators(settings.models().path()));
    if (!models.getModelList().contains(*m_request.model))
        return tr("未知的型号：%1").arg(*m_request.model);
    return QString();
}

bool HeadlessExport::exportRecords(JobThread &thread, const Period &period)
{
    const bool production = m_request.target == ExportRequest::Target::Production;
    const RecordSelection selection = production ? RecordSelection::production(period, m_request.model)
                                                 : RecordSelection::log(period, m_request.logClass);
    RecordFileExport file(production ? RecordFileExport::Production : RecordFileExport::Log,
                          selection, m_request.out,
                          m_request.format == ExportRequest::Format::Xlsx ? RecordWriter::Format::Xlsx
                                                                          : RecordWriter::Format::Csv);
    const QString shift = PeriodChoice::hoursCaption(m_request.shift, period.hours());
    file.setText(tr("起始时间:%1 到 结束时间:%2 %3的记录")
                     .arg(period.startText(), period.endText(),
                          shift.isEmpty() ? QString() : shift + QLatin1Char(' ')),
                 CsvWriter::user());
    return await<bool>(thread, file).value_or(false);
}

bool HeadlessExport::exportCounts(JobThread &thread, const Period &period,
                                  const ViewerSettings &settings)
{
    m_pRollup = std::make_shared<StatisticsRollup>(settings.rollupFile());
    const auto result = await<StatisticsResult>(
        thread, CountData(StatisticsRequest(period, m_request.shift), m_pRollup));
    if (!result)
        return false;
    if (m_request.target == ExportRequest::Target::Statistics)
        return CountFile(period, m_request.shift, result->perModel()).write(m_request.out);
    const ShiftReport report(period.start(), period.end(),
                             PeriodChoice::hoursCaption(m_request.shift, period.hours()),
                             result->counts());
    return await<bool>(thread, ShiftReportJob(report, m_request.out)).value_or(false);
}

template <typename Value, typename Work>
std::optional<Value> HeadlessExport::await(JobThread &thread, Work work)
{
    std::optional<Value> value;
    QEventLoop loop;
    Job *job = thread.run(
        JobSpec{tr("命令行导出"), QString(), false, 0}, std::move(work),
        [&value](const Value &answer) { value = answer; },
        [](const QString &reason) {
            if (!reason.isEmpty())
                tell(reason);
        });
    QObject::connect(job, &Job::ended, &loop, &QEventLoop::quit);
    loop.exec();
    return value;
}

int HeadlessExport::refuse(const QString &reason) const
{
    tell(reason);
    return CommandLine::Refused;
}

int HeadlessExport::fail(const QString &reason) const
{
    tell(reason);
    return CommandLine::Failed;
}
