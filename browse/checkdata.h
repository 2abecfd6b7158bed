#pragma once

#include <QObject>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariantMap>

#include <atomic>

class DataBaseSql;

// Production query worker: counts the records of a query and fetches its
// first page. Lives in the window's `m_WorkThreadCheckHistory`.
//
// A request holds "SqlCount" (the count statement), "SqlCheck" (the first
// page's statement) and "limit"; with "CountCondition", the count's
// query-condition map, the records are counted in slices of the period.
// The result map holds "error", a line for the operator, when the count or
// the page could not be read, and under ProductionRows::ResultKey the page's
// rows decoded on the worker's thread; the rows of the signal are the same
// page as read.
class CheckData : public QObject
{
    Q_OBJECT
public:
    explicit CheckData(QObject *parent = nullptr);

    DataBaseSql *m_pDB = nullptr;

    // Asks the job under way to stop at once (any thread); its answer still
    // comes. Cleared by resetStop() before the next job is sent.
    void cancel();
    void resetStop();

signals:
    void resultReady(QVariantMap Mapstr, QSqlQuery sql);
    void sgShowMsg(QString str);
    void sgShowProgress(QVariantMap m_Map);

private:

    std::atomic_bool m_bStop{false};

public slots:
    void doWork(QVariantMap m_map);
};
