#pragma once

#include "browse/countedrecords.h"
#include "db/recordselection.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>

class JobContext;
class RecordDatabase;

// Where a live page looks for new records and counts its result again: a
// line's own file (by its highest key) or the plant's database (by the keys
// shipped of each line), chosen by the database's kind. The works run as
// jobs on the page's thread.
class LiveSource
{
public:
    // What a live page follows: the table of its result's records, of one
    // plant line (none: of every line, or of a line's file), and the new
    // rows it is told of, those passing `notice`'s tests besides its period,
    // by their `noticeColumn`.
    struct Followed
    {
        RecordSelection result;
        std::optional<QString> line;
        std::optional<RecordSelection> notice;
        QString noticeColumn;
    };

    // What a look found.
    struct Look
    {
        // Where the next look starts from.
        QVariant mark;
        // The table holds rows it did not at the look before.
        bool added = false;
        // Of the rows to be told of among those: the newest one's text,
        // their number and the oldest one's time as stored.
        QString notice;
        int noticed = 0;
        QString firstTime;
    };

    using LookWork = std::function<Look(JobContext &context)>;
    using Count = std::function<CountedRecords(JobContext &context)>;

    virtual ~LiveSource() = default;

    // The source of the records in `db`.
    static std::unique_ptr<LiveSource> of(RecordDatabase &db);

    // The work of a look at `followed` since the look that gave `mark`; the
    // first look (an invalid mark) always finds rows added and tells none.
    // Called on the page's thread as the look starts.
    virtual LookWork look(const Followed &followed, const QVariant &mark) const = 0;
    // The work of a count of the records of `selection` of `line`, and the
    // selection it kept to.
    virtual Count count(const RecordSelection &selection,
                        const std::optional<QString> &line) const = 0;
};
