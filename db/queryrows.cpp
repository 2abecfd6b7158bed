/*
 * Steps through an executed query and copies each row's values, so that a column can be asked for
 * its kind and read as number, text or bytes. next() has to return true before the accessors have
 * a row to show. Text is converted to UTF-8 only when asked for and then kept for that row.
 */
#include "db/queryrows.h"

#include <QSqlQuery>
#include <QSqlRecord>

QueryRows::QueryRows(QSqlQuery &query)
    : m_query(query)
{
    // A query that was never run may carry no error of its own; one is made up here so that it
    // can't pass for an empty result.
    if (!query.isActive())
        m_error = query.lastError().isValid()
            ? query.lastError()
            : QSqlError(QStringLiteral("The statement did not run"), QString(),
                        QSqlError::StatementError);
    const int columns = query.record().count();
    m_values.resize(columns);
    m_texts.resize(columns);
}

bool QueryRows::next()
{
    if (failed() || !m_query.next()) {
        // The end of the rows and a failure both return false; the stored error tells them apart.
        if (m_query.lastError().isValid())
            m_error = m_query.lastError();
        return false;
    }
    for (int column = 0; column < m_values.size(); ++column) {
        m_values[column] = m_query.value(column);
        // clear() leaves the array null, which text() takes as not converted yet. Without it the
        // previous row's text would be returned.
        m_texts[column].clear();
    }
    return true;
}

ResultRow::Kind QueryRows::kind(int column) const
{
    const QVariant &value = m_values.at(column);
    // NULL is tested before the type, since a null value can still report the type of its column.
    if (value.isNull())
        return Kind::Null;
    switch (value.userType()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Bool:
        return Kind::Integer;
    case QMetaType::Double:
    case QMetaType::Float:
        return Kind::Real;
    case QMetaType::QByteArray:
        return Kind::Blob;
    default:
        return Kind::Text;
    }
}

qint64 QueryRows::integer(int column) const
{
    return m_values.at(column).toLongLong();
}

double QueryRows::real(int column) const
{
    return m_values.at(column).toDouble();
}

// The view points into the column's kept bytes, so it must not be used after next() moves on.
std::string_view QueryRows::text(int column) const
{
    QByteArray &utf8 = m_texts[column];
    if (utf8.isNull())
        utf8 = m_values.at(column).toString().toUtf8();
    return std::string_view(utf8.constData(), size_t(utf8.size()));
}

QByteArray QueryRows::blob(int column) const
{
    return m_values.at(column).toByteArray();
}

QVariant QueryRows::value(int column) const
{
    return m_values.at(column);
}
