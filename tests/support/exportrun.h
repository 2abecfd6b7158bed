#pragma once

#include "export/qsavecsvthread.h"

#include <QVariantMap>

#include <atomic>

class DataBaseSql;

// An export of production records into a CSV file on a thread of its own,
// as the window runs it.
//
// Destroying it asks the thread to stop, aborts the statement it runs and
// waits for it, so a test that fails half-way never leaves it running.
class ExportRun
{
public:
    ExportRun(DataBaseSql *db, const QVariantMap &condition, const QString &path);
    ~ExportRun();

    ExportRun(const ExportRun &) = delete;
    ExportRun &operator=(const ExportRun &) = delete;

    // Runs the export to its end: its time in milliseconds, or -1 when it
    // failed or did not end within `timeoutMs`.
    qint64 run(unsigned long timeoutMs = 300000);

private:
    DataBaseSql *m_db;
    QSaveCSVThread m_thread;
    std::atomic_bool m_written{false};
};
