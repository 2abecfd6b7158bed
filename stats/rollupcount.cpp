#include "stats/rollupcount.h"

#include "db/addeddays.h"
#include "db/databasesql.h"
#include "db/productioncounts.h"
#include "db/recordspan.h"

#include <iterator>

namespace {

// A stamp's day is its first characters, "yyyy-MM-dd".
constexpr int DayLength = 10;
constexpr int SecsPerHour = 60 * 60;
constexpr int LastSecondOfDay = 24 * SecsPerHour - 1;

using Window = RollupCount::Window;

QDate dateOf(const QString &stamp)
{
    return QDate::fromString(stamp.left(DayLength), Qt::ISODate);
}

QString lastSecondOf(const QDate &day)
{
    return day.toString(Qt::ISODate) + QStringLiteral(" 23:59:59");
}

// Times as the station's texts, whatever the local clock's changes.
QDateTime atSecond(const QDate &day, int second)
{
    return QDateTime(day, QTime(0, 0).addSecs(second), Qt::UTC);
}

QString hourOf(const QDate &day, int hour)
{
    return day.toString(Qt::ISODate) + QStringLiteral(" %1").arg(hour, 2, 10, QLatin1Char('0'));
}

// The parts of a day a shift holds: one, or two for a shift across midnight.
QVector<Window> windowsOf(const ShiftHours &hours)
{
    if (hours.isWholeDay())
        return {{0, LastSecondOfDay}};
    const int from = QTime(0, 0).secsTo(hours.from());
    const int to = QTime(0, 0).secsTo(hours.to());
    if (hours.isOvernight())
        return {{0, to}, {from, LastSecondOfDay}};
    return {{from, to}};
}

// Splits `windows` into the hours they hold whole and what is left of them.
void splitByHour(const QVector<Window> &windows, QSet<int> &wholeHours, QVector<Window> &parts)
{
    for (const Window &window : windows) {
        const int firstWhole = (window.from + SecsPerHour - 1) / SecsPerHour;
        const int afterLastWhole = (window.to + 1) / SecsPerHour;
        if (firstWhole >= afterLastWhole) {
            parts.append(window);
            continue;
        }
        for (int hour = firstWhole; hour < afterLastWhole; ++hour)
            wholeHours.insert(hour);
        if (window.from < firstWhole * SecsPerHour)
            parts.append({window.from, firstWhole * SecsPerHour - 1});
        if (window.to >= afterLastWhole * SecsPerHour)
            parts.append({afterLastWhole * SecsPerHour, window.to});
    }
}

} // namespace

RollupCount::RollupCount(DataBaseSql &db, DayRollup *rollup, const RecordSelection &selection,
                         const QDate &today)
    : m_db(db)
    , m_rollup(rollup)
    , m_selection(selection)
    , m_today(today)
{
    splitByHour(windowsOf(selection.period().hours()), m_wholeHours, m_partHours);
}

bool RollupCount::isShift() const
{
    return !m_selection.period().hours().isWholeDay();
}

bool RollupCount::count(qint64 &total)
{
    total = 0;
    if (!markWholeDays())
        return false;
    planStretches();
    if (!isShift()) {
        for (const DayMark &mark : qAsConst(m_marks))
            total += mark.records;
    } else if (!countShiftOfDays(total)) {
        return false;
    }
    for (const Stretch &stretch : qAsConst(m_stretches)) {
        qint64 records = 0;
        PeriodSlices slices(m_db, stretch.selection, stretch.end);
        if (!readCount(slices, records))
            return false;
        total += records;
    }
    return true;
}

// The first and last days before today that the period holds from their
// first to their last second.
QDate RollupCount::firstWholeDay() const
{
    return m_selection.period().firstWholeDay();
}

QDate RollupCount::lastWholeDay() const
{
    const QDate last = m_selection.period().lastWholeDay();
    return last.isValid() ? std::min(last, m_today.addDays(-1)) : last;
}

// Only the whole days from the first to the last that hold records are
// marked and stored: a period from the year 1 costs what the days with
// records cost. None where the roll-up is missing or the selection is
// narrower than a period's production records (one model), which the
// roll-up cannot answer.
bool RollupCount::markWholeDays()
{
    if (!m_rollup || m_selection.records() != RecordSelection::Records::Production
        || m_selection.model() || m_selection.highestKey())
        return true;
    QDate first = firstWholeDay();
    QDate last = lastWholeDay();
    if (!first.isValid() || !last.isValid() || first > last)
        return true;
    RecordSpan span;
    if (!RecordSpan::read(m_db, m_selection.table(), DayMark::startOf(first), lastSecondOf(last),
                          span, m_error))
        return false;
    if (span.isEmpty() || !span.firstDay().isValid() || !span.lastDay().isValid())
        return true;
    first = std::max(first, span.firstDay());
    last = std::min(last, span.lastDay());
    if (first > last)
        return true;
    // A shift needs the hours' models; whole days their totals only.
    m_stored = m_rollup->days(first, last,
                              isShift() ? DayRollup::Detail::HourModels : DayRollup::Detail::Totals);
    if (!dropAddedDays() || !markDays(first, last))
        return false;
    // A record stamped after the period's end but before the next day (a
    // stamp not in the stored form) makes the last day partial.
    const QString end = m_selection.period().endText();
    if (m_marks.last().records > 0 && m_marks.last().latest > end)
        m_marks.erase(std::prev(m_marks.end()));
    return true;
}

// The stored days that gained records since the roll-up last looked are
// forgotten, in the file too, and counted again; the rest stay trusted
// without a row of theirs read.
bool RollupCount::dropAddedDays()
{
    AddedDays added;
    if (!m_rollup->forgetAddedSince(m_db, added, m_error))
        return false;
    if (added.everyDay()) {
        m_stored.clear();
        return true;
    }
    const QSet<QDate> days = added.days();
    for (const QDate &day : days)
        m_stored.remove(day);
    return true;
}

// A stored day's mark is the one it was stored with; each run of the other
// days is marked from the time index. The last day's latest stamp, which
// tells whether the period holds it whole, is one seek.
bool RollupCount::markDays(const QDate &first, const QDate &last)
{
    for (QDate day = first; day <= last;) {
        const auto stored = m_stored.constFind(day);
        if (stored != m_stored.cend()) {
            m_marks.insert(day, stored->mark);
            day = day.addDays(1);
            continue;
        }
        QDate end = day;
        while (end < last && !m_stored.contains(end.addDays(1)))
            end = end.addDays(1);
        if (!DayMark::read(m_db, day, end, m_marks, m_error))
            return false;
        day = end.addDays(1);
    }
    return !m_stored.contains(last)
        || DayMark::readLatest(m_db, last, m_marks[last].latest, m_error);
}

// What the whole days leave of the period: its start up to the first whole
// day, and from the day after the last one to its end.
void RollupCount::planStretches()
{
    if (m_marks.isEmpty()) {
        m_stretches = {{m_selection, PeriodSlices::End::Included}};
        return;
    }
    const Period &period = m_selection.period();
    const QDateTime firstDay = atSecond(m_marks.firstKey(), 0);
    const QDateTime afterLastDay = atSecond(m_marks.lastKey().addDays(1), 0);
    if (period.startText() < TimeText::of(firstDay))
        m_stretches.append({m_selection.withPeriod(Period(period.start(), firstDay, period.hours())),
                            PeriodSlices::End::Excluded});
    if (TimeText::of(afterLastDay) <= period.endText())
        m_stretches.append({m_selection.withPeriod(Period(afterLastDay, period.end(), period.hours())),
                            PeriodSlices::End::Included});
}

bool RollupCount::countPerModel(ProductionCounts &counts,
                                const std::function<void(qint64 counted)> &counted)
{
    return countDays(counts, counted) && countStretches(counts, counted);
}

// Days counted in full are right whatever came after them: they are kept
// also when a later stretch failed.
void RollupCount::keepRecounted()
{
    if (m_rollup && !m_rollup->store(m_recounted))
        m_storeFailed = true;
    m_recounted.clear();
}

// Trusted days come from the roll-up; each run of days that are not is
// counted again in one pass.
bool RollupCount::countDays(ProductionCounts &counts, const std::function<void(qint64)> &counted)
{
    auto day = m_marks.cbegin();
    while (day != m_marks.cend()) {
        const QDate first = day.key();
        QMap<QDate, DayRollup::Day> days;
        if (isTrusted(first)) {
            days.insert(first, m_stored.value(first));
            ++day;
        } else {
            while (day != m_marks.cend() && !isTrusted(day.key()))
                ++day;
            const qint64 before = counts.total();
            const auto recounted = [&](qint64 records) {
                if (counted)
                    counted(before + records);
            };
            if (!recountDays(first, std::prev(day).key(), days, recounted))
                return false;
        }
        for (auto it = days.cbegin(); it != days.cend(); ++it) {
            if (!isShift())
                it->addTo(counts);
            else if (!addShiftOfDay(it.key(), *it, counts))
                return false;
        }
        if (counted)
            counted(counts.total());
    }
    return true;
}

bool RollupCount::isTrusted(const QDate &day) const
{
    const auto stored = m_stored.constFind(day);
    return stored != m_stored.cend() && stored->mark.sameRecords(m_marks.value(day));
}

// The days from `first` to `last` counted again; a day is stored only when
// its count holds as many records as its mark: a record that came or went
// before its day was read, or a stamp out of the stored form that put a
// record to another day than the one whose range holds it, keeps the day
// out. One that came or went after its day was read changes the day's
// count from the one stored, so the next run counts that day again.
bool RollupCount::recountDays(const QDate &first, const QDate &last,
                              QMap<QDate, DayRollup::Day> &fresh,
                              const std::function<void(qint64)> &counted)
{
    if (!countAgain(m_db, first, last, m_marks, fresh, m_error, counted))
        return false;
    for (QDate day = first; day <= last; day = day.addDays(1)) {
        const DayRollup::Day &counts = fresh[day];
        if (counts.counts.total() == counts.mark.records)
            m_recounted.insert(day, counts);
    }
    return true;
}

bool RollupCount::countAgain(DataBaseSql &db, const QDate &first, const QDate &last,
                             const QMap<QDate, DayMark> &marks,
                             QMap<QDate, DayRollup::Day> &fresh, QSqlError &error,
                             const std::function<void(qint64)> &counted)
{
    // Per day, hour and model; an hour cut by two slices comes in two parts.
    QMap<QDate, QMap<QString, QMap<QString, qint64>>> perDay;
    QMap<QDate, qint64> irregular;
    qint64 records = 0;
    PeriodSlices slices(db,
                        RecordSelection::production(Period(atSecond(first, 0),
                                                           atSecond(last.addDays(1), 0))),
                        PeriodSlices::End::Excluded);
    // An odd stamp counts against the day whose range holds it.
    slices.noteIrregularStamps([&](const QString &stamp) {
        QDate day = last;
        while (day > first && stamp < DayMark::startOf(day))
            day = day.addDays(-1);
        ++irregular[day];
    });
    // Rows come hour by hour, mostly of the same day as the row before.
    QString dayOfRow;
    QMap<QString, QMap<QString, qint64>> *hoursOfDay = nullptr;
    const bool read = slices.countPerModel(
        [&](const QString &model, const QString &hour, qint64 recordsOfRow) {
            if (!hoursOfDay || hour.leftRef(DayLength) != dayOfRow) {
                dayOfRow = hour.left(DayLength);
                hoursOfDay = &perDay[dateOf(dayOfRow)];
            }
            (*hoursOfDay)[hour][model] += recordsOfRow;
            records += recordsOfRow;
        },
        [&] {
            if (counted)
                counted(records);
        });
    if (!read) {
        error = slices.lastError();
        return false;
    }
    for (QDate day = first; day <= last; day = day.addDays(1))
        perDay[day];
    for (auto day = perDay.cbegin(); day != perDay.cend(); ++day) {
        QVector<DayRollup::HourCount> hours;
        for (auto hour = day->cbegin(); hour != day->cend(); ++hour) {
            for (auto model = hour->cbegin(); model != hour->cend(); ++model)
                hours.append({hour.key(), model.key(), model.value()});
        }
        fresh.insert(day.key(), DayRollup::Day::of(marks.value(day.key()),
                                                   irregular.value(day.key()), hours));
    }
    return true;
}

// A day's hours tell which records lie in a whole hour only when every
// stamp of the day is in the stored form and the counts are the mark's.
bool RollupCount::tellsHours(const DayRollup::Day &day) const
{
    return day.irregular == 0 && day.hoursTotal() == day.mark.records;
}

bool RollupCount::addShiftOfDay(const QDate &date, const DayRollup::Day &day,
                                ProductionCounts &counts)
{
    // A day the period does not hold whole (a stamp's day out of range) was
    // counted in its neighbour's shift.
    if (!m_marks.contains(date))
        return true;
    const auto known = m_shiftDays.constFind(date);
    if (known != m_shiftDays.cend()) {
        counts.add(*known);
        return true;
    }
    if (!tellsHours(day)) {
        PeriodSlices slices(m_db, shiftOfDay(date), PeriodSlices::End::Excluded);
        return read(slices, counts);
    }
    QSet<QString> hours;
    for (const int hour : m_wholeHours)
        hours.insert(hourOf(date, hour));
    day.addTo(counts, [&hours](const QString &hour) { return hours.contains(hour); });
    for (const Window &part : qAsConst(m_partHours)) {
        if (!read(windowReader(date, part), counts))
            return false;
    }
    return true;
}

// The shift's records of the whole days: from the roll-up where it tells
// them by hour, each run of the other days by one sliced count.
bool RollupCount::countShiftOfDays(qint64 &total)
{
    const auto byHour = [this](const QDate &date) {
        const auto stored = m_stored.constFind(date);
        return isTrusted(date) && tellsHours(*stored);
    };
    auto day = m_marks.cbegin();
    while (day != m_marks.cend()) {
        const QDate first = day.key();
        if (byHour(first)) {
            // What the shift holds of the day is read once, for both passes.
            ProductionCounts counts;
            if (!addShiftOfDay(first, m_stored.value(first), counts))
                return false;
            m_shiftDays.insert(first, counts);
            total += counts.total();
            ++day;
            continue;
        }
        while (day != m_marks.cend() && !byHour(day.key()))
            ++day;
        const QDate last = std::prev(day).key();
        qint64 records = 0;
        PeriodSlices slices(m_db,
                            m_selection.withPeriod(Period(atSecond(first, 0),
                                                          atSecond(last.addDays(1), 0),
                                                          m_selection.period().hours())),
                            PeriodSlices::End::Excluded);
        if (!readCount(slices, records))
            return false;
        total += records;
    }
    return true;
}

RecordSelection RollupCount::shiftOfDay(const QDate &date) const
{
    return m_selection.withPeriod(
        Period(atSecond(date, 0), atSecond(date.addDays(1), 0), m_selection.period().hours()));
}

// On a day whose stamps are all in the stored form, the window's bounds
// select exactly the records the shift's hours test would. One reader serves
// every window, its statement prepared once.
PeriodSlices &RollupCount::windowReader(const QDate &date, const Window &window)
{
    const Period period(atSecond(date, window.from), atSecond(date, window.to));
    if (m_windows)
        m_windows->setPeriod(period);
    else
        m_windows.emplace(m_db, RecordSelection::production(period));
    return *m_windows;
}

bool RollupCount::read(PeriodSlices &slices, ProductionCounts &counts,
                       const std::function<void(qint64)> &counted)
{
    if (slices.countPerModel(counts, counted))
        return true;
    m_error = slices.lastError();
    return false;
}

bool RollupCount::readCount(PeriodSlices &slices, qint64 &total)
{
    if (slices.count(total))
        return true;
    m_error = slices.lastError();
    return false;
}

bool RollupCount::countStretches(ProductionCounts &counts,
                                 const std::function<void(qint64)> &counted)
{
    for (const Stretch &stretch : qAsConst(m_stretches)) {
        PeriodSlices slices(m_db, stretch.selection, stretch.end);
        if (!read(slices, counts, counted))
            return false;
    }
    return true;
}
