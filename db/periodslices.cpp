#include "db/periodslices.h"

#include "db/databasesql.h"
#include "db/periodbounds.h"
#include "db/productioncounts.h"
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

// A bound as naive wall-clock time: slices are cut in the text's own terms,
// so no daylight-saving change can make two bounds' texts run backwards.
// Invalid unless the text is exactly in the stored form.
QDateTime wallClock(const QString &text)
{
    const QDateTime time(QDate::fromString(text.left(10), QStringLiteral("yyyy-MM-dd")),
                         QTime::fromString(text.mid(11), QStringLiteral("hh:mm:ss")), Qt::UTC);
    return time.isValid() && TimeText::of(time) == text ? time : QDateTime();
}

// What the statistics count a record's hour by: the first characters of its
// stored time, "yyyy-MM-dd hh".
constexpr int HourLength = 13;

// The first `count` characters of `text` as SQLite's substr() counts them: a
// byte from 0xc0 up starts a character that takes the continuation bytes
// (0x80 to 0xbf) after it, any other byte is a character of its own.
std::string_view firstCharacters(std::string_view text, int count)
{
    size_t end = 0;
    for (int character = 0; character < count && end < text.size(); ++character) {
        const auto lead = static_cast<unsigned char>(text[end++]);
        while (lead >= 0xc0 && end < text.size()
               && (static_cast<unsigned char>(text[end]) & 0xc0) == 0x80)
            ++end;
    }
    return text.substr(0, end);
}

// Counts one slice's rows of model and time per model and hour. The rows
// come in time order, so an hour's models are told apart only until the
// next hour begins; rows in another order are counted just the same.
class HourTally
{
public:
    explicit HourTally(const PeriodSlices::CountRow &add)
        : m_add(add)
    {
    }

    void count(const StatementRows &row)
    {
        const std::string_view hour = firstCharacters(row.text(TimeColumn), HourLength);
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
        m_converted = row.value(ModelColumn).toString().toStdString();
        return m_converted;
    }

    const PeriodSlices::CountRow &m_add;
    std::string m_hour;
    // The hour's models by name, the names kept in `m_names`.
    std::unordered_map<std::string_view, qint64> m_models;
    std::deque<std::string> m_names;
    std::string m_converted;
};

} // namespace

PeriodSlices::PeriodSlices(DataBaseSql &db, const QVariantMap &condition, End end)
    : m_db(db)
    , m_condition(condition)
    , m_end(end)
{
}

bool PeriodSlices::count(qint64 &total)
{
    total = 0;
    const QString table = DataBaseSql::tableOf(m_condition);
    const QString filter = DataBaseSql::filterBesidesPeriod(m_condition);
    return forEachSlice(
        [&](const QString &period) {
            return QStringLiteral("select count(*) from %1 where %2%3").arg(table, period, filter);
        },
        [&total](QSqlQuery &rows) {
            while (rows.next())
                total += rows.value(0).toLongLong();
            return rows.lastError();
        });
}

int PeriodSlices::countRecords(DataBaseSql &db, const QString &countSql,
                               const QVariantMap &condition, QSqlError &error)
{
    if (condition.isEmpty())
        return db.fetchCount(countSql, &error);
    qint64 total = 0;
    PeriodSlices slices(db, condition);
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

// The rows are read from SQLite directly and counted here: SQLite's GROUP BY
// sorts every row first, which costs more than the count itself.
bool PeriodSlices::countPerModel(const CountRow &add, const std::function<void()> &sliceDone)
{
    const QString filter = DataBaseSql::filterBesidesPeriod(m_condition);
    return forEachSlice(
        [&](const QString &period) {
            return QStringLiteral("select model,time from wftable where %1%2").arg(period, filter);
        },
        [&](QSqlQuery &rows) {
            StatementRows records(rows);
            HourTally tally(add);
            while (records.next())
                tally.count(records);
            tally.flush();
            if (sliceDone)
                sliceDone();
            return records.error();
        });
}

// Every slice starts at its own bound, inclusive, and ends before the next
// one's start; the last one ends at the period's end, as one statement over
// the period would.
bool PeriodSlices::forEachSlice(const Statement &statement, const Rows &take)
{
    const QString startText = m_condition.value(QStringLiteral("time1")).toString();
    const QString endText = m_condition.value(QStringLiteral("time2")).toString();
    const QDateTime start = wallClock(startText);
    const QDateTime end = wallClock(endText);
    if (!start.isValid() || !end.isValid() || start >= end)
        return runSlice(statement(PeriodBounds::from(startText) + QStringLiteral(" and ")
                                  + endTest(endText)),
                        take);

    QDateTime from = start;
    qint64 secs = FirstSliceSecs;
    while (from < end) {
        if (m_db.stopRequested()) {
            m_error = QSqlError();
            return false;
        }
        const QDateTime to = std::min(from.addSecs(secs), end);
        const QString upper = to == end ? endTest(endText) : PeriodBounds::before(TimeText::of(to));
        const QString period = PeriodBounds::from(TimeText::of(from)) + QStringLiteral(" and ") + upper;
        const SliceClock clock(m_db);
        if (!runSlice(statement(period), take))
            return false;
        secs = clock.nextLength(secs, ShortestSliceSecs, LongestSliceSecs);
        from = to;
    }
    return true;
}

QString PeriodSlices::endTest(const QString &endText) const
{
    return m_end == End::Included ? PeriodBounds::until(endText) : PeriodBounds::before(endText);
}

bool PeriodSlices::runSlice(const QString &sql, const Rows &take)
{
    QSqlQuery rows;
    m_db.execSql(sql, rows);
    m_error = take(rows);
    const bool ok = !m_error.isValid();
    rows.finish();
    return ok;
}
