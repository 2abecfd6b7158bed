#include "db/detachedresult.h"

#include <QSqlDriver>
#include <QSqlError>

namespace {

// QSqlResult needs a driver for its feature queries; this one answers them
// and can do nothing else.
class DetachedDriver : public QSqlDriver
{
public:
    bool hasFeature(DriverFeature feature) const override
    {
        return feature == QuerySize;
    }
    bool open(const QString &, const QString &, const QString &, const QString &, int,
              const QString &) override
    {
        return false;
    }
    void close() override {}
    QSqlResult *createResult() const override { return nullptr; }
};

// One for the process; it holds no state, so whichever thread creates it
// first, every thread may use it.
const QSqlDriver *detachedDriver()
{
    static const DetachedDriver driver;
    return &driver;
}

} // namespace

DetachedResult::DetachedResult()
    : QSqlResult(detachedDriver())
{
    setForwardOnly(false);
}

QSqlQuery DetachedResult::copy(QSqlQuery &source)
{
    auto *result = new DetachedResult;
    result->setLastError(source.lastError());
    result->setQuery(source.lastQuery());
    if (source.isActive() && source.isSelect()) {
        result->m_record = source.record();
        const int columns = result->m_record.count();
        while (source.next()) {
            QVector<QVariant> row(columns);
            for (int i = 0; i < columns; ++i)
                row[i] = source.value(i);
            result->m_rows.append(std::move(row));
        }
        for (int i = 0; i < columns; ++i)
            result->m_record.setNull(i);
        result->setSelect(true);
        result->setActive(true);
        // A row that could not be read ends the copy with its error.
        if (source.lastError().isValid())
            result->setLastError(source.lastError());
    }
    return QSqlQuery(result);
}

QSqlQuery DetachedResult::failed(const QString &statement, const QSqlError &error)
{
    auto *result = new DetachedResult;
    result->setQuery(statement);
    result->setLastError(error);
    return QSqlQuery(result);
}

QVariant DetachedResult::data(int index)
{
    const QVector<QVariant> &row = m_rows.at(at());
    return index >= 0 && index < row.size() ? row.at(index) : QVariant();
}

bool DetachedResult::isNull(int index)
{
    return data(index).isNull();
}

bool DetachedResult::reset(const QString &)
{
    return false;
}

bool DetachedResult::fetch(int index)
{
    if (index < 0 || index >= m_rows.size())
        return false;
    setAt(index);
    return true;
}

bool DetachedResult::fetchFirst()
{
    return fetch(0);
}

bool DetachedResult::fetchLast()
{
    return fetch(m_rows.size() - 1);
}

int DetachedResult::size()
{
    return m_rows.size();
}

int DetachedResult::numRowsAffected()
{
    return -1;
}

QSqlRecord DetachedResult::record() const
{
    return m_record;
}
