#include "app/duereports.h"

#include "app/commandline.h"
#include "app/headlessexport.h"
#include "db/timetext.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QSettings>

#include <algorithm>
#include <cstdio>

namespace {

const QString StateFileName = QStringLiteral("rimscan-reports.ini");
// Not the state file's name with ".lock": QSettings locks that one as it writes.
const QString LockFileName = QStringLiteral("rimscan-reports.lock");
const QString WrittenGroup = QStringLiteral("written");
// A run that writes a week of reports takes a while: a second one waits.
constexpr int LockWaitMs = 10 * 60 * 1000;

void say(const QString &text)
{
    std::fputs(qPrintable(text + QLatin1Char('\n')), stdout);
    std::fflush(stdout);
}

} // namespace

int DueReports::run()
{
    HeadlessExport session;
    const QString folder = session.settings().reportFolder();
    if (folder.isEmpty())
        return HeadlessExport::tell(tr("设置文件 %1 中没有 reportFolder=")
                                        .arg(QDir::toNativeSeparators(session.settings().fileName())),
                                    CommandLine::Refused);
    const QDir stateFolder = QFileInfo(session.settings().rollupFile()).absoluteDir();
    const QString statePath = stateFolder.filePath(StateFileName);
    QLockFile lock(stateFolder.filePath(LockFileName));
    // Stale only when its writer is gone, however long a run takes.
    lock.setStaleLockTime(0);
    if (!lock.tryLock(LockWaitMs))
        return HeadlessExport::tell(tr("另一个报告任务仍在运行（%1）").arg(stateFolder.filePath(LockFileName)),
                                    CommandLine::Failed);
    const QString problem = folderProblem(folder);
    if (!problem.isEmpty())
        return HeadlessExport::tell(problem, CommandLine::Failed);
    const int opened = session.open();
    if (opened != 0)
        return opened;
    QSettings state(statePath, QSettings::IniFormat);
    state.setIniCodec("UTF-8");
    return writeDue(session, state, folder);
}

QDateTime DueReports::now()
{
    const QByteArray fixed = qgetenv(ClockVariable);
    if (fixed.isEmpty())
        return QDateTime::currentDateTime();
    return QDateTime::fromString(QString::fromLatin1(fixed), TimeText::format());
}

QString DueReports::folderProblem(const QString &folder)
{
    const QFileInfo info(folder);
    const QString path = QDir::toNativeSeparators(folder);
    if (!info.exists())
        return tr("报告文件夹 %1 不存在").arg(path);
    if (!info.isDir())
        return tr("报告文件夹 %1 不是文件夹").arg(path);
    if (!info.isWritable())
        return tr("报告文件夹 %1 不能写入").arg(path);
    return QString();
}

// Each report written is kept in the state at once, so a later failure
// leaves it written. The state keeps the reports of the week before the
// newest one written and never looks further back, whatever the clock says:
// one set back finds its week's reports in the state.
int DueReports::writeDue(HeadlessExport &session, QSettings &state, const QString &folder) const
{
    state.beginGroup(WrittenGroup);
    QDateTime newest;
    for (const QString &stem : state.childKeys())
        newest = qMax(newest, QDateTime::fromString(state.value(stem).toString(), TimeText::format()));
    const QDateTime kept = newest.addDays(-DaysBack);
    for (const QString &stem : state.childKeys()) {
        if (QDateTime::fromString(state.value(stem).toString(), TimeText::format()) < kept)
            state.remove(stem);
    }
    const QDateTime until = now();
    const QDateTime from = newest.isValid() ? qMax(until.addDays(-DaysBack), kept)
                                            : until.addDays(-DaysBack);
    // A report that fails is told and left for the next run; the others are
    // still written.
    int exitCode = 0;
    for (const Span &span : spansEnded(session.shifts(), from, until)) {
        const QString stem = fileStem(span);
        if (state.contains(stem))
            continue;
        const int written = writeSpan(session, span, folder);
        if (written != 0) {
            exitCode = written;
            continue;
        }
        state.setValue(stem, TimeText::of(span.end));
        state.sync();
        if (state.status() != QSettings::NoError)
            return HeadlessExport::tell(tr("无法写入状态文件 %1").arg(state.fileName()),
                                        CommandLine::Failed);
    }
    return exitCode;
}

int DueReports::writeSpan(HeadlessExport &session, const Span &span, const QString &folder) const
{
    ExportRequest request;
    request.from = span.start;
    request.to = span.end;
    request.shift = span.shift;
    const QString stem = QDir(folder).filePath(fileStem(span));
    for (const auto &[target, format, suffix] :
         {std::make_tuple(ExportRequest::Target::Report, ExportRequest::Format::Pdf, ".pdf"),
          std::make_tuple(ExportRequest::Target::Statistics, ExportRequest::Format::Xlsx, ".xlsx")}) {
        request.target = target;
        request.format = format;
        request.out = stem + QLatin1String(suffix);
        const int written = session.write(request);
        if (written != 0)
            return written;
        say(tr("已写入 %1").arg(QDir::toNativeSeparators(request.out)));
    }
    return 0;
}

QVector<DueReports::Span> DueReports::spansEnded(const ShiftMap &shifts, const QDateTime &after,
                                                 const QDateTime &now)
{
    QVector<Span> spans;
    for (QDate day = after.date(); day <= now.date(); day = day.addDays(1)) {
        for (const ShiftInfo &shift : shifts) {
            if (!shift.startTime.isValid() || !shift.endTime.isValid())
                continue;
            const QDateTime end(day, shift.endTime);
            const int daysBefore = shift.startTime < shift.endTime ? 0 : 1;
            if (end > after && end <= now)
                spans.append({shift.name, QDateTime(day.addDays(-daysBefore), shift.startTime), end});
        }
    }
    std::sort(spans.begin(), spans.end(), [](const Span &a, const Span &b) {
        return a.end != b.end ? a.end < b.end : a.shift < b.shift;
    });
    return spans;
}

// A shift's name comes from the database: it never reaches another folder.
QString DueReports::fileStem(const Span &span)
{
    QString name = span.shift;
    for (QChar &c : name) {
        if (!c.isLetterOrNumber() && c != QLatin1Char('-') && c != QLatin1Char('_'))
            c = QLatin1Char('_');
    }
    return span.start.date().toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char('_') + name;
}
