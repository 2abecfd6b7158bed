#include "export/recordexport.h"

#include "db/jobrunner.h"
#include "export/csvwriter.h"
#include "export/exportpath.h"
#include "export/exportquery.h"
#include "export/qsavecsvthread.h"

RecordExport::RecordExport(DataBaseSql *db, JobRunner *jobs, QObject *parent)
    : QObject(parent)
    , m_pDB(db)
    , m_pJobs(jobs)
{
}

void RecordExport::start(Kind kind, const QString &namePattern, const QString &heading,
                         const QVariantMap &condition, qint64 expected)
{
    const QString path = ExportPath::ask(namePattern);
    if (path.isEmpty())
        return;
    auto *thread = new QSaveCSVThread;
    thread->setCsvText(heading, CsvWriter::user());
    thread->setCsvJob(m_pDB, ExportQuery::fromCondition(condition), path, kind);
    thread->setExpectedCount(expected);
    Job *job = m_pJobs->startThread(thread, tr("数据导出"), tr("正在导出数据，请稍等"), true);
    connect(thread, &QSaveCSVThread::progress, job, [job](qint64 written, qint64 total) {
        job->setProgress(written, total, tr("已导出 %1 / %2 条").arg(written).arg(total));
    });
    // A file that is on disk completely counts as written, even when the
    // cancel came too late to stop it.
    connect(thread, &QSaveCSVThread::resultWritten, job, [job](bool written) {
        job->finish(written ? Job::Outcome::Done
                            : job->isCancelRequested() ? Job::Outcome::Cancelled
                                                       : Job::Outcome::Failed);
    });
    // A file that could not be written completely is reported, never announced as done.
    connect(job, &Job::ended, this, [this](Job::Outcome outcome) {
        if (outcome == Job::Outcome::Done)
            emit promptRequested(QMessageBox::Information, tr("数据导出完成"));
        else if (outcome == Job::Outcome::Failed)
            emit promptRequested(QMessageBox::Warning, tr("数据导出失败"));
    });
}
