#include "browse/linefilelogs.h"

#include "browse/linefilelogpages.h"
#include "browse/recordcount.h"

// A line's file holds one line: there is no line to choose.
LogSource::Count LineFileLogs::count(const RecordSelection &selection,
                                     const std::optional<QString> &) const
{
    return RecordCount::counted(selection);
}

std::unique_ptr<LogPages> LineFileLogs::pages(const RecordSelection &selection,
                                              const std::optional<QString> &) const
{
    return std::make_unique<LineFileLogPages>(selection);
}
