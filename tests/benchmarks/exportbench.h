#pragma once

#include "db/detectdatadb.h"
#include "export/recordwriter.h"
#include "tests/support/exportfixture.h"
#include "tests/support/fixturedb.h"

#include <QDir>
#include <QString>
#include <QTemporaryDir>

#include <memory>

// What the export benchmarks share for one size: a scratch folder with a
// detection database of `records` production records two seconds apart
// (the large export) beside a thousand of the day before (the small one),
// the database open on it, the files the exports write beside it, and the
// measurements both benchmarks make of them.
class ExportBench
{
public:
    // The thousand records of the small export.
    static const ExportFixture Small;
    // An export of millions of records on a slow machine still ends within this.
    static constexpr int LongestRunMs = 3600 * 1000;

    // `scratchTemplate`: where the folder goes, as QTemporaryDir takes it.
    ExportBench(const QString &scratchTemplate, int records);

    // False, the reason printed, when the fixture could not be written.
    bool isValid() const { return m_bValid; }
    FixtureDb &fixture() const { return *m_fixture; }
    DetectDataDB &db() const { return *m_db; }
    // The detection database.
    QString path() const { return m_fixture->path(); }
    QDir folder() const { return QDir(m_scratch.path()); }
    const ExportFixture &large() const { return m_large; }
    QString file(const char *name) const { return folder().filePath(QLatin1String(name)); }

    // Milliseconds the sqlite3 shell takes to write `fixture`'s rows as CSV
    // into `csv`, or -1.
    qint64 shellMs(const ExportFixture &fixture, const QString &csv) const;
    // Peak resident memory of an export of `fixture`'s records in `format`,
    // -1 when unknown.
    qint64 exportPeakKiB(const ExportFixture &fixture, RecordWriter::Format format,
                         const QString &path) const;
    // The peak of the large export beside the small one's, as `what` says.
    void reportPeakMemory(RecordWriter::Format format, const char *what) const;

    static void reportRate(const char *name, int records, qint64 ms, const char *note);

private:
    QTemporaryDir m_scratch;
    ExportFixture m_large;
    std::unique_ptr<FixtureDb> m_fixture;
    std::unique_ptr<DetectDataDB> m_db;
    bool m_bValid = false;
};
