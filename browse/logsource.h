#pragma once

#include "browse/countedrecords.h"
#include "browse/logpages.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

class JobContext;
class RecordDatabase;

// Where the log page reads its records: a line's own file or the plant's
// database over every line. The page asks its source for the work of a
// count and the pages of a result, whatever database it was given.
class LogSource
{
public:
    using Count = std::function<CountedRecords(JobContext &context)>;

    virtual ~LogSource() = default;

    // The source of the records in `db`.
    static std::unique_ptr<LogSource> of(const RecordDatabase &db);

    // The work of a job that counts the records `selection` selects of
    // `line` (none for all lines), and the selection it kept to.
    virtual Count count(const RecordSelection &selection,
                        const std::optional<QString> &line) const = 0;
    // The pages of that result, newest first.
    virtual std::unique_ptr<LogPages> pages(const RecordSelection &selection,
                                            const std::optional<QString> &line) const = 0;
    // Whether the records come from several lines, which the page lets the
    // operator choose from.
    virtual bool hasLines() const = 0;
};
