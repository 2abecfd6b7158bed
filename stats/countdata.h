#pragma once

#include <QMap>
#include <QObject>
#include <QString>
#include <QVariantMap>

class DataBaseSql;

// Statistics worker: counts a period's production records in total and per
// model. Lives in the window's `m_WorkThreadCount`.
class CountData : public QObject
{
    Q_OBJECT
public:
    explicit CountData(QObject *parent = nullptr);

    DataBaseSql *m_pDB = nullptr;

signals:
    // The receiver owns the map behind `p` and deletes it.
    void resultReady(QString result, const QMap<QString, int> *p);
    void sgShowMsg(QString str);
    void sgShowProgress(QVariantMap m_map);

public slots:
    void doWork(QVariantMap m_Map);
};
