#pragma once

#include "browse/countedrecords.h"
#include "db/recordselection.h"

#include <QCoreApplication>
#include <QString>

#include <functional>
#include <optional>

class JobContext;

// The work of a job that counts the records of a selection: in slices of its
// period, so that a long period never holds the station off, telling the
// job how far into the period it has counted. A count that cannot be read
// fails the job with the reason.
class RecordCount
{
    Q_DECLARE_TR_FUNCTIONS(RecordCount)

public:
    explicit RecordCount(const RecordSelection &selection);
    // A count read by one statement: the first column of its last row, 0
    // without rows.
    explicit RecordCount(const QString &countSql);

    // Runs on the job's thread.
    int operator()(JobContext &context) const;

    // The work that counts `selection`'s records and tells them with it, as
    // a count over the plant tells the keys it kept to.
    static std::function<CountedRecords(JobContext &context)> counted(
        const RecordSelection &selection);

private:
    QString reachedText(qint64 done) const;

    std::optional<RecordSelection> m_selection;
    QString m_strCountSql;
};
