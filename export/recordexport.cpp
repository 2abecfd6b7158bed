/*
 * Turns the operator's answers in the file dialog into a configured RecordFileExport and hands it
 * to the job thread. Every check that can refuse the export comes before the job is made, so a
 * refusal starts no job. The job's end comes back through Job::ended, and ExportOutcome words it
 * for promptRequested.
 */
#include "export/recordexport.h"

#include "db/recorddatabase.h"
#include "export/csvwriter.h"
#include "export/exportoutcome.h"
#include "export/exportpath.h"
#include "jobs/jobthread.h"

#include <memory>

RecordExport::RecordExport(RecordDatabase *db, JobRunner *jobs, QObject *parent)
    : QObject(parent)
    , m_pThread(new JobThread(db, jobs, QStringLiteral("export"), this))
{
}

void RecordExport::start(Kind kind, const QString &namePattern, const QString &heading,
                         const RecordSelection &selection,
                         const std::optional<QString> &line, qint64 expected)
{
    bool thumbnails = false;
    // Log records pass a null pointer for the thumbnail choice, so `thumbnails` stays false for
    // them.
    const QString path = ExportPath::ask(namePattern, ExportPath::Existing::Replace,
                                         ExportPath::Workbook::Offered,
                                         kind == Production ? &thumbnails : nullptr);
    if (path.isEmpty())
        return;
    // Only a workbook holds thumbnails.
    thumbnails = thumbnails && RecordWriter::formatOf(path) == RecordWriter::Format::Xlsx;
    // The limit is tested after the format, so a CSV file of any length passes. Exactly 5000
    // expected records are still accepted, 5001 are refused.
    if (thumbnails && expected > ThumbnailLimit) {
        emit promptRequested(QMessageBox::Warning,
                             tr("带缩略图的导出最多 %1 条记录，当前结果有 %2 条。请缩短时间段，或不带缩略图导出。")
                                 .arg(ThumbnailLimit)
                                 .arg(expected));
        return;
    }
    RecordFileExport file(kind, selection, path, RecordWriter::formatOf(path));
    file.setText(heading, CsvWriter::user());
    file.setLine(line);
    file.setThumbnails(thumbnails);
    file.setExpectedCount(expected);
    // The total grows with the records written: with 100 expected and 120 written, this shows 120
    // / 120.
    file.setProgress([](JobContext &context, qint64 done, qint64 total) {
        context.setProgress(done, total, tr("已导出 %1 / %2 条").arg(done).arg(total));
    });
    // A file that is on disk completely counts as written, even when the
    // cancel came too late to stop it. A failure's reason comes before the end.
    const auto reason = std::make_shared<QString>();
    // Both callbacks hold the same string through the shared pointer, since the job may end after
    // start() has returned.
    Job *job = m_pThread->run(JobSpec{tr("数据导出"), tr("正在导出数据，请稍等"), true, 0}, file,
                              [](bool) {}, [reason](const QString &why) { *reason = why; });
    connect(job, &Job::ended, this, [this, path, reason](Job::Outcome outcome) {
        ExportOutcome::tell(
            outcome, path,
            [this](QMessageBox::Icon icon, const QString &text) { emit promptRequested(icon, text); },
            *reason);
    });
}
