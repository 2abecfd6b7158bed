#pragma once

#include <QByteArray>
#include <QString>
#include <QVariantList>

// A record's place in the time index of its table: its time exactly as
// stored, byte for byte, then its key (`uid`). The rows of a result read in
// the order "time, uid" continue after or before it without an offset, so
// a statement reads only the rows it returns, however deep in the result.
class RecordKey
{
public:
    // The result column that carries a row's time as stored.
    static inline const QString StoredTime = QStringLiteral("storedtime");

    RecordKey() = default;
    // The key of a row read with storedTimeColumn(): its StoredTime and `uid`.
    RecordKey(const QByteArray &storedTime, qint64 uid);

    // The record's time as stored.
    const QByteArray &storedTime() const { return m_time; }

    // The selected column that reads a row's time as stored, named StoredTime.
    static QString storedTimeColumn();

    // The tests for the rows after this record in the order "time, uid", and
    // for those before it. Both start with the bound on `time`, which SQLite
    // walks the time index from.
    QString rowsAfter() const;
    QString rowsBefore() const;
    // The same tests with placeholders, bound with boundValues() in their order.
    QString rowsAfterCondition() const;
    QString rowsBeforeCondition() const;
    QVariantList boundValues() const;

private:
    QString storedTimeLiteral() const;

    QByteArray m_time;
    qint64 m_uid = 0;
};
