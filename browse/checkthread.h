#pragma once

#include <QSqlQuery>
#include <QString>
#include <QThread>

class DataBaseSql;

// Runs one statement on a thread of its own and reports its result: the rows
// as a copy that the receiving thread may read, and in count mode the number
// in the first column.
class CheckThread : public QThread
{
    Q_OBJECT
public:
    using QThread::QThread;

    DataBaseSql *m_pDB = nullptr;
    QString m_strSql;
    bool m_bCount = false;

signals:
    void resultReady(QSqlQuery sql);
    void resultCount(int nCount);

protected:
    void run() override;
};
