/*
 * Pulls production records, log records, shifts and the highest issued key out of one line's
 * SQLite file through a single database handle. look() comes first, since it opens the file; the
 * other calls then query it. read() sends both of its statements through readRows(), which also
 * retunes the length the next statement asks for. A failing query returns false and leaves its
 * reason in m_error.
 */
#include "ship/linereader.h"

#include "db/detectdatadb.h"
#include "db/fileidentity.h"
#include "db/sliceclock.h"
#include "ship/shiplog.h"

#include <QSqlRecord>

namespace {

// Rows asked of one statement: both kinds of record start at 500, and the clock is given 20 and
// 20000 as the bounds for later lengths.
constexpr qint64 FirstLength = 500;
constexpr qint64 ShortestLength = 20;
constexpr qint64 LongestLength = 20000;

const QString LogStatement = QStringLiteral(
    "SELECT uid, class, message, time FROM warningtable WHERE uid > ? ORDER BY uid LIMIT ?");
const QString ShiftStatement = QStringLiteral("SELECT * FROM wftimetable_2");

} // namespace

LineReader::LineReader(const QString &path, ShipSettings::Pictures pictures)
    : m_db(path, QStringLiteral("QSQLITE"))
    , m_pictures(pictures)
    , m_productionLength(FirstLength)
    , m_logLength(FirstLength)
{
}

bool LineReader::look()
{
    const DataBaseSql::FileState state = m_db.checkFile();
    if (state == DataBaseSql::FileState::Missing) {
        m_error = tr("产线数据库不存在：%1").arg(m_db.databasePath());
        return false;
    }
    if (state == DataBaseSql::FileState::Unusable) {
        m_error = m_db.unusableReason();
        return false;
    }
    // The first look opens the file, which is there: nothing is created.
    if (!m_db.database().isOpen() && !m_db.openDataBase()) {
        m_error = tr("无法打开产线数据库：%1").arg(m_db.databasePath());
        return false;
    }
    return true;
}

QString LineReader::fileKey() const
{
    return FileIdentity::of(m_db.databasePath()).fileKey();
}

bool LineReader::highestIssuedUid(qint64 &uid)
{
    uid = 0;
    // sqlite_sequence remembers the highest key even after its rows are deleted, and max(uid)
    // covers a table without an entry there. With seq 900 and rows left up to 850 the result is
    // 900; with neither it is 0.
    const bool ok = m_db.runPrepared(
        QStringLiteral("SELECT max(coalesce((SELECT seq FROM sqlite_sequence WHERE name = 'wftable'), 0), "
                       "coalesce((SELECT max(uid) FROM wftable), 0))"),
        {}, [&uid](QSqlQuery &query) {
            if (query.next())
                uid = query.value(0).toLongLong();
        });
    if (!ok)
        m_error = tr("无法读取产线数据库：%1").arg(m_db.databasePath());
    return ok;
}

QString LineReader::productionStatement() const
{
    // An unwanted picture is replaced by NULL in its own place, so the columns do not shift:
    // PlantWriter finds uid first, model at index 6 and time last.
    const char *picture = m_pictures == ShipSettings::Pictures::All ? "pic"
        : m_pictures == ShipSettings::Pictures::Ng ? "CASE WHEN model = 'NG' THEN pic END"
                                                   : "NULL";
    // A missing time is shipped as an empty text: the time keys the plant's partitions.
    return QStringLiteral("SELECT uid, channel, correlate, detecttime, diameter, hight, model, %1, "
                          "coalesce(time, '') "
                          "FROM wftable WHERE uid > ? ORDER BY uid LIMIT ?")
        .arg(QLatin1String(picture));
}

bool LineReader::read(qint64 afterUid, qint64 afterLogUid, ShipChunk &chunk)
{
    // readRows() may change both lengths, so the ones asked for are kept to judge fullness: 500
    // rows for 500 asked is a full chunk, whatever length comes next.
    const qint64 productionLength = m_productionLength;
    const qint64 logLength = m_logLength;
    const bool read = readRows(productionStatement(), afterUid, m_productionLength, ShipChunk::ProductionColumns,
                               chunk.production)
        && readRows(LogStatement, afterLogUid, m_logLength, ShipChunk::LogColumns, chunk.logs);
    chunk.full = chunk.production.size() == productionLength || chunk.logs.size() == logLength;
    return read;
}

// `length` goes in as the LIMIT and comes out as the one for the next call. With 500 asked for,
// 300 rows read within the target time leave it at 500.
bool LineReader::readRows(const QString &statement, qint64 after, qint64 &length, int columns,
                          QVector<QVariantList> &rows)
{
    const SliceClock clock(m_db);
    QString failure;
    const bool ok = m_db.runPrepared(statement, {after, length}, [&](QSqlQuery &query) {
        while (query.next()) {
            QVariantList row;
            row.reserve(columns);
            for (int column = 0; column < columns; ++column)
                row.append(query.value(column));
            rows.append(row);
        }
        failure = query.lastError().text();
    });
    if (!ok) {
        m_error = tr("无法读取产线数据库 %1：%2").arg(m_db.databasePath(), failure);
        return false;
    }
    qCDebug(shipLog) << "held" << m_db.databasePath() << clock.heldMs() << "ms for" << rows.size() << "rows";
    // A full chunk says what a longer one would cost; a slow one, that it was too long.
    if (rows.size() == length || clock.heldMs() > SliceClock::TargetMs)
        length = clock.nextLength(length, ShortestLength, LongestLength);
    return true;
}

bool LineReader::readShifts(ShiftMap &shifts)
{
    QString failure;
    const bool ok = m_db.runPrepared(ShiftStatement, {}, [&](QSqlQuery &query) {
        shifts = DetectDataDB::shiftsOf(query);
        failure = query.lastError().text();
    });
    if (!ok)
        m_error = tr("无法读取产线数据库 %1：%2").arg(m_db.databasePath(), failure);
    return ok;
}
