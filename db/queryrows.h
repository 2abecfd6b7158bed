#pragma once

#include "db/resultrow.h"

#include <QByteArray>
#include <QSqlError>
#include <QVector>

class QSqlQuery;

// The rows of a query that any driver has run (the plant's PostgreSQL),
// each row's values taken once as the driver gives them; a value's kind is
// that of its QVariant. The query must outlive this object and must not be
// moved on while its rows are read here.
class QueryRows final : public ResultRow
{
public:
    // `query` as it was executed; one that failed has no rows and counts as failed.
    explicit QueryRows(QSqlQuery &query);

    // Moves to the next row, the first at the first call; false after the
    // last row and when reading failed.
    bool next();
    bool failed() const { return m_error.isValid(); }
    QSqlError error() const { return m_error; }

    Kind kind(int column) const override;
    qint64 integer(int column) const override;
    double real(int column) const override;
    std::string_view text(int column) const override;
    QByteArray blob(int column) const override;
    QVariant value(int column) const override;

private:
    QSqlQuery &m_query;
    QVector<QVariant> m_values;
    // The UTF-8 of each text asked for in the current row, kept while the
    // row is read.
    mutable QVector<QByteArray> m_texts;
    QSqlError m_error;
};
