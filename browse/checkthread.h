#pragma once

#include <QSqlQuery>
#include <QString>
#include <QThread>
#include <QVariantMap>

#include <atomic>
#include <functional>

class DataBaseSql;

// Runs one statement on a thread of its own and reports its result: the rows
// as a copy that the receiving thread may read, and in count mode the number
// in the first column. With a decoder, the rows are also turned into what
// their receiver shows on this thread, so that no decoding falls on the
// receiving thread.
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
    // Outside count mode, what to make of the rows of a statement that did
    // not fail; its answer comes with decoded(), before resultReady().
    std::function<QVariant(QSqlQuery &rows)> m_Decode;

    // Whether the thread was asked to stop (a cancel, the window closing)
    // before its answer: the statement's error, if any, is then no failure
    // to tell. Valid from the first signal of its answer on.
    bool wasStopped() const { return m_bStopped; }

signals:
    void decoded(const QVariant &value);
    void resultReady(QSqlQuery sql);
    void resultCount(int nCount);
    // In count mode, emitted first when the count could not be read; the
    // reason is for the operator. (Rows carry their own error.)
    void countFailed(const QString &reason);

protected:
    void run() override;

private:
    std::atomic_bool m_bStopped{false};
};
