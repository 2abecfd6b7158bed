#pragma once

#include <QString>
#include <QTime>
#include <QPair>
#include <QVariantList>
#include <QVector>

// The hours of a shift on every day of a period. A record belongs to them
// when its time of day lies from from() up to and including to(); a shift
// whose start is not before its end runs overnight, across midnight. A
// default-constructed value is the whole day, which narrows nothing.
class ShiftHours
{
public:
    ShiftHours() = default;
    ShiftHours(const QTime &from, const QTime &to)
        : m_from(from)
        , m_to(to)
    {
    }

    bool isWholeDay() const { return !m_from.isValid() || !m_to.isValid(); }
    bool isOvernight() const { return !isWholeDay() && m_from >= m_to; }
    QTime from() const { return m_from; }
    QTime to() const { return m_to; }

    bool contains(const QTime &timeOfDay) const
    {
        if (isWholeDay())
            return true;
        if (isOvernight())
            return timeOfDay >= m_from || timeOfDay <= m_to;
        return timeOfDay >= m_from && timeOfDay <= m_to;
    }

    // The test on a record's stored time text ("yyyy-MM-dd hh:mm:ss") with
    // two positional placeholders, bound with boundValues(); empty for the
    // whole day.
    QString condition() const
    {
        if (isWholeDay())
            return QString();
        return isOvernight() ? QStringLiteral("(substr(time,12,8) >= ? or substr(time,12,8) <= ?)")
                             : QStringLiteral("substr(time,12,8) between ? and ?");
    }

    QVariantList boundValues() const
    {
        if (isWholeDay())
            return {};
        const QString format = QStringLiteral("hh:mm:ss");
        return {m_from.toString(format), m_to.toString(format)};
    }

    // A shift of these hours by its name ("早班 08:00:00-20:00:00"), as the
    // titles and file headings name it; empty for the whole day.
    QString caption(const QString &shiftName) const
    {
        if (isWholeDay())
            return QString();
        const QString format = QStringLiteral("hh:mm:ss");
        return QStringLiteral("%1 %2-%3").arg(shiftName, m_from.toString(format),
                                              m_to.toString(format));
    }

    // The hours of the day (0 to 23) the shift holds from their first to
    // their last second; every hour for the whole day.
    QVector<int> wholeHours() const { return hoursOfDay(true); }
    // The hours of the day the shift holds only a part of.
    QVector<int> partialHours() const { return hoursOfDay(false); }

    bool operator==(const ShiftHours &other) const
    {
        return isWholeDay() ? other.isWholeDay() : m_from == other.m_from && m_to == other.m_to;
    }
    bool operator!=(const ShiftHours &other) const { return !(*this == other); }

private:
    // The hours the shift's stretches of the day hold whole, or only partly.
    QVector<int> hoursOfDay(bool whole) const
    {
        constexpr int SecsPerHour = 60 * 60;
        constexpr int SecsPerDay = 24 * SecsPerHour;
        const auto secondOf = [](const QTime &time) { return QTime(0, 0).secsTo(time); };
        // The stretches of the day the shift holds, as [from, to] seconds.
        QVector<QPair<int, int>> stretches{{0, SecsPerDay - 1}};
        if (isOvernight())
            stretches = {{0, secondOf(m_to)}, {secondOf(m_from), SecsPerDay - 1}};
        else if (!isWholeDay())
            stretches = {{secondOf(m_from), secondOf(m_to)}};
        QVector<int> hours;
        for (int hour = 0; hour < 24; ++hour) {
            const int first = hour * SecsPerHour;
            const int last = first + SecsPerHour - 1;
            bool touched = false;
            bool held = false;
            for (const auto &stretch : stretches) {
                touched = touched || (stretch.first <= last && stretch.second >= first);
                held = held || (stretch.first <= first && stretch.second >= last);
            }
            if (touched && held == whole)
                hours.append(hour);
        }
        return hours;
    }

    QTime m_from;
    QTime m_to;
};
