#include "stats/rollupcount.h"

#include "db/databasesql.h"
#include "db/productioncounts.h"

#include <iterator>

namespace {

// A stamp's day is its first characters, "yyyy-MM-dd".
constexpr int DayLength = 10;

QDate dateOf(const QString &stamp)
{
    return QDate::fromString(stamp.left(DayLength), Qt::ISODate);
}

QString lastSecondOf(const QDate &day)
{
    return day.toString(Qt::ISODate) + QStringLiteral(" 23:59:59");
}

} // namespace

RollupCount::RollupCount(DataBaseSql &db, DayRollup *rollup, const QVariantMap &condition,
                         const QDate &today)
    : m_db(db)
    , m_rollup(rollup)
    , m_condition(condition)
    , m_today(today)
{
}

bool RollupCount::count(qint64 &total)
{
    total = 0;
    if (!markWholeDays())
        return false;
    planStretches();
    for (const DayMark &mark : qAsConst(m_marks))
        total += mark.records;
    for (const Stretch &stretch : qAsConst(m_stretches)) {
        qint64 records = 0;
        PeriodSlices slices(m_db, stretch.condition, stretch.end);
        if (!slices.count(records)) {
            m_error = slices.lastError();
            return false;
        }
        total += records;
    }
    return true;
}

// The days before today that the period holds from their first to their last
// second; none where the roll-up is missing or the condition filters more
// than the period (a model), which the roll-up cannot answer.
std::pair<QDate, QDate> RollupCount::wholeDays() const
{
    if (!m_rollup || DataBaseSql::tableOf(m_condition) != QLatin1String("wftable")
        || !DataBaseSql::filterBesidesPeriod(m_condition).isEmpty())
        return {};
    const QString start = m_condition.value(QStringLiteral("time1")).toString();
    const QString end = m_condition.value(QStringLiteral("time2")).toString();
    QDate first = dateOf(start);
    QDate last = dateOf(end);
    if (!first.isValid() || !last.isValid())
        return {};
    if (start > DayMark::startOf(first))
        first = first.addDays(1);
    if (end < lastSecondOf(last))
        last = last.addDays(-1);
    return {first, std::min(last, m_today.addDays(-1))};
}

bool RollupCount::markWholeDays()
{
    const auto [first, last] = wholeDays();
    if (!first.isValid() || first > last)
        return true;
    m_stored = m_rollup->days(first, last);
    if (!DayMark::read(m_db, first, last, m_marks, m_error))
        return false;
    // A record stamped after the period's end but before the next day (a
    // stamp not in the stored form) makes the last day partial.
    const QString end = m_condition.value(QStringLiteral("time2")).toString();
    if (m_marks.last().records > 0 && m_marks.last().latest > end)
        m_marks.erase(std::prev(m_marks.end()));
    return true;
}

// What the whole days leave of the period: its start up to the first whole
// day, and from the day after the last one to its end.
void RollupCount::planStretches()
{
    if (m_marks.isEmpty()) {
        m_stretches = {{m_condition, PeriodSlices::End::Included}};
        return;
    }
    const QString start = m_condition.value(QStringLiteral("time1")).toString();
    const QString end = m_condition.value(QStringLiteral("time2")).toString();
    const QString firstDay = DayMark::startOf(m_marks.firstKey());
    const QString afterLastDay = DayMark::startOf(m_marks.lastKey().addDays(1));
    if (start < firstDay)
        m_stretches.append({periodOf(start, firstDay), PeriodSlices::End::Excluded});
    if (afterLastDay <= end)
        m_stretches.append({periodOf(afterLastDay, end), PeriodSlices::End::Included});
}

QVariantMap RollupCount::periodOf(const QString &start, const QString &end) const
{
    QVariantMap period = m_condition;
    period.insert(QStringLiteral("time1"), start);
    period.insert(QStringLiteral("time2"), end);
    return period;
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
        if (isTrusted(day.key())) {
            counts.add(m_stored.value(day.key()).counts);
            if (counted)
                counted(counts.total());
            ++day;
            continue;
        }
        const QDate first = day.key();
        while (day != m_marks.cend() && !isTrusted(day.key()))
            ++day;
        if (!recountDays(first, std::prev(day).key(), counts, counted))
            return false;
    }
    return true;
}

bool RollupCount::isTrusted(const QDate &day) const
{
    const auto stored = m_stored.constFind(day);
    return stored != m_stored.cend() && stored->mark.sameRecords(m_marks.value(day));
}

// The days from `first` to `last` counted in slices, each row to the day of
// its stamp. A day is stored only when its count holds as many records as
// its mark: a record that came or went before its day was read, or a stamp
// out of the stored form that put a record to another day than the one
// whose range holds it, keeps the day out. One that came or went after
// its day was read changes the day's count from the one stored, so the next
// run counts that day again.
bool RollupCount::recountDays(const QDate &first, const QDate &last, ProductionCounts &counts,
                              const std::function<void(qint64)> &counted)
{
    QMap<QDate, ProductionCounts> perDay;
    // Rows come hour by hour, mostly of the same day as the row before.
    QString dayOfRow;
    ProductionCounts *countsOfDay = nullptr;
    qint64 records = 0;
    const qint64 countedBefore = counts.total();
    PeriodSlices slices(m_db, periodOf(DayMark::startOf(first), DayMark::startOf(last.addDays(1))),
                        PeriodSlices::End::Excluded);
    const bool read = slices.countPerModel(
        [&](const QString &model, const QString &hour, qint64 recordsOfRow) {
            if (!countsOfDay || hour.leftRef(DayLength) != dayOfRow) {
                dayOfRow = hour.left(DayLength);
                countsOfDay = &perDay[dateOf(dayOfRow)];
            }
            countsOfDay->add(model, hour, recordsOfRow);
            records += recordsOfRow;
        },
        [&] {
            if (counted)
                counted(countedBefore + records);
        });
    if (!read) {
        m_error = slices.lastError();
        return false;
    }
    for (auto day = perDay.cbegin(); day != perDay.cend(); ++day)
        counts.add(*day);
    for (QDate day = first; day <= last; day = day.addDays(1)) {
        const DayMark mark = m_marks.value(day);
        if (perDay.value(day).total() == mark.records)
            m_recounted.insert(day, {mark, perDay.value(day)});
    }
    return true;
}

bool RollupCount::countStretches(ProductionCounts &counts,
                                 const std::function<void(qint64)> &counted)
{
    for (const Stretch &stretch : qAsConst(m_stretches)) {
        PeriodSlices slices(m_db, stretch.condition, stretch.end);
        if (!slices.countPerModel(counts, counted)) {
            m_error = slices.lastError();
            return false;
        }
    }
    return true;
}
