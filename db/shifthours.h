#pragma once

#include <QString>
#include <QTime>
#include <QVariantList>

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

    bool operator==(const ShiftHours &other) const
    {
        return isWholeDay() ? other.isWholeDay() : m_from == other.m_from && m_to == other.m_to;
    }
    bool operator!=(const ShiftHours &other) const { return !(*this == other); }

private:
    QTime m_from;
    QTime m_to;
};
