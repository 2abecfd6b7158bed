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

QByteArray PlantCopy::encode(const QString &line, int generation, const QVector<QVariantList> &rows,
                             int bytesColumn)
{
    QByteArray prefix;
    appendEscaped(prefix, line.toUtf8());
    prefix += '\t' + QByteArray::number(generation);
    QByteArray data;
    data.reserve(rows.size() * 64);
    for (const QVariantList &row : rows) {
        data += prefix;
        for (int column = 0; column < row.size(); ++column) {
            data += '\t';
            appendField(data, row.at(column), column == bytesColumn);
        }
        data += '\n';
    }
    return data;
}

bool PlantCopy::copy(const QString &table, const QString &columns, const QByteArray &data)
{
    if (data.isEmpty())
        return true;
    QElapsedTimer clock;
    clock.start();
    const bool sent = send(QStringLiteral("COPY %1 (line, generation, %2) FROM STDIN").arg(table, columns), data);
    qCDebug(shipLog) << table << "took" << data.size() << "bytes in" << clock.elapsed() << "ms";
    return sent;
}

void PlantCopy::appendField(QByteArray &data, const QVariant &value, bool bytes)
{
    if (value.isNull())
        data += "\\N";
    else if (bytes)
        data += "\\\\x" + value.toByteArray().toHex(); // bytea's hex form, its backslash escaped
    else
        appendEscaped(data, value.toString().toUtf8());
}

void PlantCopy::appendEscaped(QByteArray &data, const QByteArray &text)
{
    for (const char c : text) {
        switch (c) {
        case '\\': data += "\\\\"; break;
        case '\t': data += "\\t"; break;
        case '\n': data += "\\n"; break;
        case '\r': data += "\\r"; break;
        default: data += c;
        }
    }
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
    for (int at = 0; sent && at < data.size(); at += SendBytes)
        sent = PQputCopyData(connection, data.constData() + at, std::min(SendBytes, data.size() - at)) == 1;
    sent = PQputCopyEnd(connection, sent ? nullptr : "the shipper stopped sending") == 1 && sent;
    bool done = sent;
    while (PGresult *result = PQgetResult(connection)) {
        if (PQresultStatus(result) != PGRES_COMMAND_OK) {
            done = false;
            // SQLSTATE class 22: a data exception.
            const char *state = PQresultErrorField(result, PG_DIAG_SQLSTATE);
            m_refusedRows = state && qstrncmp(state, "22", 2) == 0;
        }
        PQclear(result);
    }
    if (!done)
        m_error = serverError(connection);
    return done;
}
