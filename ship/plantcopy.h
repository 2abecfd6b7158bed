#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QVariantList>
#include <QVector>

// Streams rows into a plant table through COPY ... FROM STDIN on the plant
// connection's own libpq handle, inside the transaction that connection has
// open: the server's fastest way in, as psql's \copy takes. Every value goes
// in the data stream, escaped for COPY's text format; none is written into
// a statement.
class PlantCopy
{
public:
    explicit PlantCopy(const QSqlDatabase &plant);

    // Copies `rows` into `columns` of `table` (both the program's own
    // names), each row after the `line` and `generation` they belong to;
    // the values of `bytesColumn` go in as bytea.
    bool copy(const QString &table, const QString &columns, const QString &line, int generation,
              const QVector<QVariantList> &rows, int bytesColumn = -1);
    QString error() const { return m_error; }
    // Whether the server refused the rows themselves (a value that does not
    // fit its column), not the connection or the statement.
    bool refusedRows() const { return m_refusedRows; }

private:
    static void appendField(QByteArray &data, const QVariant &value, bool bytes);
    static void appendEscaped(QByteArray &data, const QByteArray &text);
    bool send(const QString &statement, const QByteArray &data);

    QSqlDatabase m_plant;
    QString m_error;
    bool m_refusedRows = false;
};
