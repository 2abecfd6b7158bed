/*
 * Feeds an encoded stream to PostgreSQL through libpq calls on the connection that Qt's driver
 * owns. copy() builds the statement to match the stream's format, and send() starts it, passes the
 * bytes on and reads the outcome. The handle is borrowed and must be left idle for the driver's
 * next statement.
 */
#include "ship/plantcopy.h"

#include "ship/shiplog.h"

#include <QElapsedTimer>
#include <QSqlDriver>

#include <libpq-fe.h>

namespace {

// What goes to the server in one call.
constexpr int SendBytes = 1 << 20;

PGconn *connectionOf(const QSqlDatabase &db)
{
    // The variant holds a pointer to the driver's PGconn*, so the type name is checked before the
    // cast; another driver's handle gives null.
    const QVariant handle = db.driver()->handle();
    return handle.isValid() && qstrcmp(handle.typeName(), "PGconn*") == 0
        ? *static_cast<PGconn *const *>(handle.constData())
        : nullptr;
}

QString serverError(PGconn *connection)
{
    return QString::fromUtf8(PQerrorMessage(connection)).trimmed();
}

} // namespace

PlantCopy::PlantCopy(const QSqlDatabase &plant)
    : m_plant(plant)
{
}

bool PlantCopy::copy(const QString &table, const QString &columns, const CopyStream &rows)
{
    if (rows.isEmpty())
        return true;
    QElapsedTimer clock;
    clock.start();
    const QString statement = QStringLiteral("COPY %1 (line, generation, %2) FROM STDIN%3")
                                  .arg(table, columns,
                                       rows.isBinary() ? QStringLiteral(" (FORMAT binary)") : QString());
    const bool sent = send(statement, rows.bytes());
    qCDebug(shipLog) << table << "took" << rows.bytes().size() << (rows.isBinary() ? "binary" : "text")
                     << "bytes in" << clock.elapsed() << "ms";
    return sent;
}

bool PlantCopy::send(const QString &statement, const QByteArray &data)
{
    PGconn *connection = connectionOf(m_plant);
    if (!connection) {
        m_error = QStringLiteral("the plant connection is not a PostgreSQL one");
        return false;
    }
    // The driver has read every result of its own statements by now.
    while (PGresult *left = PQgetResult(connection))
        PQclear(left);
    PGresult *started = PQexec(connection, statement.toUtf8().constData());
    const bool copying = PQresultStatus(started) == PGRES_COPY_IN;
    PQclear(started);
    if (!copying) {
        m_error = serverError(connection);
        return false;
    }
    bool sent = true;
    // 2,621,440 bytes go as two slices of 1,048,576 and one of 524,288. A slice that is not
    // accepted ends the loop.
    for (int at = 0; sent && at < data.size(); at += SendBytes)
        sent = PQputCopyData(connection, data.constData() + at, std::min(SendBytes, data.size() - at)) == 1;
    // The COPY is ended even after a failed slice, with a message that makes the server abandon
    // it; `&& sent` keeps that earlier failure.
    sent = PQputCopyEnd(connection, sent ? nullptr : "the shipper stopped sending") == 1 && sent;
    bool done = sent;
    // The server's verdict on the rows arrives here. Reading on until null also frees the
    // connection for its next command.
    while (PGresult *result = PQgetResult(connection)) {
        if (PQresultStatus(result) != PGRES_COMMAND_OK) {
            done = false;
            // SQLSTATE class 22: a data exception.
            const char *state = PQresultErrorField(result, PG_DIAG_SQLSTATE);
            // A number out of range, 22003, counts as refused rows; a unique violation, 23505,
            // does not. Without a server state the answer is false.
            m_refusedRows = state && qstrncmp(state, "22", 2) == 0;
        }
        PQclear(result);
    }
    if (!done)
        m_error = serverError(connection);
    return done;
}
