#pragma once

#include "db/shiftinfo.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QString>
#include <QVector>

#include <functional>
#include <optional>

// A period named relative to the clock: today, yesterday, the shift under
// way, the one before it, this week, this month. A preset is kept by its
// kind, never by its bounds, so that "today" chosen yesterday is today.
class PeriodPreset
{
    Q_DECLARE_TR_FUNCTIONS(PeriodPreset)
public:
    enum class Kind { Today, Yesterday, ThisShift, PreviousShift, ThisWeek, ThisMonth };

    // What a preset fills in: both bounds, and the shift where it is one.
    struct Bounds
    {
        QDateTime start;
        QDateTime end;
        QString shiftName;
    };

    using Clock = std::function<QDateTime()>;

    explicit PeriodPreset(Kind kind) : m_kind(kind) {}

    static QVector<PeriodPreset> all();
    // The preset stored as `id`, if there is one of that name.
    static std::optional<PeriodPreset> fromId(const QString &id);

    Kind kind() const { return m_kind; }
    // The stable name it is remembered by.
    QString id() const;
    // Its name for the operator.
    QString text() const;
    bool needsShifts() const;

    // The bounds at the clock's time among `shifts`; none for a shift preset
    // when no shift runs then or before.
    std::optional<Bounds> boundsAt(const QDateTime &now, const ShiftMap &shifts) const;

    // The time presets are computed from: the system clock unless a test
    // has fixed it; an empty clock restores the system's.
    static QDateTime now();
    static void setClock(const Clock &clock);

private:
    // The spans of `shifts` that start on the days around `now`, by start.
    static QVector<Bounds> spansAround(const QDateTime &now, const ShiftMap &shifts);
    static std::optional<Bounds> shiftBounds(const QDateTime &now, const ShiftMap &shifts,
                                             bool previous);
    static Bounds days(const QDate &first, const QDate &last);

    Kind m_kind;
};
