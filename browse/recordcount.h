#pragma once

#include <QString>
#include <QVariantMap>

class JobContext;

// The work of a job that counts the records of a query-condition map: in
// slices of its period, so that a long period never holds the station off.
// A count that cannot be read fails the job with the reason.
class RecordCount
{
public:
    // `countSql` is the map's count statement, which runs whole where the map
    // has no period (empty `condition`): its count is the first column of
    // its last row, 0 without rows.
    RecordCount(const QString &countSql, const QVariantMap &condition);

    // Runs on the job's thread.
    int operator()(JobContext &context) const;

private:
    QString m_strCountSql;
    QVariantMap m_condition;
};
