#pragma once

#include "db/resultrow.h"

#include <QByteArray>
#include <QSqlError>
#include <QVarLengthArray>
#include <QVariant>

#include <string_view>

class QSqlQuery;
struct sqlite3_stmt;
struct sqlite3_value;

// The rows of a statement that a forward-only QSqlQuery has run on an SQLite
// connection, read straight from SQLite's statement: no QVariant or QString
// is made for a value unless it is asked for, so a long read spends its time
// on the rows themselves.
//
// Qt's SQLite driver runs a statement up to its first row when it executes
// it; the rows are read from there on, on the query's own statement and on
// the thread that ran it, so the connection's busy and progress handlers
// (and with them a stop request) cut these reads short as any other. The
// query must not be moved on with next() while its rows are read here, and
// must outlive this object.
class StatementRows final : public ResultRow
{
public:
    // `query` as DataBaseSql::execSql() left it; a query that failed, or
    // that did not run on SQLite, has no rows and counts as failed.
    explicit StatementRows(const QSqlQuery &query);

    // Moves to the next row, the first at the first call; false after the
    // last row and when reading failed.
    bool next();
    // True when the statement could not be run or a row could not be read.
    bool failed() const { return m_error.isValid(); }
    // Why, as the driver would have told it; invalid while nothing failed.
    QSqlError error() const { return m_error; }

    // Of the current row:
    Kind kind(int column) const override;
    qint64 integer(int column) const override;
    double real(int column) const override;
    // The text in UTF-8, valid until the next call of next(): the stored
    // bytes, except in the first row, which the driver has read already:
    // there, bytes that are not UTF-8 come as SQLite decoded them.
    std::string_view text(int column) const override;
    QByteArray blob(int column) const override;
    QVariant value(int column) const override;

private:
    void takeRow();

    sqlite3_stmt *m_pStatement = nullptr;
    // The current row's values, read once for all its columns.
    QVarLengthArray<sqlite3_value *, 16> m_values;
    bool m_bFirstRowPending = false;
    bool m_bDone = true;
    QSqlError m_error;
};
