/*
 * Writes a line's chunks to the plant and keeps the keys that say how far the line has been
 * shipped. resolveGeneration() picks the generation, begin() opens the transaction and locks its
 * keys, and commit() writes rows, counts, shifts and new keys together or not at all. encode()
 * must have run on the chunk before commit(), which takes the encoded streams and the totals, not
 * the raw rows. Failing steps leave their reason in m_error.
 */
#include "ship/plantwriter.h"

#include "db/plantschema.h"
#include "db/timetext.h"
#include "ship/plantcopy.h"
#include "ship/shiplog.h"

#include <QDate>
#include <QElapsedTimer>
#include <QHash>
#include <QSet>
#include <QSqlQuery>

namespace {

// The length of a month's name, "yyyy-MM".
constexpr int MonthBytes = 7;
// The columns of the plant's tables that the shipper writes after `line` and
// `generation`, as a chunk holds them.
const QString ProductionColumns =
    QStringLiteral("uid, channel, correlate, detecttime, diameter, hight, model, pic, time");
// One type for each name in ProductionColumns, in the same order, which is also the order of
// LineReader's SELECT. A column added or moved must change in all three, and in modelOf(), which
// reads index 6.
const QVector<CopyStream::Type> ProductionTypes{
    CopyStream::Type::BigInt, CopyStream::Type::Integer, CopyStream::Type::Double,
    CopyStream::Type::Text,   CopyStream::Type::Double,  CopyStream::Type::Double,
    CopyStream::Type::Text,   CopyStream::Type::Bytes,   CopyStream::Type::Text};
// These too follow the order of the line's SELECT, with uid first, because encode() takes the last
// key from there.
const QString LogColumns = QStringLiteral("uid, class, message, time");
const QVector<CopyStream::Type> LogTypes{CopyStream::Type::BigInt, CopyStream::Type::Text,
                                         CopyStream::Type::Text, CopyStream::Type::Text};

// Counts in one statement, of four bound values each.
constexpr int CountsPerStatement = 1000;
// 1000 counts of four values make 4000 parameters, well under PostgreSQL's limit of 65535 for one
// statement.
constexpr int ValuesPerCount = 4;
// A stamp's hour is its first 13 characters, "yyyy-MM-dd hh", as the
// server's substr() counts them.
constexpr int HourCharacters = 13;

QString hourOf(const QString &stamp)
{
    // `hour` is a view into `bytes`, so the array must live until the text is built. \"2025-04-15
    // 07:08:09\" gives \"2025-04-15 07\"; the cut counts characters, not UTF-8 bytes, to agree
    // with the server.
    const QByteArray bytes = stamp.toUtf8();
    const std::string_view hour = TimeText::firstCharacters({bytes.constData(), size_t(bytes.size())},
                                                            HourCharacters);
    return QString::fromUtf8(hour.data(), int(hour.size()));
}

// A null text would bind as NULL, which a count's key refuses.
QString modelOf(const QVariantList &row)
{
    return row.at(6).isNull() ? QString(QLatin1String("")) : row.at(6).toString();
}

} // namespace

PlantWriter::PlantWriter(const QSqlDatabase &plant, const QString &line)
    : m_plant(plant)
    , m_line(line)
{
}

bool PlantWriter::run(QSqlQuery &query)
{
    if (query.exec())
        return true;
    m_error = query.lastError();
    return false;
}

// Decides whether the file continues the latest generation or starts a new one. If the plant holds
// generation 3 shipped up to uid 1000, the same file with 1200 keys issued continues it. The same
// file with 800 issued has begun its keys again, so it gets generation 4 from key 0, as does a
// file with another key. An unknown line starts at 1.
bool PlantWriter::resolveGeneration(const QString &fileKey, qint64 issued, Keys &keys)
{
    QString latestKey;
    bool found = false;
    if (!latestGeneration(keys, latestKey, found))
        return false;
    if (found && latestKey == fileKey && issued >= keys.uid)
        return true;
    // This runs before begin() opens the transaction, so the new generation stays even if the
    // chunk is rolled back.
    const int generation = found ? keys.generation + 1 : 1;
    if (!startGeneration(generation, fileKey))
        return false;
    keys = {generation, 0, 0};
    return true;
}

// False means that the query failed. A line the plant does not know is a success with `found`
// false, and leaves `keys` and `fileKey` as they were.
bool PlantWriter::latestGeneration(Keys &keys, QString &fileKey, bool &found)
{
    QSqlQuery query(m_plant);
    query.prepare(QStringLiteral("SELECT generation, file_identity, shipped_uid, shipped_log_uid "
                                 "FROM plant_lines WHERE line = ? ORDER BY generation DESC LIMIT 1"));
    query.addBindValue(m_line);
    if (!run(query))
        return false;
    found = query.next();
    if (found) {
        keys = {query.value(0).toInt(), query.value(2).toLongLong(), query.value(3).toLongLong()};
        fileKey = query.value(1).toString();
    }
    return true;
}

bool PlantWriter::startGeneration(int generation, const QString &fileKey)
{
    QSqlQuery query(m_plant);
    // The shipped keys are left to the table's defaults; begin() reads them back from the row
    // before a chunk starts.
    query.prepare(QStringLiteral(
        "INSERT INTO plant_lines (line, generation, file_identity) VALUES (?, ?, ?)"));
    query.addBindValue(m_line);
    query.addBindValue(generation);
    query.addBindValue(fileKey);
    return run(query);
}

bool PlantWriter::begin(Keys &keys)
{
    if (!m_plant.transaction()) {
        m_error = m_plant.lastError();
        return false;
    }
    QSqlQuery query(m_plant);
    // FOR UPDATE holds the row until commit or rollback, so a second shipper of the same
    // generation waits here. The keys are read again under that lock because they may have moved
    // since resolveGeneration() saw them.
    query.prepare(QStringLiteral("SELECT shipped_uid, shipped_log_uid FROM plant_lines "
                                 "WHERE line = ? AND generation = ? FOR UPDATE"));
    query.addBindValue(m_line);
    query.addBindValue(keys.generation);
    if (run(query) && query.next()) {
        keys.uid = query.value(0).toLongLong();
        keys.logUid = query.value(1).toLongLong();
        return true;
    }
    if (m_error.type() == QSqlError::NoError)
        m_error = QSqlError(QString(), QStringLiteral("the line's generation is gone"),
                            QSqlError::StatementError);
    rollback();
    return false;
}

void PlantWriter::rollback()
{
    m_plant.rollback();
}

// Ends the transaction begin() opened, whichever way it goes. The counts are added to what the
// plant holds, so they must commit together with the keys: otherwise a chunk sent again would be
// counted twice.
bool PlantWriter::commit(const Keys &keys, const ShipChunk &chunk)
{
    m_refusedRows = false;
    const Keys shipped{keys.generation, chunk.lastUid(keys.uid), chunk.lastLogUid(keys.logUid)};
    // The months come first, since a row needs its partition in place when it arrives. The keys
    // come last, and each step runs only if those before it succeeded.
    const bool written = ensureMonths(chunk.months)
        && insertRows(QStringLiteral("plant_production"), ProductionColumns, chunk.productionData)
        && insertRows(QStringLiteral("plant_logs"), LogColumns, chunk.logData)
        && addCounts(QStringLiteral("plant_day_counts"), QStringLiteral("day"), chunk.dayCounts)
        && addCounts(QStringLiteral("plant_hour_counts"), QStringLiteral("hour"), chunk.hourCounts)
        && (!chunk.shifts || storeShifts(keys.generation, *chunk.shifts)) && storeKeys(keys, shipped);
    QElapsedTimer clock;
    clock.start();
    if (written && m_plant.commit()) {
        qCDebug(shipLog) << "line" << m_line << "committed in" << clock.elapsed() << "ms";
        return true;
    }
    // A step that failed has set m_error already; here the commit itself was refused.
    if (written)
        m_error = m_plant.lastError();
    rollback();
    return false;
}

bool PlantWriter::ensureMonths(const QSet<QString> &months)
{
    PlantSchema schema(m_plant);
    for (const QString &month : months) {
        if (!schema.ensureMonth(month)) {
            m_error = QSqlError(QString(), schema.error(), QSqlError::StatementError);
            return false;
        }
    }
    return true;
}

// Turns the raw rows into all that commit() needs. It is static and uses no connection, so a chunk
// can be prepared while the plant is still busy with the one before.
void PlantWriter::encode(const QString &line, int generation, ShipChunk &chunk)
{
    chunk.productionData = CopyStream::encode(line, generation, chunk.production, ProductionTypes);
    chunk.logData = CopyStream::encode(line, generation, chunk.logs, LogTypes);
    chunk.months = monthsOf(chunk.production);
    chunk.dayCounts = dayCountsOf(chunk.production);
    chunk.hourCounts = hourCountsOf(chunk.production);
    // The totals and last keys are taken now because the rows are released below. The rows came
    // ordered by uid, so the last row's first value is the highest key.
    chunk.productionRecords = chunk.production.size();
    chunk.logRecords = chunk.logs.size();
    if (!chunk.production.isEmpty())
        chunk.productionLastUid = chunk.production.last().first().toLongLong();
    if (!chunk.logs.isEmpty())
        chunk.logLastUid = chunk.logs.last().first().toLongLong();
    // The streams now hold the same data, so letting the rows go avoids keeping the pictures
    // twice. From here on these lists are empty and say nothing about the chunk's size.
    chunk.production = {};
    chunk.logs = {};
}

// A stamp's month follows from its first seven bytes alone (months are named
// "yyyy-MM"), so each distinct beginning is looked up once, not every row.
// Stamps of no month go to the default part, which needs none made.
QSet<QString> PlantWriter::monthsOf(const QVector<QVariantList> &rows)
{
    QSet<QByteArray> beginnings;
    // The stamp is the last column of a production row. 500 rows from one month leave a single
    // beginning here, and so a single lookup.
    for (const QVariantList &row : rows)
        beginnings.insert(row.last().toString().toUtf8().left(MonthBytes));
    QSet<QString> months;
    for (const QByteArray &beginning : qAsConst(beginnings))
        months.insert(PlantSchema::containingMonth(beginning));
    months.remove(QString());
    return months;
}

// The roll-up counts every record whose stamp starts with a valid day, by
// model, a missing model as an empty name.
QHash<ShipChunk::DayModel, qint64> PlantWriter::dayCountsOf(const QVector<QVariantList> &rows)
{
    QHash<ShipChunk::DayModel, qint64> counts;
    for (const QVariantList &row : rows) {
        // \"2025-04-15 07:08:09\" counts for 2025-04-15. \"2025-02-30 07:08:09\" names no real day
        // and is left out here, though hourCountsOf() still counts it.
        const QDate day = QDate::fromString(row.last().toString().left(10), Qt::ISODate);
        if (day.isValid())
            ++counts[qMakePair(day, modelOf(row))];
    }
    return counts;
}

// The hour table counts every record, by its stamp's first characters
// whatever they spell, so that its hours hold exactly the records whose
// stamps sort between two hours.
QHash<ShipChunk::HourModel, qint64> PlantWriter::hourCountsOf(const QVector<QVariantList> &rows)
{
    QHash<ShipChunk::HourModel, qint64> counts;
    for (const QVariantList &row : rows)
        ++counts[qMakePair(hourOf(row.last().toString()), modelOf(row))];
    return counts;
}

bool PlantWriter::insertRows(const QString &table, const QString &columns, const CopyStream &rows)
{
    // A new PlantCopy for each table starts with no refusal noted, so refusedRows() speaks of this
    // table's rows alone.
    PlantCopy copy(m_plant);
    if (copy.copy(table, columns, rows))
        return true;
    m_refusedRows = copy.refusedRows();
    m_error = QSqlError(QString(), copy.error(), QSqlError::StatementError);
    return false;
}

// The counts of a chunk go in statements of many rows each: a round trip a
// count would cost more than the chunk's rows.
template<typename Key>
bool PlantWriter::addCounts(const QString &table, const QString &keyColumn,
                            const QHash<QPair<Key, QString>, qint64> &counts)
{
    QVariantList values;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        values << m_line << it.key().first << it.key().second << it.value();
        // A full batch goes out at 4000 values, and insertCounts() empties the list for the next
        // one: 2500 counts go as 1000, 1000 and 500.
        if (values.size() == CountsPerStatement * ValuesPerCount && !insertCounts(table, keyColumn, values))
            return false;
    }
    // Sends the remainder. If the last batch came out even, or there were no counts, the list is
    // empty and no statement runs.
    return insertCounts(table, keyColumn, values);
}

// Inserts the counts in `values` (line, key, model, records each) into
// `table`, whose key column is `keyColumn`, and empties `values`.
bool PlantWriter::insertCounts(const QString &table, const QString &keyColumn, QVariantList &values)
{
    if (values.isEmpty())
        return true;
    const int counts = values.size() / ValuesPerCount;
    QSqlQuery query(m_plant);
    // Three counts give the first group of placeholders and two repeats. A count already in the
    // table grows by the new one: 40 and 5 become 45. PostgreSQL refuses to update a row twice in
    // one such statement, which cannot arise here because the hash holds each key and model once.
    query.prepare(QStringLiteral("INSERT INTO %1 (line, %2, model, records) VALUES (?, ?, ?, ?)").arg(table, keyColumn)
                  + QStringLiteral(", (?, ?, ?, ?)").repeated(counts - 1)
                  + QStringLiteral(" ON CONFLICT (line, %2, model) "
                                   "DO UPDATE SET records = %1.records + excluded.records")
                        .arg(table, keyColumn));
    for (const QVariant &value : qAsConst(values))
        query.addBindValue(value);
    // The query has its own copies of the values by now, so the caller's list can be emptied
    // before the statement runs, and is empty even if it fails.
    values.clear();
    return run(query);
}

// The generation's shifts are replaced as a whole, as the line's table now holds them.
bool PlantWriter::storeShifts(int generation, const ShiftMap &shifts)
{
    // Deleting first also removes shifts the line no longer has; an empty map leaves the
    // generation with none. Both steps belong to the chunk's transaction, so other connections do
    // not see the gap between them.
    QSqlQuery removed(m_plant);
    removed.prepare(QStringLiteral("DELETE FROM plant_shifts WHERE line = ? AND generation = ?"));
    removed.addBindValue(m_line);
    removed.addBindValue(generation);
    if (!run(removed))
        return false;
    const QString timeFormat = QStringLiteral("hh:mm:ss");
    for (const ShiftInfo &shift : shifts) {
        QSqlQuery added(m_plant);
        added.prepare(QStringLiteral("INSERT INTO plant_shifts (line, generation, name, uid, starttime, "
                                     "starttype, endtime, endtype) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
        for (const QVariant &value :
             {QVariant(m_line), QVariant(generation), QVariant(shift.name), QVariant(shift.uid),
              QVariant(shift.startTime.toString(timeFormat)), QVariant(shift.startType),
              QVariant(shift.endTime.toString(timeFormat)), QVariant(shift.endType)})
            added.addBindValue(value);
        if (!run(added))
            return false;
    }
    return true;
}

// Moves the keys only if they still stand where the chunk began. Going from 1000 to 1500 matches
// the row while it holds 1000; if it holds another key, no row matches and commit() undoes the
// chunk.
bool PlantWriter::storeKeys(const Keys &from, const Keys &to)
{
    QSqlQuery query(m_plant);
    query.prepare(QStringLiteral("UPDATE plant_lines SET shipped_uid = ?, shipped_log_uid = ? "
                                 "WHERE line = ? AND generation = ? AND shipped_uid = ? "
                                 "AND shipped_log_uid = ?"));
    for (const QVariant &value : {QVariant(to.uid), QVariant(to.logUid), QVariant(m_line),
                                  QVariant(from.generation), QVariant(from.uid), QVariant(from.logUid)})
        query.addBindValue(value);
    if (!run(query))
        return false;
    // PostgreSQL counts a matched row even when its values stay the same, so a chunk with shifts
    // alone, whose keys do not move, passes too.
    if (query.numRowsAffected() == 1)
        return true;
    m_error = QSqlError(QString(), QStringLiteral("the line's keys moved under this shipper"),
                        QSqlError::TransactionError);
    return false;
}
