#include "db/periodslices.h"

#include "db/databasesql.h"
#include "db/productioncounts.h"
#include "db/recordspan.h"
#include "db/sliceclock.h"
#include "db/statementrows.h"
#include "db/timetext.h"

#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>

namespace {

// The first slice's length, and how short or long a slice may be.
constexpr qint64 FirstSliceSecs = 60 * 60;
constexpr qint64 ShortestSliceSecs = 1;
constexpr qint64 LongestSliceSecs = 31 * 24 * 60 * 60;
// The records a kept slice holds at most, where its seconds allow: half of
// them are walked in about the time of a page's statement.
constexpr qint64 KeptSliceRecords = 10000;

// A bound as naive wall-clock time: slices are cut in the text's own terms,
// so no daylight-saving change can make two bounds' texts run backwards.
QDateTime wallClock(const QDateTime &time)
{
    return QDateTime(time.date(), time.time(), Qt::UTC);
}

// What the statistics count a record's hour by: the first characters of its
// stored time, "yyyy-MM-dd hh".
constexpr int HourLength = 13;

// "yyyy-MM-dd hh:mm:ss", the form the station stores.
bool isStoredForm(std::string_view time)
{
    constexpr std::string_view Form = "0000-00-00 00:00:00";
    if (time.size() != Form.size())
        return false;
    for (size_t i = 0; i < Form.size(); ++i) {
        const bool digit = time[i] >= '0' && time[i] <= '9';
        if (Form[i] == '0' ? !digit : time[i] != Form[i])
            return false;
    }
    return true;
}

// Counts one slice's rows of model and time per model and hour. The rows
// come in time order, so an hour's models are told apart only until the
// next hour begins; rows in another order are counted just the same.
class HourTally
{
public:
    HourTally(const PeriodSlices::CountRow &add,
              const std::function<void(const QString &stamp)> &irregular)
        : m_add(add)
        , m_irregular(irregular)
    {
    }

    void count(const StatementRows &row)
    {
        const std::string_view time = row.text(TimeColumn);
        const std::string_view hour = TimeText::firstCharacters(time, HourLength);
        if (m_irregular && !isStoredForm(time))
            m_irregular(QString::fromUtf8(time.data(), int(time.size())));
        if (hour != m_hour) {
            flush();
            m_hour.assign(hour);
        }
        const std::string_view model = nameOf(row);
        const auto counted = m_models.find(model);
        if (counted != m_models.end()) {
            ++counted->second;
            return;
        }
        m_names.emplace_back(model);
        m_models.emplace(m_names.back(), 1);
    }

    // Hands on the counts of the current hour.
    void flush()
    {
        const QString hour = QString::fromUtf8(m_hour.data(), int(m_hour.size()));
        for (const auto &[name, records] : m_models)
            m_add(QString::fromUtf8(name.data(), int(name.size())), hour, records);
        m_models.clear();
        m_names.clear();
    }

private:
    static constexpr int ModelColumn = 0;
    static constexpr int TimeColumn = 1;

    // A stored text as it is, NULL as the empty name; a number or a blob as
    // the driver would turn it into text.
    std::string_view nameOf(const StatementRows &row)
    {
        switch (row.kind(ModelColumn)) {
        case StatementRows::Kind::Null:
            return std::string_view("");
        case StatementRows::Kind::Text:
            return row.text(ModelColumn);
        default:
            break;
        }
        // A binary name is a name of its own, never the empty one nor a
        // text's: it is shown as its bytes in hex.
        if (row.kind(ModelColumn) == StatementRows::Kind::Blob)
            m_converted = ProductionCounts::binaryName(row.blob(ModelColumn)).toStdString();
        else
            m_converted = row.value(ModelColumn).toString().toStdString();
        return m_converted;
    }

    const PeriodSlices::CountRow &m_add;
    const std::function<void(const QString &stamp)> &m_irregular;
    std::string m_hour;
    // The hour's models by name, the names kept in `m_names`.
    std::unordered_map<std::string_view, qint64> m_models;
    std::deque<std::string> m_names;
    std::string m_converted;
};

} // namespace

PeriodSlices::PeriodSlices(DataBaseSql &db, const RecordSelection &selection, End end)
    : m_db(db)
    , m_selection(selection)
    , m_end(end)
{
}

bool PeriodSlices::count(qint64 &total)
{
    total = 0;
    return forEachSlice(QStringLiteral("count(*)"), [this, &total](QSqlQuery &rows) {
        while (rows.next())
            m_slice.records += rows.value(0).toLongLong();
        total += m_slice.records;
        if (m_table)
            m_table->add(m_slice);
        return rows.lastError();
    });
}

void PeriodSlices::keepSlices(SliceTable &table)
{
    m_table = &table;
}

int PeriodSlices::countRecords(DataBaseSql &db, const RecordSelection &selection, QSqlError &error,
                               const Reached &reached, SliceTable *table)
{
    qint64 total = 0;
    PeriodSlices slices(db, selection);
    slices.reportReached(reached);
    if (table)
        slices.keepSlices(*table);
    if (!slices.count(total))
        error = slices.lastError();
    return int(total);
}

bool PeriodSlices::countPerModel(ProductionCounts &counts,
                                 const std::function<void(qint64 counted)> &counted)
{
    return countPerModel(
        [&counts](const QString &model, const QString &hour, qint64 records) {
            counts.add(model, hour, records);
        },
        [&] {
            if (counted)
                counted(counts.total());
        });
}

// The rows are read from SQLite directly and counted here, per model and
// hour, in the order the time index gives them, so that one pass gives the
// hours with the models. It costs about what SQLite's own GROUP BY of the
// model over the same rows costs, neither more nor less: alone, on a year of
// 1 M records with 2 KB pictures, 939 against 905 ms, and 4,027 against
// 4,043 ms on a loaded machine; reading the rows is most of either.
bool PeriodSlices::countPerModel(const CountRow &add, const std::function<void()> &sliceDone)
{
    HourTally tally(add, m_irregular);
    // An hour's counts are handed on at the end of each slice, so that
    // `sliceDone` hears of every record read so far.
    return readRows(
        QStringLiteral("model,time"), [&tally](const StatementRows &row) { tally.count(row); },
        [&] {
            tally.flush();
            if (sliceDone)
                sliceDone();
        });
}

bool PeriodSlices::readRows(const QString &columns, const RowTake &take,
                            const std::function<void()> &sliceDone)
{
    return forEachSlice(columns, [&](QSqlQuery &rows) {
        StatementRows records(rows);
        while (records.next())
            take(records);
        if (sliceDone)
            sliceDone();
        return records.error();
    });
}

void PeriodSlices::reportReached(const Reached &reached)
{
    m_reached = reached;
}

void PeriodSlices::setPeriod(const Period &period)
{
    m_selection = m_selection.withPeriod(period);
}

void PeriodSlices::noteIrregularStamps(const std::function<void(const QString &stamp)> &note)
{
    m_irregular = note;
}

// Every slice starts at its own bound, inclusive, and ends before the next
// one's start; the last one ends at the period's end, as one statement over
// the period would. The statements are prepared once.
bool PeriodSlices::forEachSlice(const QString &columns, const Rows &take)
{
    const Period &period = m_selection.period();
    // A period without both bounds holds no record.
    if (!period.start().isValid() || !period.end().isValid())
        return true;
    QDateTime from = wallClock(period.start());
    const QDateTime start = from;
    const QDateTime end = wallClock(period.end());
    QSqlQuery last;
    if (!prepare(last, columns, m_end))
        return false;
    // A period no longer than the first slice is that slice.
    if (from.secsTo(end) <= FirstSliceSecs)
        return runSlice(last, {period.startText(), period.endText(), m_end == End::Included},
                        take);
    QSqlQuery inner;
    QSqlQuery next;
    if (!prepare(inner, columns, End::Excluded) || !prepareNextStamp(next))
        return false;

    qint64 secs = FirstSliceSecs;
    while (from < end) {
        if (m_db.stopRequested()) {
            m_error = QSqlError();
            return false;
        }
        bool none = false;
        if (!skipToRecords(next, from, none))
            return false;
        if (none)
            return true;
        const QDateTime to = std::min(from.addSecs(secs), end);
        const bool isLast = to == end;
        const SliceClock clock(m_db);
        const SliceTable::Slice slice{TimeText::of(from),
                                      isLast ? period.endText() : TimeText::of(to),
                                      isLast && m_end == End::Included};
        if (!runSlice(isLast ? last : inner, slice, take))
            return false;
        secs = clock.nextLength(secs, ShortestSliceSecs, LongestSliceSecs);
        if (m_table)
            secs = std::min(secs, keptLength(from.secsTo(to)));
        from = to;
        if (m_reached)
            m_reached(start.secsTo(to), start.secsTo(end));
    }
    return true;
}

// A slice kept holds about KeptSliceRecords records at most, judged by the
// slice of `length` seconds just counted: a page found by its position
// walks the keys of one such slice.
qint64 PeriodSlices::keptLength(qint64 length) const
{
    if (m_slice.records == 0)
        return LongestSliceSecs;
    return std::clamp(length * KeptSliceRecords / m_slice.records, ShortestSliceSecs,
                      LongestSliceSecs);
}

bool PeriodSlices::prepareNextStamp(QSqlQuery &query)
{
    return prepared(query, QStringLiteral("select min(time) from %1 where time >= ? and time <= ?")
                               .arg(m_selection.table()));
}

// Where no record lies between `from` and the day of the next one, the next
// slice starts on that day: a period from the year 1 costs what its days
// with records cost. `none` tells that no record is left in the period.
bool PeriodSlices::skipToRecords(QSqlQuery &next, QDateTime &from, bool &none)
{
    next.bindValue(0, TimeText::of(from));
    next.bindValue(1, m_selection.period().endText());
    if (!m_db.execPrepared(next) || !next.next()) {
        m_error = next.lastError();
        return !m_error.isValid();
    }
    none = next.isNull(0);
    const QDate day = RecordSpan::dayHolding(next.value(0).toString());
    next.finish();
    if (day.isValid())
        from = std::max(from, QDateTime(day, QTime(0, 0), Qt::UTC));
    return true;
}

bool PeriodSlices::prepare(QSqlQuery &query, const QString &columns, End end)
{
    const QString besides = m_selection.conditionBesidesBounds();
    return prepared(query, QStringLiteral("select %1 from %2 where time >= ? and time %3 ?%4")
                               .arg(columns, m_selection.table(),
                                    end == End::Included ? QStringLiteral("<=")
                                                         : QStringLiteral("<"),
                                    besides.isEmpty() ? QString()
                                                      : QStringLiteral(" and ") + besides));
}

bool PeriodSlices::prepared(QSqlQuery &query, const QString &statement)
{
    const auto known = m_prepared.constFind(statement);
    if (known != m_prepared.cend()) {
        query = *known;
        return true;
    }
    const QSqlDatabase db = m_db.database();
    // A connection that could not be opened (the file gone) fails with its reason.
    if (!db.isOpen()) {
        m_error = db.lastError();
        return false;
    }
    query = QSqlQuery(db);
    query.setForwardOnly(true);
    if (!query.prepare(statement)) {
        m_error = query.lastError();
        return false;
    }
    m_prepared.insert(statement, query);
    return true;
}

bool PeriodSlices::runSlice(QSqlQuery &query, const SliceTable::Slice &slice, const Rows &take)
{
    m_slice = slice;
    const QVariantList values = QVariantList{slice.from, slice.to}
        + m_selection.valuesBesidesBounds();
    for (int i = 0; i < values.size(); ++i)
        query.bindValue(i, values.at(i));
    m_db.execPrepared(query);
    m_error = take(query);
    const bool ok = !m_error.isValid();
    query.finish();
    return ok;
}
