#pragma once

#include "db/recordselection.h"
#include "export/recordfileexport.h"

#include <QMessageBox>
#include <QObject>
#include <QString>

#include <optional>

class JobRunner;
class RecordDatabase;
class JobThread;

// The export of a page's records (production or log) into a CSV file or an
// Excel workbook of the operator's choice, run as a job on the export's own job thread, which
// shows its progress and can be cancelled. A file it replaces keeps its old
// content unless the whole new one is written.
class RecordExport : public QObject
{
    Q_OBJECT
public:
    using Kind = RecordFileExport::Kind;
    static constexpr Kind Production = RecordFileExport::Production;
    static constexpr Kind Log = RecordFileExport::Log;

    // The most production records a workbook with thumbnails takes: such a
    // workbook is held in memory until it is written.
    static constexpr qint64 ThumbnailLimit = 5000;

    RecordExport(RecordDatabase *db, JobRunner *jobs, QObject *parent);

    // Asks for the file (proposing `namePattern`) and exports the records of
    // `selection` under `heading`, over the plant those of `line` (all lines
    // where there is none); `expected` records are expected. Does nothing
    // when the operator cancels the file dialog. A production workbook may
    // hold the records' thumbnails, up to ThumbnailLimit records.
    void start(Kind kind, const QString &namePattern, const QString &heading,
               const RecordSelection &selection, const std::optional<QString> &line,
               qint64 expected);

signals:
    // How the export ended, for the operator; a cancelled export says nothing.
    void promptRequested(QMessageBox::Icon icon, const QString &text);

private:
    JobThread *m_pThread = nullptr;
};
