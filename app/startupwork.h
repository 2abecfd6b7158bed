#pragma once

#include "app/startupplantreader.h"
#include "db/shiftinfo.h"

#include <QObject>
#include <QString>
#include <QTimer>

class DetectDataDB;
class JobThread;

// The start-up reading of the database, off the GUI thread. Of a line's
// file: a job on the window's job thread lists the tables, creates the
// missing ones and reads the shift list; while another program holds the
// file locked the job is tried again every few seconds, and the window is
// told once when the shifts could be read after all. Of the plant: a job
// reads every line's shifts and the plant's models (StartupPlantReader).
class StartupWork : public QObject
{
    Q_OBJECT
public:
    // After a reading that met a lock, the next one starts this much later.
    static constexpr int RetryMs = 3000;

    // The readings run on `thread`, which outlives this object; `db` is the
    // line's file, null for the plant that the thread's database is.
    StartupWork(DetectDataDB *db, JobThread *thread, bool mayCreateTables, QObject *parent);

    void start();
    // True once the shift list has been read and its job has ended.
    bool isDone() const { return m_bDone; }

signals:
    void shiftsRead(const ShiftMap &shifts);
    void plantRead(const StartupPlantReader::Result &plant);
    // A note for the status bar.
    void note(const QString &text);

private:
    void startPlant();
    void takeShifts(const ShiftMap &shifts);
    void takeFailure(const QString &reason, bool locked);

    DetectDataDB *m_pDB = nullptr;
    JobThread *m_pThread = nullptr;
    bool m_bMayCreateTables = false;
    bool m_bRead = false;
    bool m_bDone = false;
    bool m_bMetLock = false;
    QTimer m_retry;
};
