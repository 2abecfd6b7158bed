#pragma once

#include "db/boundstatement.h"

#include <QString>
#include <QVector>

struct sqlite3;
struct sqlite3_stmt;

// The limit a benchmark's figure stands beside: the same statements run in
// this process through the SQLite C API, on a connection of its own that
// keeps its schema and its page cache from one run to the next, as the
// viewer's connections do. Each row's columns are read as the viewer reads
// them (texts as text, pictures as blobs), so a figure holds what the rows
// cost and nothing of a process start or a file open.
class SqliteReference
{
public:
    // Opens `path` read-only; a statement waits up to a minute for a writer's
    // lock, with SQLite's own busy timeout.
    explicit SqliteReference(const QString &path);
    ~SqliteReference();

    SqliteReference(const SqliteReference &) = delete;
    SqliteReference &operator=(const SqliteReference &) = delete;

    bool isOpen() const { return m_db != nullptr; }
    // Milliseconds for one run of `statements`, each stepped to its last row;
    // -1 when one failed.
    double runMs(const QVector<BoundStatement> &statements);
    // The median of `runs` runs, after one that brings the file's pages into
    // the caches as the viewer's own first run does.
    double medianMs(const QVector<BoundStatement> &statements, int runs);
    // The rows the last run stepped through.
    qint64 rows() const { return m_rows; }
    // The pages the connection has read from the file since it was opened:
    // its page cache's misses.
    qint64 pagesRead() const;
    QString errorText() const { return m_errorText; }

private:
    sqlite3_stmt *prepared(const BoundStatement &statement);
    bool bind(sqlite3_stmt *statement, const QVariantList &values);
    bool stepThrough(sqlite3_stmt *statement);
    bool fail();

    sqlite3 *m_db = nullptr;
    qint64 m_rows = 0;
    QString m_errorText;
};
