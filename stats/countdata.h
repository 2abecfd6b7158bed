#pragma once

#include <QMap>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <atomic>

class DataBaseSql;

// Statistics worker: counts a period's production records in total and per
// model. Lives in the window's `m_WorkThreadCount`.
class CountData : public QObject
{
    Q_OBJECT
public:
    explicit CountData(QObject *parent = nullptr);

    DataBaseSql *m_pDB = nullptr;

    // Asks the job under way to stop at once (any thread); its answer still
    // comes. Cleared by resetStop() before the next job is sent.
    void cancel();
    void resetStop();

signals:
    // The receiver owns the map behind `p` and deletes it.
    void resultReady(QString result, const QMap<QString, int> *p);
    void sgShowMsg(QString str);
    void sgShowProgress(QVariantMap m_map);

private:
    // Counts the records of `modelSql` per model into `counts`; the total as text.
    QString countPerModel(const QString &modelSql, int total, QVariantMap &progress,
                          QMap<QString, int> &counts);

    std::atomic_bool m_bStop{false};

public slots:
    void doWork(QVariantMap m_Map);
};
