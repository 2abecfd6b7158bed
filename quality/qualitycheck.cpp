/*
 * Reads the stored readings that were checked longest ago afresh from the database and, by how the
 * two compare, removes them, marks them as checked or stores the new ones.
 */
#include "quality/qualitycheck.h"

#include "quality/qualitydays.h"
#include "stats/dayrollup.h"

QualityCheck::QualityCheck(DataBaseSql &db, DayRollup &rollup)
    : m_db(db)
    , m_rollup(rollup)
{
}

bool QualityCheck::checkNext()
{
    const std::optional<DayRollup::ReadingsKey> key = m_rollup.readingsCheckedLongestAgo();
    if (!key)
        return false;
    QualityMeasure measure;
    // A stored key that names no known measure cannot be read again, so its readings are removed.
    if (!QualityMeasure::fromKey(key->measure, measure))
        return m_rollup.removeReadings(*key);
    const QMap<QDate, DayRollup::Day> counts = m_rollup.days(key->day, key->day);
    QMap<QDate, MeasureDay> read;
    QSqlError error;
    if (!QualityDays::readDays(m_db, key->model, measure, key->day, key->day, read, error))
        return false;
    // operator[] yields an empty MeasureDay when the day has no rows, so the size compared below
    // is then 0.
    const MeasureDay &readings = read[key->day];
    if (!counts.contains(key->day)
        || counts[key->day].counts.perModel().value(key->model) != readings.size())
        return m_rollup.removeReadings(*key);
    const QByteArray bytes = readings.toBytes();
    if (m_rollup.readings(key->day, key->day, key->model, key->measure).value(key->day) == bytes)
        return m_rollup.markReadingsChecked(*key);
    return m_rollup.storeReadings({}, key->model, key->measure, {{key->day, bytes}});
}
