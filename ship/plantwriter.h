#pragma once

#include "ship/shipchunk.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>

// Writes one line's chunks into the plant database, each in one transaction
// with the line's new shipped keys, the roll-up's increments by day and by
// hour, and the line's shifts when they changed, so a chunk
// is wholly in with its keys or not at all: a shipper killed, a network lost
// or a server restarted resumes from the keys the plant holds, without a
// duplicate or a gap.
class PlantWriter
{
public:
    // The generation of the line's file being shipped and its shipped keys.
    struct Keys
    {
        int generation = 0;
        qint64 uid = 0;
        qint64 logUid = 0;
    };

    PlantWriter(const QSqlDatabase &plant, const QString &line);

    // The generation that ships the file named `fileKey`, which has issued
    // production keys up to `issued`: the line's latest, or a new one when
    // another file stands at the line's path (the latest generation's file
    // is another or has shipped keys that this file never issued).
    bool resolveGeneration(const QString &fileKey, qint64 issued, Keys &keys);
    // Starts a chunk's transaction and reads the keys it continues from,
    // locking them against another shipper of the same line.
    bool begin(Keys &keys);
    // Puts the rows of `chunk` of the generation `generation` of `line` in
    // the form the plant takes them in, and lets the rows go; any thread may
    // do it.
    static void encode(const QString &line, int generation, ShipChunk &chunk);
    // Writes `chunk` (encoded) after `keys` and commits.
    bool commit(const Keys &keys, const ShipChunk &chunk);
    // Ends a begun transaction without writing.
    void rollback();

    QSqlError lastError() const { return m_error; }
    // Whether the last commit failed on the chunk's own values.
    bool refusedRows() const { return m_refusedRows; }

private:
    bool latestGeneration(Keys &keys, QString &fileKey, bool &found);
    bool startGeneration(int generation, const QString &fileKey);
    bool insertRows(const QString &table, const QString &columns, const CopyStream &rows);
    static QSet<QString> monthsOf(const QVector<QVariantList> &rows);
    static QHash<ShipChunk::DayModel, qint64> dayCountsOf(const QVector<QVariantList> &rows);
    static QHash<ShipChunk::HourModel, qint64> hourCountsOf(const QVector<QVariantList> &rows);
    bool ensureMonths(const QSet<QString> &months);
    template<typename Key>
    bool addCounts(const QString &table, const QString &keyColumn,
                   const QHash<QPair<Key, QString>, qint64> &counts);
    bool insertCounts(const QString &table, const QString &keyColumn, QVariantList &values);
    bool storeShifts(int generation, const ShiftMap &shifts);
    bool storeKeys(const Keys &from, const Keys &to);
    bool run(QSqlQuery &query);

    QSqlDatabase m_plant;
    QString m_line;
    QSqlError m_error;
    bool m_refusedRows = false;
};
