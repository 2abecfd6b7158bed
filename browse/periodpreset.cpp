/*
 * Turns a kind of period into two concrete bounds at a given moment. The day, week and month kinds
 * are plain date arithmetic; the two shift kinds lay every shift out over three start days, sort
 * the spans and search them. A stored id is read back by comparing it with the entries of all(),
 * so a kind missing there could not be restored. now and setClock share one clock for the whole
 * process.
 */
#include "browse/periodpreset.h"

#include <algorithm>

namespace {

const QTime DayStart(0, 0, 0);
const QTime DayEnd(23, 59, 59);

// A static inside the function is built on first use, so the clock can be set or read whatever the
// order in which other statics are initialized.
PeriodPreset::Clock &fixedClock()
{
    static PeriodPreset::Clock clock;
    return clock;
}

} // namespace

// PeriodPresetBox lists the presets in this order.
QVector<PeriodPreset> PeriodPreset::all()
{
    return {PeriodPreset(Kind::Today),     PeriodPreset(Kind::Yesterday),
            PeriodPreset(Kind::ThisShift), PeriodPreset(Kind::PreviousShift),
            PeriodPreset(Kind::ThisWeek),  PeriodPreset(Kind::ThisMonth)};
}

std::optional<PeriodPreset> PeriodPreset::fromId(const QString &id)
{
    for (const PeriodPreset &preset : all()) {
        if (preset.id() == id)
            return preset;
    }
    return std::nullopt;
}

// PeriodChoice writes these strings to the settings; if one is changed, a choice stored under the
// old string is no longer recognized.
QString PeriodPreset::id() const
{
    switch (m_kind) {
    case Kind::Today: return QStringLiteral("today");
    case Kind::Yesterday: return QStringLiteral("yesterday");
    case Kind::ThisShift: return QStringLiteral("thisShift");
    case Kind::PreviousShift: return QStringLiteral("previousShift");
    case Kind::ThisWeek: return QStringLiteral("thisWeek");
    case Kind::ThisMonth: return QStringLiteral("thisMonth");
    }
    return QString();
}

QString PeriodPreset::text() const
{
    switch (m_kind) {
    case Kind::Today: return tr("今天");
    case Kind::Yesterday: return tr("昨天");
    case Kind::ThisShift: return tr("本班");
    case Kind::PreviousShift: return tr("上一班");
    case Kind::ThisWeek: return tr("本周");
    case Kind::ThisMonth: return tr("本月");
    }
    return QString();
}

bool PeriodPreset::needsShifts() const
{
    return m_kind == Kind::ThisShift || m_kind == Kind::PreviousShift;
}

// Days run from their first second to their last; a week starts on Monday.
std::optional<PeriodPreset::Bounds> PeriodPreset::boundsAt(const QDateTime &now,
                                                           const ShiftMap &shifts) const
{
    const QDate today = now.date();
    switch (m_kind) {
    case Kind::Today: return days(today, today);
    case Kind::Yesterday: return days(today.addDays(-1), today.addDays(-1));
    case Kind::ThisShift: return shiftBounds(now, shifts, false);
    case Kind::PreviousShift: return shiftBounds(now, shifts, true);
    // dayOfWeek is 1 for Monday and 7 for Sunday: on a Wednesday 1 - 3 goes back two days, on a
    // Monday none. The end is today's last second, so it lies after now for most of the day.
    case Kind::ThisWeek: return days(today.addDays(1 - today.dayOfWeek()), today);
    case Kind::ThisMonth: return days(QDate(today.year(), today.month(), 1), today);
    }
    return std::nullopt;
}

PeriodPreset::Bounds PeriodPreset::days(const QDate &first, const QDate &last)
{
    return {QDateTime(first, DayStart), QDateTime(last, DayEnd), QString()};
}

// A shift that does not start before it ends runs overnight, into the next
// day, as the shift box takes it.
QVector<PeriodPreset::Bounds> PeriodPreset::spansAround(const QDateTime &now, const ShiftMap &shifts)
{
    QVector<Bounds> spans;
    // Two days back are needed for the previous shift: at 07:00 on the 10th, a lone shift from
    // 20:00 to 08:00 began on the 9th, and the one before it on the 8th.
    for (int day = -2; day <= 0; ++day) {
        const QDate date = now.date().addDays(day);
        for (const ShiftInfo &shift : shifts) {
            const int overnight = shift.startTime < shift.endTime ? 0 : 1;
            spans.append({QDateTime(date, shift.startTime),
                          QDateTime(date.addDays(overnight), shift.endTime), shift.name});
        }
    }
    std::sort(spans.begin(), spans.end(),
              [](const Bounds &a, const Bounds &b) { return a.start < b.start; });
    return spans;
}

// The shift under way is the latest that started by now and has not ended;
// the previous one is the latest that ended by its start (shifts may meet),
// or by now between shifts.
std::optional<PeriodPreset::Bounds> PeriodPreset::shiftBounds(const QDateTime &now,
                                                              const ShiftMap &shifts, bool previous)
{
    const QVector<Bounds> spans = spansAround(now, shifts);
    // The backward search finds the latest start first. Both ends count as inside, so at 08:00
    // sharp a shift starting then wins over the one ending then.
    const auto current = std::find_if(spans.crbegin(), spans.crend(), [&now](const Bounds &span) {
        return span.start <= now && now <= span.end;
    });
    if (!previous) {
        if (current == spans.crend())
            return std::nullopt;
        return *current;
    }
    const QDateTime before = current == spans.crend() ? now : current->start;
    std::optional<Bounds> latest;
    // The spans are sorted by start, and where shifts overlap the latest start need not have the
    // latest end, so the ends are compared here.
    for (const Bounds &span : spans) {
        if (span.end <= before && span.start < before && (!latest || span.end > latest->end))
            latest = span;
    }
    return latest;
}

QDateTime PeriodPreset::now()
{
    const Clock &clock = fixedClock();
    return clock ? clock() : QDateTime::currentDateTime();
}

void PeriodPreset::setClock(const Clock &clock)
{
    fixedClock() = clock;
}
