#pragma once

#include <QDate>
#include <QSqlError>
#include <QString>

class DataBaseSql;

// The earliest and the latest time stamp of a table's records between two
// bounds, found by one seek of the time index each, so that a long period
// (from the year 1 on) is read and rolled up only where it holds records.
class RecordSpan
{
public:
    // The span of `table`'s records stamped from `start` up to and including
    // `end`; false, with the statement's error in `error`, when it failed.
    static bool read(DataBaseSql &db, const QString &table, const QString &start,
                     const QString &end, RecordSpan &span, QSqlError &error);

    bool isEmpty() const { return m_earliest.isNull(); }
    QString earliest() const { return m_earliest; }
    QString latest() const { return m_latest; }
    // The day whose range, from its 00:00:00 up to the next day's, holds the
    // earliest or the latest stamp; invalid when the stamp names no day.
    QDate firstDay() const { return dayHolding(m_earliest); }
    QDate lastDay() const { return dayHolding(m_latest); }

    static QDate dayHolding(const QString &stamp);

private:
    QString m_earliest;
    QString m_latest;
};
