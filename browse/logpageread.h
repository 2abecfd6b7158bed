#pragma once

#include "browse/logrows.h"
#include "browse/resultpages.h"

class DataBaseSql;
class JobContext;
class QSqlError;

// The work of a job that reads one page of a log result. Every page is read
// walking the time index from an edge (ResultPages::walk()) in time slices,
// each a statement of its own that holds the read lock a few tens of
// milliseconds, until the page is full: a search that matches few messages
// never scans a long period in one statement, and the station writes
// between the slices. The rows in front of a page far from the edge are
// passed by counting them slice by slice.
class LogPageRead
{
public:
    LogPageRead(const ResultPages &pages, int offset, int size);

    // Runs on the job's thread; a page that cannot be read fails the job
    // with the reason, a stopped one fails it without.
    LogRows operator()(JobContext &context) const;

private:
    bool readWalk(DataBaseSql &db, const ResultPages::Walk &walk, LogRows &page,
                  QSqlError &error) const;
    bool readSlice(DataBaseSql &db, const ResultPages::Walk &walk, const RecordKey &edge,
                   const QString &bound, int &skip, LogRows &page, QSqlError &error) const;
    static bool read(DataBaseSql &db, const BoundStatement &statement, LogRows &page,
                     QSqlError &error);

    ResultPages m_pages;
    int m_offset;
    int m_size;
};
