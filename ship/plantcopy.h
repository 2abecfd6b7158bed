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

    // `rows` in COPY's text form, each row after the `line` and
    // `generation` it belongs to; the values of `bytesColumn` as bytea.
    static QByteArray encode(const QString &line, int generation, const QVector<QVariantList> &rows,
                             int bytesColumn = -1);
    // Copies `data` (made by encode()) into `columns` of `table`, both the
    // program's own names.
    bool copy(const QString &table, const QString &columns, const QByteArray &data);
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
