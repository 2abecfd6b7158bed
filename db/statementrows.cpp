/*
 * Takes over the SQLite statement inside an executed Qt query and steps it directly. The
 * constructor finds the statement and whether a first row is ready; next() hands out that row,
 * then steps for further ones, and the accessors read the current row's value pointers, converting
 * on request. They need a preceding next() that returned true.
 */
#include "db/statementrows.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlResult>

#include <sqlite3.h>

namespace {

sqlite3_stmt *statementOf(const QSqlQuery &query)
{
    if (!query.isActive() || query.lastError().isValid() || !query.result())
        return nullptr;
    const QVariant handle = query.result()->handle();
    // The handle is an untyped variant, so the name of its type is checked before the cast;
    // another driver's handle gives null here and ends as a failed read.
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3_stmt*") != 0)
        return nullptr;
    return *static_cast<sqlite3_stmt *const *>(handle.constData());
}

} // namespace

StatementRows::StatementRows(const QSqlQuery &query)
    : m_pStatement(statementOf(query))
{
    if (!m_pStatement) {
        // The query's own error is kept where it has one; otherwise one is made up, so that
        // failed() holds for a query without a usable statement.
        m_error = query.lastError().isValid()
            ? query.lastError()
            : QSqlError(QStringLiteral("Not an SQLite statement"), QString(),
                        QSqlError::StatementError);
        return;
    }
    // The driver has stepped to the first row; without one it has reset the
    // statement, which then has no row ready.
    m_bFirstRowPending = sqlite3_data_count(m_pStatement) > 0;
    // A reset statement must not be stepped: sqlite3_step() would run it again from its start.
    m_bDone = !m_bFirstRowPending;
    m_values.resize(sqlite3_column_count(m_pStatement));
}

bool StatementRows::next()
{
    // The row the driver stepped to is taken without a step, which would skip it.
    if (m_bFirstRowPending) {
        m_bFirstRowPending = false;
        takeRow();
        return true;
    }
    if (m_bDone)
        return false;
    const int status = sqlite3_step(m_pStatement);
    if (status == SQLITE_ROW) {
        takeRow();
        return true;
    }
    // Set for the end and for an error alike, so later calls return false without stepping again
    // and the first error stays.
    m_bDone = true;
    if (status != SQLITE_DONE) {
        sqlite3 *connection = sqlite3_db_handle(m_pStatement);
        m_error = QSqlError(QStringLiteral("Unable to fetch row"),
                            QString::fromUtf8(sqlite3_errmsg(connection)),
                            QSqlError::ConnectionError, QString::number(status));
    }
    return false;
}

// The values are read on the connection's own thread, as the rows are: the
// per-value calls need not take the connection's mutex, which every
// sqlite3_column_*() call does.
void StatementRows::takeRow()
{
    // The pointers belong to the statement and hold only until its next step, so they are fetched
    // anew for each row.
    for (int column = 0; column < m_values.size(); ++column)
        m_values[column] = sqlite3_column_value(m_pStatement, column);
}

StatementRows::Kind StatementRows::kind(int column) const
{
    switch (sqlite3_value_type(m_values.at(column))) {
    case SQLITE_INTEGER:
        return Kind::Integer;
    case SQLITE_FLOAT:
        return Kind::Real;
    case SQLITE_BLOB:
        return Kind::Blob;
    case SQLITE_NULL:
        return Kind::Null;
    default:
        return Kind::Text;
    }
}

qint64 StatementRows::integer(int column) const
{
    return sqlite3_value_int64(m_values.at(column));
}

double StatementRows::real(int column) const
{
    return sqlite3_value_double(m_values.at(column));
}

std::string_view StatementRows::text(int column) const
{
    sqlite3_value *value = m_values.at(column);
    // The text is asked for before its length, as the conversion to UTF-8 can change the byte
    // count.
    const auto *bytes = reinterpret_cast<const char *>(sqlite3_value_text(value));
    return std::string_view(bytes, size_t(sqlite3_value_bytes(value)));
}

QByteArray StatementRows::blob(int column) const
{
    sqlite3_value *value = m_values.at(column);
    const auto *bytes = static_cast<const char *>(sqlite3_value_blob(value));
    return QByteArray(bytes, sqlite3_value_bytes(value));
}

// The same conversions as Qt's SQLite driver at the default precision policy.
QVariant StatementRows::value(int column) const
{
    switch (kind(column)) {
    case Kind::Integer:
        return integer(column);
    case Kind::Real:
        return real(column);
    case Kind::Blob:
        return blob(column);
    case Kind::Null:
        return QVariant(QVariant::String);
    case Kind::Text:
        break;
    }
    sqlite3_value *value = m_values.at(column);
    const auto *utf16 = static_cast<const QChar *>(sqlite3_value_text16(value));
    // The length comes in bytes, two to a QChar: "abc" gives 6, so 3 characters.
    return QString(utf16, sqlite3_value_bytes16(value) / int(sizeof(QChar)));
}
