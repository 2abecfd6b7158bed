#pragma once

#include <QMessageBox>
#include <QObject>
#include <QString>
#include <QVariantMap>

class DataBaseSql;
class JobRunner;

// The export of a page's records (production or log) into a CSV file of the
// operator's choice, run as a job that shows its progress and can be
// cancelled. A file it replaces keeps its old content unless the whole new
// one is written.
class RecordExport : public QObject
{
    Q_OBJECT
public:
    enum Kind { Production = 0, Log = 1 };

    RecordExport(DataBaseSql *db, JobRunner *jobs, QObject *parent);

    // Asks for the file (proposing `namePattern`) and exports the records of
    // `condition` under `heading`; `expected` records are expected. Does
    // nothing when the operator cancels the file dialog.
    void start(Kind kind, const QString &namePattern, const QString &heading,
               const QVariantMap &condition, qint64 expected);

signals:
    // How the export ended, for the operator; a cancelled export says nothing.
    void promptRequested(QMessageBox::Icon icon, const QString &text);

private:
    DataBaseSql *m_pDB = nullptr;
    JobRunner *m_pJobs = nullptr;
};
