#pragma once

#include <QSqlQuery>
#include <QString>
#include <QThread>
#include <QVariantMap>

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
    // In count mode, the count's query-condition map: the records are then
    // counted in slices of its period instead of by `m_strSql`.
    QVariantMap m_CountCondition;

signals:
    void resultReady(QSqlQuery sql);
    void resultCount(int nCount);
    // In count mode, emitted first when the count could not be read; the
    // reason is for the operator. (Rows carry their own error.)
    void countFailed(const QString &reason);

protected:
    void run() override;
};
