#pragma once

#include <QObject>
#include <QSqlQuery>
#include <QVariantMap>

#include <atomic>

class DataBaseSql;

// Production query worker: counts the records of a query and fetches its
// first page. Lives in the window's `m_WorkThreadCheckHistory`.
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
