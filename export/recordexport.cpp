#include "export/recordexport.h"

#include "db/jobrunner.h"
#include "export/csvwriter.h"
#include "export/exportoutcome.h"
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
    connect(thread, &QSaveCSVThread::resultWritten, job,
            [job](bool written) { job->finish(ExportOutcome::of(written, *job)); });
    connect(job, &Job::ended, this, [this](Job::Outcome outcome) {
        ExportOutcome::tell(outcome, [this](QMessageBox::Icon icon, const QString &text) {
            emit promptRequested(icon, text);
        });
    });
}
