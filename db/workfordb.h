#pragma once

#include <QCoreApplication>
#include <QString>

class DataBaseSql;

// One retention clean-up pass: deletes old production records and trims the
// alarm and running-state logs. The window runs it as a job on the
// clean-up's job thread.
class WorkForDB
{
    Q_DECLARE_TR_FUNCTIONS(WorkForDB)
public:
    // Production records before `strTime` ("yyyy-MM-dd hh:mm:ss" or a leading
    // part of it) are deleted, and the alarm (1) and running-state (4) logs
    // are cut to their newest `ncount` records. An empty `strTime` keeps
    // every production record and a negative `ncount` every log record, so a
    // pass touches only what it is given. Usage records are never touched.
    WorkForDB(const QString &strTime, int ncount);

    // Runs the pass through `db` on the calling thread. The text is empty
    // when the pass finished, else it says that it did not.
    QString doWork(DataBaseSql &db) const;

private:
    QString m_strTime;
    int m_nCount = -1;
};
