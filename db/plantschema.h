#pragma once

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QString>

// The plant database's tables, numbered migrations and the version table
// that records which have run. Production is partitioned by month of its
// stored time (a partition is made as its month is met, and an old month is
// dropped whole); records whose stamp names no month go to a default part.
class PlantSchema
{
    Q_DECLARE_TR_FUNCTIONS(PlantSchema)

public:
    // The newest schema this program knows.
    static constexpr int Version = 3;

    explicit PlantSchema(const QSqlDatabase &db);

    // The version the database holds: 0 for none yet, -1 when it could not
    // be read (see error()).
    int storedVersion();
    // Runs the migrations the database lacks, each in one transaction with
    // its row in the version table; false, with nothing of the failed step
    // written, when one failed or the database is newer than this program.
    bool upgrade();
    QString error() const { return m_error; }
    // What to do about a database whose schema (version `found`) is newer
    // than this program's.
    static QString newerText(int found);
    // What to do about a database whose schema (version `found`) is older
    // than the viewer's: the shipper upgrades it.
    static QString olderText(int found);

    // The partition of production that holds `month` ("yyyy-MM"), made when
    // missing, inside the caller's transaction; false for a text that is no
    // month or when the statement failed.
    bool ensureMonth(const QString &month);
    // The name of the partition that holds `month`, empty for no month.
    static QString monthPartition(const QString &month);
    // The month ("yyyy-MM") whose partition's range holds a row stamped
    // `stamp` (its stored bytes, compared as bytes), empty when the stamp
    // lies outside every month's range and goes to the default part. Every
    // row's month is made before the row goes in, so the default part never
    // holds a row of a month made later.
    static QString containingMonth(const QByteArray &stamp);

    // The years that have partitions of their own.
    static constexpr int FirstYear = 1000;
    static constexpr int LastYear = 9998;

private:
    bool runMigration(int version);
    bool exec(const QString &statement);

    QSqlDatabase m_db;
    QString m_error;
};
