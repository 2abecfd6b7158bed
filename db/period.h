#pragma once

#include "db/shifthours.h"
#include "db/timetext.h"

#include <QDate>
#include <QDateTime>
#include <QMetaType>
#include <QString>
#include <QVariantList>

// A period of records: every record stamped from start() up to and including
// end(), narrowed on each of its days to a shift's hours (the whole day
// unless a shift is given).
class Period
{
public:
    Period() = default;
    Period(const QDateTime &start, const QDateTime &end, const ShiftHours &hours = ShiftHours())
        : m_start(start)
        , m_end(end)
        , m_hours(hours)
    {
    }

    QDateTime start() const { return m_start; }
    QDateTime end() const { return m_end; }
    ShiftHours hours() const { return m_hours; }
    QString startText() const { return TimeText::of(m_start); }
    QString endText() const { return TimeText::of(m_end); }
    // False for an end before the start, which holds no record.
    bool isOrdered() const { return m_start <= m_end; }

    // The first and the last day the period holds from their first to their
    // last second, as the stored stamps tell (a shift's hours aside);
    // invalid when a bound names no day.
    QDate firstWholeDay() const
    {
        const QString start = startText();
        const QDate first = dayOf(start);
        return first.isValid() && start.midRef(DayLength) > QLatin1String(" 00:00:00")
            ? first.addDays(1)
            : first;
    }
    QDate lastWholeDay() const
    {
        const QString end = endText();
        const QDate last = dayOf(end);
        return last.isValid() && end.midRef(DayLength) < QLatin1String(" 23:59:59")
            ? last.addDays(-1)
            : last;
    }

    // The test on a record's `time`, without "where", with positional
    // placeholders bound with boundValues() in their order.
    QString condition() const
    {
        QString test = QStringLiteral("time >= ? and time <= ?");
        if (!m_hours.isWholeDay())
            test += QStringLiteral(" and ") + m_hours.condition();
        return test;
    }

    QVariantList boundValues() const
    {
        return QVariantList{startText(), endText()} + m_hours.boundValues();
    }

    bool operator==(const Period &other) const
    {
        return m_start == other.m_start && m_end == other.m_end && m_hours == other.m_hours;
    }
    bool operator!=(const Period &other) const { return !(*this == other); }

private:
    // A stamp's day is its first characters, "yyyy-MM-dd".
    static constexpr int DayLength = 10;
    static QDate dayOf(const QString &stamp)
    {
        return QDate::fromString(stamp.left(DayLength), Qt::ISODate);
    }

    QDateTime m_start;
    QDateTime m_end;
    ShiftHours m_hours;
};

Q_DECLARE_METATYPE(Period)
