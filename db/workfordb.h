#pragma once

#include <QObject>
#include <QString>

class DataBaseSql;

// Retention clean-up worker: deletes old production records and trims the
// alarm and running-state logs. Lives in the window's `m_Workthread`.
class WorkForDB : public QObject
{
    Q_OBJECT
public:
    explicit WorkForDB(QObject *parent = nullptr);

    DataBaseSql *m_pDB = nullptr;

public slots:
    void doWork(QString strTime, int ncount);

signals:
    void resultReady(QString str);
};
