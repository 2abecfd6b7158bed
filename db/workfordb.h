#pragma once

#include <QObject>
#include <QString>

class DetectDataDB;

// Retention clean-up worker: deletes old production records and trims the
// alarm and running-state logs. Lives in the window's `m_Workthread`.
class WorkForDB : public QObject
{
    Q_OBJECT
public:
    explicit WorkForDB(QObject *parent = nullptr);

    DetectDataDB *m_pDB = nullptr;

public slots:
    // One pass: production records before `strTime` ("yyyy-MM-dd hh:mm:ss" or
    // a leading part of it) are deleted, and the alarm (1) and running-state
    // (4) logs are cut to their newest `ncount` records. An empty `strTime`
    // keeps every production record and a negative `ncount` every log record,
    // so a pass touches only what it is given. Usage records are never touched.
    void doWork(QString strTime, int ncount);

signals:
    // Emitted at the end of every pass; the text is empty when the pass
    // finished, else it says that it did not.
    void resultReady(QString str);
};
