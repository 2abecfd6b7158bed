/*
 * Keeps per-day production counts in a SQLite file and hands them back for as long as they can be
 * trusted. prepare() opens or rebuilds the file and reads its generation, forgetAddedSince() drops
 * the days that gained records or leaves them pending, days() answers from memory or from the
 * tables, and storeReadings() writes what was counted anew. That order matters: the generation and
 * the key seen early are compared again inside the storing transaction, and a difference means
 * nothing is stored. Totals held in memory mirror the file, so the writes made here have to update
 * both.
 */
#include "stats/dayrollup.h"

#include "db/addeddays.h"
#include "db/statementrows.h"
#include "stats/rollupdays.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>
#include <tuple>
#include <utility>

#include <sys/stat.h>

namespace {

// How long a statement waits for another viewer writing the same file.
constexpr int BusyTimeoutMs = 2000;

// The keys of rollup_info beside the version and the database.
const QString HighestKey = QStringLiteral("highest_key");
// Counts the clean-up's forgetting of days.
const QString Generation = QStringLiteral("generation");

// The key of a file: its path, device, inode and birth time, so that a file
// put in place of another has another key. Stored with a roll-up for the
// database it was counted from; kept for the roll-up's own file, so that one
// deleted while open is noticed.
QString fileKeyOf(const QString &path)
{
    // A file that is missing still gets a key, of its path, zeros and an empty birth time. A
    // roll-up deleted while open therefore compares as different from the key noted when it was
    // there.
    const QFileInfo info(path);
    struct stat status = {};
    const bool exists = ::stat(QFile::encodeName(info.absoluteFilePath()).constData(), &status) == 0;
    return QStringLiteral("%1|%2:%3|%4")
        .arg(info.absoluteFilePath())
        .arg(exists ? quint64(status.st_dev) : 0)
        .arg(exists ? quint64(status.st_ino) : 0)
        .arg(info.birthTime().toString(Qt::ISODateWithMs));
}

// ISO text such as 2024-03-05 sorts as its date does, which the statements rely on when they
// compare days with between, <= and order by.
QString dayText(const QDate &day)
{
    return day.toString(Qt::ISODate);
}

// A NULL model and the empty name are one name; the file holds the empty text.
QString nameText(const QString &name)
{
    // A null QString would be bound as SQL NULL, which the not null columns refuse and which
    // "model = ?" does not match.
    return name.isNull() ? QString(QLatin1String("")) : name;
}

QDate dayOf(const QVariant &text)
{
    return QDate::fromString(text.toString(), Qt::ISODate);
}

// The file's texts are its own, written from QString: always UTF-8.
QString textOf(std::string_view text)
{
    return QString::fromUtf8(text.data(), int(text.size()));
}

// Rows come in the order of their day: each new day is parsed once.
class DayColumn
{
public:
    // Keeps a reference to `rows`, which has to outlive this object; column 0 of the statement
    // must be the day.
    explicit DayColumn(const StatementRows &rows)
        : m_rows(rows)
    {
    }

    // The day of the current row; true when it is another than the last row's.
    bool next()
    {
        // The raw text is compared before anything is parsed, so twenty rows of 2024-03-05 cost
        // one parse. On the first row m_day is still invalid, so next() returns true there, and
        // callers rely on that to set up their day.
        const std::string_view text = m_rows.text(0);
        if (m_day.isValid() && text == std::string_view(m_text.constData(), size_t(m_text.size())))
            return false;
        // Copied, because it is compared with the text of later rows after the statement has moved
        // on.
        m_text = QByteArray(text.data(), int(text.size()));
        m_day = QDate::fromString(QString::fromLatin1(m_text), Qt::ISODate);
        return true;
    }

    QDate day() const { return m_day; }

private:
    const StatementRows &m_rows;
    QByteArray m_text;
    QDate m_day;
};

// Binds `values` to the placeholders by position. On false the reason is still in the query's
// lastError(), for the caller to pick up.
bool run(QSqlQuery &query, const QString &statement, const QVariantList &values = {})
{
    if (!query.prepare(statement))
        return false;
    for (const QVariant &value : values)
        query.addBindValue(value);
    return query.exec();
}

// UTC in a fixed ISO form: the order of the texts is the order of the times, also across a change
// to or from summer time, so "order by checked" finds the oldest.
QString checkedNow()
{
    return QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);
}

// The statements that store days, prepared once for a whole write.
class StoreStatements
{
public:
    explicit StoreStatements(const QSqlDatabase &db)
        : m_day(db)
        , m_clearModels(db)
        , m_clearHours(db)
        , m_clearHourModels(db)
        , m_clearReadings(db)
        , m_model(db)
        , m_hour(db)
        , m_hourModel(db)
    {
        // The inserts name no columns, so their values must keep the column order of
        // createLayout(); a change of a table there needs the same change here.
        m_prepared = m_day.prepare(QStringLiteral("insert or replace into days values (?, ?, ?, ?)"))
            && m_clearModels.prepare(QStringLiteral("delete from day_models where day = ?"))
            && m_clearHours.prepare(QStringLiteral("delete from day_hours where day = ?"))
            && m_clearHourModels.prepare(QStringLiteral("delete from day_hour_models where day = ?"))
            && m_clearReadings.prepare(QStringLiteral("delete from day_readings where day = ?"))
            && m_model.prepare(QStringLiteral("insert into day_models values (?, ?, ?)"))
            && m_hour.prepare(QStringLiteral("insert into day_hours values (?, ?, ?)"))
            && m_hourModel.prepare(QStringLiteral("insert into day_hour_models values (?, ?, ?, ?)"));
    }

    bool prepared() const { return m_prepared; }

    // Replaces the day in all tables; to be called inside a transaction, as a failure part way
    // leaves the day half written until the rollback.
    bool storeDay(const QString &day, const DayRollup::Day &counts, const QString &checked)
    {
        // The old rows go before the new ones come. Were A 5 and B 3 stored and the day now
        // counted as A 8, a B row left behind would make 11 against a mark of 8, and addsUp()
        // would reject the day.
        bool ok = exec(m_day, {day, counts.mark.records, counts.irregular, checked})
            && exec(m_clearModels, {day}) && exec(m_clearHours, {day})
            && exec(m_clearHourModels, {day}) && exec(m_clearReadings, {day});
        const QMap<QString, qint64> &perModel = counts.counts.perModel();
        for (auto it = perModel.cbegin(); ok && it != perModel.cend(); ++it)
            ok = exec(m_model, {day, nameText(it.key()), it.value()});
        const QMap<QString, qint64> &perHour = counts.counts.perHour();
        for (auto it = perHour.cbegin(); ok && it != perHour.cend(); ++it)
            ok = exec(m_hour, {day, it.key(), it.value()});
        // The table's primary key is day, hour and model: an hour and model listed twice in
        // `hours` fails the insert, and with it the whole write.
        for (auto it = counts.hours.cbegin(); ok && it != counts.hours.cend(); ++it)
            ok = exec(m_hourModel, {day, it->hour, nameText(it->model), it->records});
        return ok;
    }

    QString errorText() const { return m_errorText; }

private:
    bool exec(QSqlQuery &query, const QVariantList &values)
    {
        // The statements are reused from day to day, so all placeholders are bound again by
        // position; `values` needs one entry for each.
        for (int i = 0; i < values.size(); ++i)
            query.bindValue(i, values.at(i));
        if (query.exec())
            return true;
        // The callers stop at the first failure, so this stays the reason of the statement that
        // failed first.
        m_errorText = query.lastError().text();
        return false;
    }

    QSqlQuery m_day;
    QSqlQuery m_clearModels;
    QSqlQuery m_clearHours;
    QSqlQuery m_clearHourModels;
    // A day stored anew keeps no readings of the records it held before.
    QSqlQuery m_clearReadings;
    QSqlQuery m_model;
    QSqlQuery m_hour;
    QSqlQuery m_hourModel;
    bool m_prepared = false;
    QString m_errorText;
};

} // namespace

// Qt's connections are registered by name for the whole process; the object's address in hex keeps
// two roll-ups alive at once apart. No file is touched until prepare() or forgetThrough().
DayRollup::DayRollup(const QString &filePath, const QString &databasePath)
    : m_filePath(filePath)
    , m_databasePath(databasePath)
    , m_connection(QStringLiteral("rimscan-rollup-%1").arg(quintptr(this), 0, 16))
    , m_pHeld(std::make_unique<RollupDays>())
{
}

DayRollup::~DayRollup()
{
    // Without this the connection would stay registered under the address, which a later object
    // may get again.
    close();
}

void DayRollup::Day::addTo(ProductionCounts &into,
                          const std::function<bool(const QString &hour)> &take) const
{
    // Without a filter the summed counts are enough. With one, `hours` is needed: a day read with
    // Detail::Totals has none there and would add nothing.
    if (!take) {
        into.add(counts);
        return;
    }
    for (const HourCount &count : hours) {
        if (take(count.hour))
            into.add(count.model, count.hour, count.records);
    }
}

// The mark is taken as given and not compared with `hours`; addsUp() does that. Hours 08 A 3, 08 B
// 2 and 09 A 4 give A 7 and B 2 per model, and 5 and 4 per hour.
DayRollup::Day DayRollup::Day::of(const DayMark &mark, qint64 irregular,
                                  const QVector<HourCount> &hours)
{
    Day day;
    day.mark = mark;
    day.irregular = irregular;
    day.hours = hours;
    for (const HourCount &count : hours)
        day.counts.add(count.model, count.hour, count.records);
    return day;
}

qint64 DayRollup::Day::hoursTotal() const
{
    qint64 records = 0;
    for (const HourCount &count : hours)
        records += count.records;
    return records;
}

bool DayRollup::Day::operator==(const Day &other) const
{
    // Works on copies, so that two days with the same counts are equal in whatever order their
    // hours were gathered, and neither day is changed.
    const auto sorted = [](QVector<HourCount> hours) {
        std::sort(hours.begin(), hours.end(), [](const HourCount &a, const HourCount &b) {
            return std::tie(a.hour, a.model) < std::tie(b.hour, b.model);
        });
        return hours;
    };
    return mark.sameRecords(other.mark) && irregular == other.irregular && counts == other.counts
        && sorted(hours) == sorted(other.hours);
}

bool DayRollup::prepare()
{
    // Whatever an earlier run saw or left pending is dropped. With m_keySeen at -1 a store checks
    // the generation alone until forgetAddedSince() has read a key.
    m_errorText.clear();
    m_keySeen = -1;
    m_pendingKey = -1;
    m_pendingDays.clear();
    // Taken anew at each call, since the database may have been replaced meanwhile, and before
    // belongsHere() and createLayout(), which compare it and write it.
    m_databaseIdentity = fileKeyOf(m_databasePath);
    // A file deleted or replaced while open is written anew at its path.
    const bool isOpen = QSqlDatabase::database(m_connection, false).isOpen()
        && fileKeyOf(m_filePath) == m_fileIdentity;
    // SQLite opens a file without reading it, so random bytes can pass open() and fail only at the
    // query in belongsHere(). Both that and a failed open() end in a rebuild.
    const bool ready = (isOpen || open()) ? belongsHere() || rebuild() : rebuild();
    if (ready) {
        // Read after the steps above, which may have put a new file at the path. The generation
        // noted here is what nothingForgottenSince() compares with at the store.
        m_fileIdentity = fileKeyOf(m_filePath);
        m_generation = info(Generation);
    }
    return ready;
}

bool DayRollup::open()
{
    // The name must be free before addDatabase() takes it again.
    close();
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    db.setDatabaseName(m_filePath);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(BusyTimeoutMs));
    return db.open() || fail(db.lastError().text());
}

void DayRollup::close()
{
    // SQLite's data version can be compared only within one connection, so days held under the old
    // connection cannot be checked against the next one.
    m_pHeld->clear();
    if (!QSqlDatabase::contains(m_connection))
        return;
    // The temporary handle is gone at the end of this statement; removeDatabase() wants no handle
    // of the connection left in use. The `false` keeps Qt from opening the connection just to
    // close it.
    QSqlDatabase::database(m_connection, false).close();
    QSqlDatabase::removeDatabase(m_connection);
}

// The file's own note of its version and database; a file that cannot be
// read (empty, random bytes) has none.
bool DayRollup::belongsHere() const
{
    QSqlQuery info(QSqlDatabase::database(m_connection, false));
    if (!run(info, QStringLiteral("select key,value from rollup_info")))
        return false;
    QMap<QString, QString> values;
    while (info.next())
        values.insert(info.value(0).toString(), info.value(1).toString());
    // A missing key yields an empty text and fails the comparison. A file noting version 3 is
    // refused while Version is 4, and prepare() then rebuilds it.
    return values.value(QStringLiteral("version")) == QString::number(Version)
        && values.value(QStringLiteral("database")) == m_databaseIdentity;
}

// A file that is not this database's roll-up goes, with any journal left of
// an interrupted write, which would otherwise be played into the new file.
bool DayRollup::rebuild()
{
    // The order counts: the layout is created without "if not exists", so a file that could not be
    // removed must stop the rebuild here.
    return removeFiles() && open() && createLayout();
}

bool DayRollup::removeFiles()
{
    // A connection left open would go on using the file after its removal.
    close();
    for (const QString &suffix : {QString(), QStringLiteral("-journal"), QStringLiteral("-wal"),
                                  QStringLiteral("-shm")}) {
        QFile file(m_filePath + suffix);
        // A file that is not there is no failure: usually the journals are absent.
        if (file.exists() && !file.remove())
            return fail(file.errorString());
    }
    return true;
}

bool DayRollup::createLayout()
{
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    QSqlQuery query(db);
    // One transaction, so a file that names its version has all its tables. The generation starts
    // at 0 and no highest key is written, which highestKey() reports as -1.
    const bool created = db.transaction()
        && run(query, QStringLiteral("create table rollup_info (key text primary key, value text)"))
        && run(query, QStringLiteral("create table days (day text primary key,"
                                     " records integer not null, irregular integer not null,"
                                     " checked text not null)"))
        && run(query, QStringLiteral("create table day_models (day text not null,"
                                     " model text not null, records integer not null,"
                                     " primary key (day, model)) without rowid"))
        && run(query, QStringLiteral("create table day_hours (day text not null,"
                                     " hour text not null, records integer not null,"
                                     " primary key (day, hour)) without rowid"))
        && run(query, QStringLiteral("create table day_hour_models (day text not null,"
                                     " hour text not null, model text not null,"
                                     " records integer not null,"
                                     " primary key (day, hour, model)) without rowid"))
        && run(query, QStringLiteral("create table day_readings (day text not null,"
                                     " model text not null, measure text not null,"
                                     " checked text not null, readings blob not null,"
                                     " primary key (day, model, measure)) without rowid"))
        && run(query, QStringLiteral("insert into rollup_info values ('version', ?), ('database', ?),"
                                     " (?, 0)"),
               {QString::number(Version), m_databaseIdentity, Generation})
        && db.commit();
    if (created)
        return true;
    // Taken before the rollback and close(), while the query and the connection still hold the
    // error.
    const QString reason = query.lastError().isValid() ? query.lastError().text()
                                                       : db.lastError().text();
    db.rollback();
    close();
    return fail(reason);
}

QMap<QDate, DayRollup::Day> DayRollup::days(const QDate &first, const QDate &last, Detail detail)
{
    // Must come before the held days are asked. The data version changes when another connection
    // commits, not with this connection's own writes; those tell m_pHeld themselves through
    // forget() and stored().
    m_pHeld->follow(dataVersion());
    QMap<QDate, Day> found;
    // Memory serves totals only; a request for hours and models reads the file.
    if (detail == Detail::Totals && m_pHeld->holds(first, last)) {
        found = m_pHeld->days(first, last);
    } else if (readDays(first, last, detail, found)) {
        m_pHeld->hold(first, last, found);
    } else {
        // A file whose tables cannot be read, or whose rows do not add up to
        // their days, is not trusted in part: it is rebuilt.
        rebuild();
        // A rebuilt file is at generation 0 without a noted key, and this run's store is compared
        // with that: it writes only if prepare() had read 0 and no key was seen.
        return {};
    }
    // Days added to whose forgetting is still to be written.
    for (const QDate &day : qAsConst(m_pendingDays))
        found.remove(day);
    return found;
}

// One statement a table for the whole range, its rows read straight from
// SQLite's statement: a year is some ten thousand rows.
bool DayRollup::readDays(const QDate &first, const QDate &last, Detail detail,
                         QMap<QDate, Day> &days) const
{
    const QVariantList range{dayText(first), dayText(last)};
    QMap<QDate, QMap<QString, qint64>> perModel;
    QMap<QDate, QMap<QString, qint64>> perHour;
    // The marks come first: they create the entries of `days`, into which readHourModels() puts
    // its rows.
    bool read = readMarks(range, days)
        && readCountsPerDay(QStringLiteral("select day,model,records from day_models"
                                           " where day between ? and ? order by day,model"),
                            range, perModel)
        && readCountsPerDay(QStringLiteral("select day,hour,records from day_hours"
                                           " where day between ? and ? order by day,hour"),
                            range, perHour)
        && (detail == Detail::Totals || readHourModels(range, days));
    for (auto day = days.begin(); read && day != days.end(); ++day) {
        // take() empties the two maps day by day. A marked day without rows gets empty counts,
        // which add up only if its mark is 0.
        day->counts = ProductionCounts(perModel.take(day.key()), perHour.take(day.key()));
        read = addsUp(*day, detail);
    }
    // What is left over belongs to a day without a mark, for example model rows of 2024-03-05 with
    // no such row in days; the file is then not to be believed.
    return read && perModel.isEmpty() && perHour.isEmpty();
}

bool DayRollup::readMarks(const QVariantList &range, QMap<QDate, Day> &days) const
{
    QSqlQuery query = select(QStringLiteral("select day,records,irregular from days"
                                            " where day between ? and ? order by day"),
                             range);
    StatementRows rows(query);
    DayColumn day(rows);
    while (rows.next()) {
        day.next();
        Day &marked = days[day.day()];
        marked.mark.records = rows.integer(1);
        marked.irregular = rows.integer(2);
    }
    // select() does not report a failed statement, so the rows are asked here: a loop without rows
    // alone does not tell an empty range from a failed read.
    return !rows.failed();
}

std::optional<qint64> DayRollup::dataVersion() const
{
    QSqlQuery version = select(QStringLiteral("pragma data_version"), {});
    if (!version.next())
        return std::nullopt;
    return version.value(0).toLongLong();
}

bool DayRollup::addsUp(const Day &day, Detail detail)
{
    // A mark of 10 with models 6 and 4 and hours 7 and 3 adds up; with hours 7 and 2 it does not.
    // The rows per hour and model are checked only where they were read.
    qint64 perHour = 0;
    for (const qint64 records : day.counts.perHour())
        perHour += records;
    return day.counts.total() == day.mark.records && perHour == day.mark.records
        && (detail == Detail::Totals || day.hoursTotal() == day.mark.records);
}

bool DayRollup::readCountsPerDay(const QString &statement, const QVariantList &range,
                                 QMap<QDate, QMap<QString, qint64>> &counts) const
{
    QSqlQuery query = select(statement, range);
    StatementRows rows(query);
    DayColumn day(rows);
    // Set on the first row, for which DayColumn::next() returns true, so it is not null when used.
    QMap<QString, qint64> *ofDay = nullptr;
    while (rows.next()) {
        if (day.next())
            ofDay = &counts[day.day()];
        // The names come in order: each goes in at the end.
        ofDay->insert(ofDay->cend(), textOf(rows.text(1)), rows.integer(2));
    }
    return !rows.failed();
}

bool DayRollup::readHourModels(const QVariantList &range, QMap<QDate, Day> &days) const
{
    QSqlQuery query = select(QStringLiteral("select day,hour,model,records from day_hour_models"
                                            " where day between ? and ?"),
                             range);
    StatementRows rows(query);
    DayColumn day(rows);
    // Rows are added to days that readMarks() found and no entry is created here, so the iterator
    // stays valid. A row of a day without a mark fails the whole read.
    auto ofDay = days.end();
    while (rows.next()) {
        if (day.next())
            ofDay = days.find(day.day());
        if (ofDay == days.end())
            return false;
        ofDay->hours.append({textOf(rows.text(1)), textOf(rows.text(2)), rows.integer(3)});
    }
    return !rows.failed();
}

QSqlQuery DayRollup::select(const QString &statement, const QVariantList &values) const
{
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    // Has to be set before the statement is prepared; Qt then keeps no copy of the rows passed.
    // Readers may therefore only step forward.
    query.setForwardOnly(true);
    run(query, statement, values);
    return query;
}

bool DayRollup::exec(const QString &statement, const QVariantList &values)
{
    // A failure leaves its reason in m_errorText, from where inTransaction() reports it after the
    // rollback.
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    return run(query, statement, values) || fail(query.lastError().text());
}

QDate DayRollup::dayCheckedLongestAgo()
{
    // An empty table and a failed read both give the invalid date.
    QSqlQuery oldest = select(QStringLiteral("select day from days order by checked limit 1"), {});
    return oldest.next() ? dayOf(oldest.value(0)) : QDate();
}

bool DayRollup::markChecked(const QDate &day)
{
    // Moves the day to the end of the order dayCheckedLongestAgo() takes from, so that repeated
    // checks go round all stored days. A day the file does not hold changes no row and still
    // returns true.
    return exec(QStringLiteral("update days set checked = ? where day = ?"),
                {checkedNow(), dayText(day)});
}

std::optional<DayRollup::ReadingsKey> DayRollup::readingsCheckedLongestAgo() const
{
    QSqlQuery oldest = select(QStringLiteral("select day,model,measure from day_readings"
                                             " order by checked limit 1"),
                              {});
    // Also none when the statement failed.
    if (!oldest.next())
        return std::nullopt;
    return ReadingsKey{dayOf(oldest.value(0)), oldest.value(1).toString(),
                       oldest.value(2).toString()};
}

bool DayRollup::markReadingsChecked(const ReadingsKey &key)
{
    return exec(QStringLiteral("update day_readings set checked = ?"
                               " where day = ? and model = ? and measure = ?"),
                {checkedNow(), dayText(key.day), key.model, key.measure});
}

bool DayRollup::removeReadings(const ReadingsKey &key)
{
    // The day's counts stay as they are; only this one row of readings goes.
    return exec(QStringLiteral("delete from day_readings where day = ? and model = ? and measure = ?"),
                {dayText(key.day), key.model, key.measure});
}

bool DayRollup::remove(const QDate &day)
{
    // The delete below does not change the data version seen by this connection, so the copy in
    // memory has to be dropped by hand.
    m_pHeld->forget(day);
    return removeDays(QStringLiteral("day = ?"), {dayText(day)});
}

bool DayRollup::removeDays(const QString &condition, const QVariantList &values)
{
    // The layout has no cascading deletes: a new table with rows per day must be listed here.
    // `condition` goes into the statement as text, so values belong in `values`. Called outside a
    // transaction, a failure part way can leave counts without a mark, which readDays() refuses.
    for (const char *table : {"days", "day_models", "day_hours", "day_hour_models", "day_readings"}) {
        if (!exec(QStringLiteral("delete from %1 where %2").arg(QLatin1String(table), condition),
                  values))
            return false;
    }
    return true;
}

QString DayRollup::info(const QString &key) const
{
    QSqlQuery value = select(QStringLiteral("select value from rollup_info where key = ?"), {key});
    return value.next() ? value.value(0).toString() : QString();
}

bool DayRollup::setInfo(const QString &key, const QVariant &value)
{
    return exec(QStringLiteral("insert or replace into rollup_info values (?, ?)"), {key, value});
}

// Runs `write` as one transaction: all of it or nothing.
bool DayRollup::inTransaction(const std::function<bool()> &write)
{
    // Cleared so that an error text found below is known to come from this write.
    m_errorText.clear();
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    if (!db.transaction())
        return fail(db.lastError().text());
    if (write() && db.commit())
        return true;
    // The text is empty when the commit itself failed; the connection has the reason then. Both
    // are read before the rollback.
    const QString reason = m_errorText.isEmpty() ? db.lastError().text() : m_errorText;
    db.rollback();
    return fail(reason);
}

bool DayRollup::store(const QMap<QDate, Day> &days)
{
    return storeReadings(days, QString(), QString(), {});
}

bool DayRollup::nothingForgottenSince() const
{
    // If prepare() read generation 3 and a clean-up has made it 4, or this run saw key 120 and
    // another has noted 150, the counts may lack what changed in between. A negative m_keySeen
    // leaves the generation as the one test.
    return info(Generation) == m_generation
        && (m_keySeen < 0 || info(HighestKey) == QString::number(m_keySeen));
}

QMap<QDate, QMap<QString, qint64>> DayRollup::hoursOf(const QString &model, const QDate &first,
                                                      const QDate &last) const
{
    // A day without records of the model has no entry, and a failed read is not reported: the map
    // then holds the rows that came before it.
    QMap<QDate, QMap<QString, qint64>> hours;
    readCountsPerDay(QStringLiteral("select day,hour,records from day_hour_models"
                                    " where day between ? and ? and model = ?"),
                     {dayText(first), dayText(last), nameText(model)}, hours);
    return hours;
}

QMap<QDate, QByteArray> DayRollup::readings(const QDate &first, const QDate &last,
                                            const QString &model, const QString &measure) const
{
    QMap<QDate, QByteArray> found;
    QSqlQuery rows = select(QStringLiteral("select day,readings from day_readings"
                                           " where day between ? and ? and model = ?"
                                           " and measure = ?"),
                            {dayText(first), dayText(last), nameText(model), measure});
    while (rows.next())
        found.insert(dayOf(rows.value(0)), rows.value(1).toByteArray());
    return found;
}

bool DayRollup::storeReadings(const QMap<QDate, Day> &days, const QString &model,
                              const QString &measure, const QMap<QDate, QByteArray> &readings)
{
    // Taken out whatever the outcome. If the write fails, the file keeps its old key and the next
    // forgetAddedSince() finds the same records again.
    const qint64 pendingKey = std::exchange(m_pendingKey, -1);
    const QSet<QDate> pendingDays = std::exchange(m_pendingDays, {});
    // A pending key alone is still worth a write.
    if (days.isEmpty() && readings.isEmpty() && pendingKey < 0)
        return true;
    bool storedDays = false;
    const bool written = inTransaction([&] {
        // Asked inside the transaction, so that no other connection's commit falls between this
        // check and the writes. Returning true here is a success that stored nothing; storedDays
        // stays false.
        if (!nothingForgottenSince())
            return true;
        // The key of the records this run found added, their days forgotten
        // first (another connection may have stored one since); the days
        // stored below were counted after, with those records.
        if (pendingKey >= 0 && !forgetAndNote(pendingDays, pendingKey))
            return false;
        StoreStatements statements(QSqlDatabase::database(m_connection, false));
        bool ok = statements.prepared();
        const QString checked = checkedNow();
        for (auto it = days.cbegin(); ok && it != days.cend(); ++it)
            ok = statements.storeDay(dayText(it.key()), *it, checked);
        if (!ok)
            return fail(statements.errorText());
        // Readings only of days the file holds, so that they go when their day goes.
        for (auto it = readings.cbegin(); ok && it != readings.cend(); ++it)
            ok = exec(QStringLiteral("insert or replace into day_readings"
                                     " select day, ?, ?, ?, ? from days where day = ?"),
                      {nameText(model), measure, checked, *it, dayText(it.key())});
        storedDays = ok;
        return ok;
    });
    // Memory follows only after the commit. m_keySeen moves along because the file now holds the
    // new key: with 120 seen and 150 written, a second store of this run would otherwise take its
    // own note for another run's.
    if (written && storedDays) {
        holdStored(days);
        if (pendingKey >= 0)
            m_keySeen = pendingKey;
    }
    return written;
}

// A stored day is held only where it adds up, as a day read from the file
// must; another is not held, and the next run counts it again.
void DayRollup::holdStored(const QMap<QDate, Day> &days)
{
    // The copy held from before this write has to be replaced or dropped, as the data version does
    // not show a write of this connection.
    for (auto day = days.cbegin(); day != days.cend(); ++day) {
        if (addsUp(*day, Detail::Totals))
            m_pHeld->stored(day.key(), *day);
        else
            m_pHeld->forget(day.key());
    }
}

qint64 DayRollup::highestKey() const
{
    bool known = false;
    // A key that is missing, unreadable or no number counts as not known.
    const qint64 key = info(HighestKey).toLongLong(&known);
    return known ? key : -1;
}

bool DayRollup::forgetAdded(const QSet<QDate> &days, qint64 highestKey)
{
    // The work is in forgetAndNote() because storeReadings() needs it inside a transaction of its
    // own, and SQLite does not nest them.
    return inTransaction([&] { return forgetAndNote(days, highestKey); });
}

bool DayRollup::forgetAndNote(const QSet<QDate> &days, qint64 highestKey)
{
    // Days and key belong in one transaction: a key noted while a day stayed would vouch for
    // records that the day's counts lack.
    for (const QDate &day : days) {
        if (!remove(day))
            return false;
    }
    return setInfo(HighestKey, highestKey);
}

// A warm run beside the station finds its records of today every time: it
// notes their key with its next write, after its answer, instead of before.
bool DayRollup::forgetAddedSince(DataBaseSql &db, AddedDays &added, QSqlError &error)
{
    // Records left pending by an earlier call are not lost: the file's key has not moved, so they
    // are read again.
    m_pendingKey = -1;
    m_pendingDays.clear();
    const qint64 seen = highestKey();
    if (!AddedDays::read(db, seen, added, error))
        return false;
    m_keySeen = seen;
    // With key 120 noted and 150 now the highest, the days of the newer records are forgotten at
    // once if the file holds any of them, else left pending; with 120 still the highest nothing is
    // done. A failed write leaves m_keySeen at 120, in step with the file, and the call still
    // returns true.
    if (added.everyDay()) {
        if (forgetEveryDay(added.highestKey()))
            m_keySeen = added.highestKey();
    } else if (added.highestKey() > seen && holdsAnyOf(added.days())) {
        if (forgetAdded(added.days(), added.highestKey()))
            m_keySeen = added.highestKey();
    } else if (added.highestKey() > seen) {
        m_pendingKey = added.highestKey();
        m_pendingDays = added.days();
    }
    return true;
}

bool DayRollup::holdsAnyOf(const QSet<QDate> &days) const
{
    for (const QDate &day : days) {
        // A failed query counts as held: forgetting a day needlessly costs a recount, while
        // overlooking one would leave wrong counts in use.
        QSqlQuery held = select(QStringLiteral("select 1 from days where day = ?"), {dayText(day)});
        if (held.next() || held.lastError().isValid() || !held.isActive())
            return true;
    }
    return false;
}

bool DayRollup::forgetEveryDay(qint64 highestKey)
{
    m_pHeld->forgetEveryDay();
    return inTransaction([&] {
        // The condition "1" is true for all rows. The generation stays as it is; a run that has
        // seen a key notices the change by the new one.
        return removeDays(QStringLiteral("1"), {}) && setInfo(HighestKey, highestKey);
    });
}

// A statistics run that prepared before this sees another generation at its
// store, and stores nothing it counted while the clean-up deleted.
bool DayRollup::forgetThrough(const QDate &day)
{
    // Without a file there is nothing to forget, and opening would create one.
    if (!QFile::exists(m_filePath))
        return true;
    m_pHeld->forgetThrough(day);
    const bool forgotten = (QSqlDatabase::database(m_connection, false).isOpen() || open())
        && inTransaction([&] {
               // The days go and the generation rises in one transaction, so no run can see the
               // one without the other. Through 2024-03-10 the text comparison takes 2024-03-05
               // and leaves 2024-03-11.
               return removeDays(QStringLiteral("day <= ?"), {dayText(day)})
                   && exec(QStringLiteral("update rollup_info set value = value + 1"
                                          " where key = ?"),
                           {Generation});
           });
    // This also catches a file of another layout, where the statements fail. Later days are lost
    // with it and have to be counted again.
    return forgotten || removeFiles();
}

bool DayRollup::fail(const QString &errorText)
{
    // The result is false in all cases, so that callers can write "return done || fail(reason)".
    m_errorText = errorText;
    return false;
}
