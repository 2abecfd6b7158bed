#pragma once

#include <QObject>
#include <QSqlQuery>
#include <QVariantMap>

class DataBaseSql;

// Production query worker: counts the records of a query and fetches its
// first page. Lives in the window's `m_WorkThreadCheckHistory`.
class CheckData : public QObject
{
    Q_OBJECT
public:
    explicit CheckData(QObject *parent = nullptr);

    DataBaseSql *m_pDB = nullptr;

signals:
    void resultReady(QVariantMap Mapstr, QSqlQuery sql);
    void sgShowMsg(QString str);
    void sgShowProgress(QVariantMap m_Map);

public slots:
    void doWork(QVariantMap m_map);
};
