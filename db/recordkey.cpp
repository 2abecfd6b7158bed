#include "db/recordkey.h"

RecordKey::RecordKey(const QByteArray &storedTime, qint64 uid)
    : m_time(storedTime)
    , m_uid(uid)
{
}

QString RecordKey::storedTimeColumn()
{
    return QStringLiteral("cast(time as blob) as ") + StoredTime;
}

QString RecordKey::rowsAfter() const
{
    return QStringLiteral("time >= %1 and (time > %1 or uid > %2)")
        .arg(storedTimeLiteral(), QString::number(m_uid));
}

QString RecordKey::rowsBefore() const
{
    return QStringLiteral("time <= %1 and (time < %1 or uid < %2)")
        .arg(storedTimeLiteral(), QString::number(m_uid));
}

// The time is bound as its exact bytes, cast to text, so it compares as
// stored whatever the text holds.
QString RecordKey::rowsAfterCondition() const
{
    return QStringLiteral("time >= cast(? as text) and (time > cast(? as text) or uid > ?)");
}

QString RecordKey::rowsBeforeCondition() const
{
    return QStringLiteral("time <= cast(? as text) and (time < cast(? as text) or uid < ?)");
}

QVariantList RecordKey::boundValues() const
{
    return {m_time, m_time, m_uid};
}

// The time is written as the text of its exact bytes (a hex blob cast to
// text), so it compares as stored whatever the text holds.
QString RecordKey::storedTimeLiteral() const
{
    return QStringLiteral("cast(X'%1' as text)").arg(QLatin1String(m_time.toHex()));
}
