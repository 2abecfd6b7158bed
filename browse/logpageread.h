#pragma once

#include "browse/logrows.h"
#include "browse/resultpages.h"

class BoundStatement;
class DataBaseSql;
class JobContext;
class QSqlError;

// The work of a job that reads one page of a log result. The first page and
// the step to the page after the one shown walk the time index down from
// their edge in time slices, each a statement of its own that holds the
// read lock a few tens of milliseconds, until the page is full: a search
// that matches few messages never scans a long period in one statement, and
// the station writes between the slices. Any other page is one statement.
class LogPageRead
{
public:
    LogPageRead(const ResultPages &pages, int offset, int size);

    // Runs on the job's thread; a page that cannot be read fails the job
    // with the reason, a stopped one fails it without.
    LogRows operator()(JobContext &context) const;

private:
    bool readBelow(DataBaseSql &db, RecordKey edge, LogRows &page, QSqlError &error) const;
    static bool read(DataBaseSql &db, const BoundStatement &statement, LogRows &page,
                     QSqlError &error);

    ResultPages m_pages;
    int m_offset;
    int m_size;
};
