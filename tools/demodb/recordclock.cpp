#include "tools/demodb/recordclock.h"

#include <QDateTime>
#include <QRandomGenerator>
#include <QTime>

namespace {

constexpr qint64 MsPerDay = 24 * 60 * 60 * 1000;

// Milliseconds since 1970 of a wall clock reading, taken as if it were UTC so
// that no time-zone rule moves or skips a reading.
qint64 wallClockMs(const QDateTime &time)
{
    return QDateTime(time.date(), time.time(), Qt::UTC).toMSecsSinceEpoch();
}

} // namespace

RecordClock::RecordClock(const QDateTime &first, const QDateTime &last, qint64 count)
    : m_firstMs(wallClockMs(first))
    , m_slotMs(count > 0 ? double(wallClockMs(last) - m_firstMs) / double(count) : 0)
{
}

QString RecordClock::next(QRandomGenerator &random)
{
    const double offset = (double(m_index++) + random.generateDouble()) * m_slotMs;
    const qint64 ms = m_firstMs + qint64(offset);
    const QDate day = QDate(1970, 1, 1).addDays(ms / MsPerDay);
    if (day != m_day) {
        m_day = day;
        m_dayText = day.toString(QStringLiteral("yyyy-MM-dd "));
    }
    return m_dayText + QTime::fromMSecsSinceStartOfDay(int(ms % MsPerDay)).toString(Qt::ISODate);
}
