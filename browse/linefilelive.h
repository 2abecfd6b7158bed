#pragma once

#include "browse/livesource.h"
#include "db/boundstatement.h"

class DataBaseSql;

// Following a line's own file: a look is one statement, the highest key of
// the table, which the primary key's index answers at once, and, where new
// rows are told of, the newest of them since the last look, their number and
// the oldest one's time, read along the same index from the last key on.
class LineFileLive : public LiveSource
{
public:
    explicit LineFileLive(const DataBaseSql &file);

    LookWork look(const Followed &followed, const QVariant &mark) const override;
    Count count(const RecordSelection &selection,
                const std::optional<QString> &line) const override;

private:
    static BoundStatement lookStatement(const Followed &followed, const QVariant &mark);
    static Look read(JobContext &context, const BoundStatement &statement, const QVariant &mark);

    const DataBaseSql &m_file;
};
