#pragma once

#include "ship/copystream.h"

#include <QSqlDatabase>
#include <QString>

// Streams rows into a plant table through COPY ... FROM STDIN on the plant
// connection's own libpq handle, inside the transaction that connection has
// open: the server's fastest way in, as psql's \copy takes. Every value goes
// in the data stream (CopyStream); none is written into a statement.
class PlantCopy
{
public:
    explicit PlantCopy(const QSqlDatabase &plant);

    // Copies `rows` into `columns` of `table`, both the program's own names.
    bool copy(const QString &table, const QString &columns, const CopyStream &rows);
    QString error() const { return m_error; }
    // Whether the server refused the rows themselves (a value that does not
    // fit its column), not the connection or the statement.
    bool refusedRows() const { return m_refusedRows; }

private:
    bool send(const QString &statement, const QByteArray &data);

    QSqlDatabase m_plant;
    QString m_error;
    bool m_refusedRows = false;
};
