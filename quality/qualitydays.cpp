#include "quality/qualitydays.h"

#include "db/addeddays.h"
#include "db/databasesql.h"
#include "db/productioncounts.h"
#include "db/recordspan.h"
#include "db/statementrows.h"
#include "db/timetext.h"
#include "stats/rollupcount.h"

#include <string>
#include <string_view>

namespace {

// A stamp's day is its first characters, "yyyy-MM-dd"; its hour the two
// after the space.
constexpr int DayLength = 10;
constexpr int HourAt = 11;
constexpr int HoursADay = 24;
constexpr int HourCharacters = 13;
// The model name under which the station classes a record as not good.
constexpr char NgName[] = "NG";

QDateTime atStartOf(const QDate &day)
{
    return QDateTime(day, QTime(0, 0), Qt::UTC);
}

QString lastSecondOf(const QDate &day)
{
    return day.toString(Qt::ISODate) + QStringLiteral(" 23:59:59");
}

// The hour of a stamp in the stored form; -1 for another.
int hourOf(std::string_view stamp)
{
    const auto digit = [&](size_t at) {
        return at < stamp.size() && stamp[at] >= '0' && stamp[at] <= '9' ? stamp[at] - '0' : -1;
    };
    const int tens = digit(HourAt);
    const int ones = digit(HourAt + 1);
    const bool stored = tens >= 0 && ones >= 0 && stamp.size() > HourAt + 2
        && stamp[HourAt - 1] == ' ' && stamp[HourAt + 2] == ':';
    const int hour = tens * 10 + ones;
    return stored && hour < HoursADay ? hour : -1;
}

// Counts every model's rows per hour ("yyyy-MM-dd hh", the stamp's first
// 13 characters) and those of NG, as a count per model and hour would, and
// hands each hour's counts to the tally when the next hour begins.
class HourShares
{
public:
    explicit HourShares(QualityTally &tally)
        : m_tally(tally)
    {
    }

    void count(std::string_view time, bool ng)
    {
        const std::string_view hour = TimeText::firstCharacters(time, HourCharacters);
        if (hour != m_hour) {
            flush();
            m_hour.assign(hour);
        }
        ++m_records;
        m_ng += ng;
    }

    void flush()
    {
        if (m_records > 0)
            m_tally.addShare(QString::fromUtf8(m_hour.data(), int(m_hour.size())), m_records, m_ng);
        m_records = 0;
        m_ng = 0;
    }

private:
    QualityTally &m_tally;
    std::string m_hour;
    qint64 m_records = 0;
    qint64 m_ng = 0;
};

// A model's name as counts per model name it: a text as it is, a blob as
// the text its bytes spell; NULL and numbers are never NG.
bool isNg(const StatementRows &row, int column)
{
    switch (row.kind(column)) {
    case StatementRows::Kind::Text:
        return row.text(column) == NgName;
    case StatementRows::Kind::Blob:
        return ProductionCounts::binaryName(row.blob(column)) == QLatin1String(NgName);
    default:
        return false;
    }
}

} // namespace

QualityDays::QualityDays(DataBaseSql &db, DayRollup *rollup, const QualityRequest &request,
                         const QDate &today)
    : m_db(db)
    , m_rollup(rollup)
    , m_request(request)
    , m_today(today)
{
}

bool QualityDays::read(QualityTally &tally, const std::function<void()> &progress)
{
    m_tally = &tally;
    m_progress = progress;
    const Period &period = m_request.period();
    if (!planWholeDays())
        return false;
    if (!m_first.isValid())
        return readStretch(period, PeriodSlices::End::Included);
    const QDateTime first = atStartOf(m_first);
    const QDateTime afterLast = atStartOf(m_last.addDays(1));
    if (period.startText() < TimeText::of(first)
        && !readStretch(Period(period.start(), first), PeriodSlices::End::Excluded))
        return false;
    if (!readWholeDays())
        return false;
    return TimeText::of(afterLast) > period.endText()
        || readStretch(Period(afterLast, period.end()), PeriodSlices::End::Included);
}

// The whole days before today, from the first to the last that holds
// records; none where there is no roll-up or the run's subgroups or shift
// need more of a record than its hour. Days that gained records since the
// roll-up last looked are forgotten first.
bool QualityDays::planWholeDays()
{
    const Period &period = m_request.period();
    if (!m_rollup || !period.hours().isWholeDay() || m_request.subgroupSize() > 0)
        return true;
    QDate first = period.firstWholeDay();
    QDate last = period.lastWholeDay();
    if (!first.isValid() || !last.isValid())
        return true;
    last = std::min(last, m_today.addDays(-1));
    if (first > last)
        return true;
    RecordSpan span;
    if (!RecordSpan::read(m_db, m_request.selection().table(), DayMark::startOf(first),
                          lastSecondOf(last), span, m_error))
        return false;
    if (span.isEmpty() || !span.firstDay().isValid() || !span.lastDay().isValid())
        return true;
    first = std::max(first, span.firstDay());
    last = std::min(last, span.lastDay());
    // A record stamped after the period's end but before the next day (a
    // stamp not in the stored form) makes the last day partial.
    QString latest;
    if (first <= last && !DayMark::readLatest(m_db, last, latest, m_error))
        return false;
    if (latest > period.endText())
        last = last.addDays(-1);
    return first > last || takeStored(first, last);
}

// The stored days' counts and readings, once the days that gained records
// since the roll-up last looked are forgotten.
bool QualityDays::takeStored(const QDate &first, const QDate &last)
{
    AddedDays added;
    if (!m_rollup->forgetAddedSince(m_db, added, m_error))
        return false;
    m_first = first;
    m_last = last;
    m_stored = m_rollup->days(first, last);
    m_storedNg = m_rollup->hoursOf(QLatin1String(NgName), first, last);
    const QMap<QDate, QByteArray> stored =
        m_rollup->readings(first, last, m_request.model(), m_request.measure().key());
    for (auto it = stored.cbegin(); it != stored.cend(); ++it) {
        if (const std::optional<MeasureDay> readings = MeasureDay::fromBytes(*it))
            m_readings.insert(it.key(), *readings);
    }
    return true;
}

// What a run without the roll-up reads: the model's rows and every model's
// counts per hour, in one pass over the stretch's records: the model's
// test costs a look at every record's row all the same.
bool QualityDays::readStretch(const Period &period, PeriodSlices::End end)
{
    constexpr int ModelColumn = 4;
    const Period stretch(period.start(), period.end(), m_request.period().hours());
    PeriodSlices rows(m_db, RecordSelection::production(stretch), end);
    HourShares shares(*m_tally);
    const QByteArray model = m_request.model().toUtf8();
    const std::string_view modelName(model.constData(), size_t(model.size()));
    const bool read = rows.readRows(
        m_tally->columns() + QStringLiteral(",model"),
        [&](const StatementRows &row) {
            const QualityTally::Record record = QualityTally::recordOf(row);
            shares.count(record.time, isNg(row, ModelColumn));
            // As the statement's model = ? compares: a text of the same bytes.
            if (row.kind(ModelColumn) == StatementRows::Kind::Text
                && row.text(ModelColumn) == modelName)
                m_tally->add(record);
        },
        m_progress);
    shares.flush();
    if (!read)
        m_error = rows.lastError();
    return read;
}

// Stored days are replayed; each run of the others is read again in one pass.
bool QualityDays::readWholeDays()
{
    for (QDate day = m_first; day <= m_last;) {
        if (isStored(day)) {
            replay(day);
            day = day.addDays(1);
            continue;
        }
        QDate end = day;
        while (end < m_last && !isStored(end.addDays(1)))
            end = end.addDays(1);
        if (!readAgain(day, end))
            return false;
        day = end.addDays(1);
    }
    return true;
}

// Readings are trusted with their day's counts, and only while they hold as
// many records as the counts give the model.
bool QualityDays::isStored(const QDate &day) const
{
    const auto counts = m_stored.constFind(day);
    const auto readings = m_readings.constFind(day);
    return counts != m_stored.cend() && readings != m_readings.cend()
        && counts->counts.perModel().value(m_request.model()) == readings->size();
}

void QualityDays::replay(const QDate &day)
{
    const MeasureDay &readings = m_readings[day];
    std::string hours[HoursADay];
    const std::string date = day.toString(Qt::ISODate).toStdString();
    for (int hour = 0; hour < HoursADay; ++hour)
        hours[hour] = date + (hour < 10 ? " 0" : " ") + std::to_string(hour);
    // Subgroups of an hour need no key.
    for (int record = 0; record < readings.size(); ++record)
        m_tally->add({hours[readings.hour(record)], 0, readings.value(record),
                      readings.score(record)});
    addStoredShares(day);
    if (m_progress)
        m_progress();
}

void QualityDays::addShares(const DayRollup::Day &day)
{
    for (const DayRollup::HourCount &count : day.hours)
        m_tally->addCount(count.model, count.hour, count.records);
}

// A stored day's hours with its NG records: an hour of the day's counts per
// hour is an hour of the counts per hour and model.
void QualityDays::addStoredShares(const QDate &day)
{
    const QMap<QString, qint64> &hours = m_stored[day].counts.perHour();
    const QMap<QString, qint64> ng = m_storedNg.value(day);
    for (auto hour = hours.cbegin(); hour != hours.cend(); ++hour)
        m_tally->addShare(hour.key(), hour.value(), ng.value(hour.key()));
}

// The days' counts from the roll-up where it holds them, and the model's
// records from the database; readings are kept for the days whose counts
// hold as many of the model's records as were read, every stamp in the
// stored form.
bool QualityDays::readAgain(const QDate &first, const QDate &last)
{
    QDate day = first;
    while (day <= last) {
        QDate end = day;
        while (end < last && m_stored.contains(day) == m_stored.contains(end.addDays(1)))
            end = end.addDays(1);
        if (m_stored.contains(day)) {
            for (QDate stored = day; stored <= end; stored = stored.addDays(1))
                addStoredShares(stored);
        } else if (!countAgain(day, end)) {
            return false;
        }
        day = end.addDays(1);
    }
    QMap<QDate, MeasureDay> read;
    const Each add = [this](const QualityTally::Record &record) { m_tally->add(record); };
    if (!readDays(m_db, m_request.model(), m_request.measure(), first, last, read, m_error, add,
                  m_progress))
        return false;
    for (QDate day = first; day <= last; day = day.addDays(1))
        keepReadings(day, read.value(day));
    return true;
}

// Every model's records of days the roll-up does not hold, by hour and model.
bool QualityDays::countAgain(const QDate &first, const QDate &last)
{
    QMap<QDate, DayMark> marks;
    QMap<QDate, DayRollup::Day> fresh;
    if (!DayMark::read(m_db, first, last, marks, m_error)
        || !RollupCount::countAgain(m_db, first, last, marks, fresh, m_error))
        return false;
    for (auto day = fresh.cbegin(); day != fresh.cend(); ++day) {
        addShares(*day);
        // A record that came or went while the day was read keeps it out.
        if (day->counts.total() == day->mark.records)
            m_newDays.insert(day.key(), *day);
    }
    return true;
}

void QualityDays::keepReadings(const QDate &day, const MeasureDay &readings)
{
    const auto stored = m_stored.constFind(day);
    const auto fresh = m_newDays.constFind(day);
    const DayRollup::Day *counts = stored != m_stored.cend() ? &*stored
        : fresh != m_newDays.cend()                         ? &*fresh
                                                            : nullptr;
    if (counts && counts->irregular == 0
        && counts->counts.perModel().value(m_request.model()) == readings.size())
        m_newReadings.insert(day, readings.toBytes());
}

bool QualityDays::readDays(DataBaseSql &db, const QString &model, const QualityMeasure &measure,
                           const QDate &first, const QDate &last, QMap<QDate, MeasureDay> &days,
                           QSqlError &error, const Each &each,
                           const std::function<void()> &progress)
{
    const Period period(atStartOf(first), atStartOf(last.addDays(1)));
    PeriodSlices rows(db, RecordSelection::production(period, model), PeriodSlices::End::Excluded);
    std::string dayOfRow;
    MeasureDay *readings = nullptr;
    const bool read = rows.readRows(
        QualityTally::columnsOf(measure),
        [&](const StatementRows &row) {
            const QualityTally::Record record = QualityTally::recordOf(row);
            if (each)
                each(record);
            const std::string_view stamp = record.time;
            if (!readings || stamp.substr(0, DayLength) != dayOfRow) {
                dayOfRow = std::string(stamp.substr(0, DayLength));
                readings = &days[QDate::fromString(QString::fromStdString(dayOfRow), Qt::ISODate)];
            }
            // A day with a stamp out of the stored form is never stored:
            // its counts tell so.
            readings->add(std::max(hourOf(stamp), 0), record.value, record.score);
        },
        progress);
    if (!read)
        error = rows.lastError();
    return read;
}

void QualityDays::keepReadAgain()
{
    if (m_rollup)
        m_rollup->storeReadings(m_newDays, m_request.model(), m_request.measure().key(),
                                m_newReadings);
    m_newDays.clear();
    m_newReadings.clear();
}
