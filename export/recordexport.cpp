#include "export/recordexport.h"

#include "export/csvwriter.h"
#include "export/exportoutcome.h"
#include "export/exportpath.h"
#include "export/exportquery.h"
#include "export/qsavecsvthread.h"
#include "jobs/jobrunner.h"

#include <QPointer>

#include <memory>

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
    // Connected before the thread starts, so that an export that fails at once
    // is not taken for done; the answers, queued, arrive once the job is known.
    const auto job = std::make_shared<QPointer<Job>>();
    connect(thread, &QSaveCSVThread::progress, this, [job](qint64 written, qint64 total) {
        if (*job)
            (*job)->setProgress(written, total, tr("已导出 %1 / %2 条").arg(written).arg(total));
    });
    connect(thread, &QSaveCSVThread::resultWritten, this, [job](bool written) {
        if (*job)
            (*job)->finish(ExportOutcome::of(written, **job));
    });
    *job = m_pJobs->startThread(thread, tr("数据导出"), tr("正在导出数据，请稍等"), true);
    connect(*job, &Job::ended, this, [this](Job::Outcome outcome) {
        ExportOutcome::tell(outcome, [this](QMessageBox::Icon icon, const QString &text) {
            emit promptRequested(icon, text);
        });
    });
}
