/*
 * Fills one scratch database with a small and a large set of records, then measures work on
 * either. The constructor writes the fixture first and opens the database on it afterwards; the
 * memory measurements export through that connection, so isValid() has to hold before they are
 * called.
 */
#include "tests/benchmarks/exportbench.h"

#include "tests/support/exportrun.h"

#include <QElapsedTimer>
#include <QProcess>

#include <cstdio>

const ExportFixture ExportBench::Small(QStringLiteral("2024-05-01 00:00:00"),
                                       QStringLiteral("2024-05-02 00:00:00"), 1000, 60);

ExportBench::ExportBench(const QString &scratchTemplate, int records)
    : m_scratch(scratchTemplate)
    , m_large(QStringLiteral("2024-05-02 00:00:00"), QStringLiteral("2029-01-01 00:00:00"),
              records, 2)
    , m_fixture(std::make_unique<FixtureDb>(m_scratch.path()))
{
    std::printf("%d production records with a small picture each\n", records);
    if (!m_fixture->isValid() || !Small.addTo(*m_fixture) || !m_large.addTo(*m_fixture)) {
        std::printf(" the fixture could not be written\n");
        // m_db stays null on this path, so db() may be used only after isValid() has returned
        // true.
        return;
    }
    m_db = std::make_unique<DetectDataDB>(m_fixture->path(), QStringLiteral("QSQLITE"));
    m_bValid = m_db->openDataBase();
    if (!m_bValid)
        std::printf(" the fixture could not be opened\n");
}

qint64 ExportBench::shellMs(const ExportFixture &fixture, const QString &csv) const
{
    QProcess shell;
    shell.setStandardOutputFile(csv);
    // The clock starts before the process does, so the figure includes the shell's start-up.
    QElapsedTimer clock;
    clock.start();
    shell.start(QStringLiteral("sqlite3"), {QStringLiteral("-csv"), path(), fixture.selectSql()});
    // -1 waits without a time limit. A shell that cannot start, crashes or exits with an error
    // gives -1 instead of a time.
    const bool ok = shell.waitForFinished(-1) && shell.exitStatus() == QProcess::NormalExit
        && shell.exitCode() == 0;
    return ok ? clock.elapsed() : -1;
}

qint64 ExportBench::exportPeakKiB(const ExportFixture &fixture, RecordWriter::Format format,
                                  const QString &path) const
{
    // Without the reset, the peak of an earlier and larger run would be read back.
    if (!PeakMemory::reset())
        return -1;
    ExportRun run(m_db.get(), fixture.selection(), path, format);
    return run.run(LongestRunMs) < 0 ? -1 : PeakMemory::residentKiB();
}

void ExportBench::reportPeakMemory(RecordWriter::Format format, const char *what) const
{
    const char *suffix = format == RecordWriter::Format::Xlsx ? ".xlsx" : ".csv";
    const qint64 small = exportPeakKiB(Small, format, folder().filePath(QStringLiteral("small") + QLatin1String(suffix)));
    const qint64 large = exportPeakKiB(m_large, format, folder().filePath(QStringLiteral("large") + QLatin1String(suffix)));
    // The last figure is what the larger export costs beyond the small one: 52000 KiB beside 50000
    // KiB prints +2000 KiB.
    std::printf(" peak resident memory: %lld KiB %s %d records, %lld KiB %s %d records "
                "(reference), %+lld KiB\n",
                large, what, m_large.records, small, what, Small.records, large - small);
}

void ExportBench::reportRate(const char *name, int records, qint64 ms, const char *note)
{
    // 5000 records in 250 ms print 20000 records/s. Multiplying by 1000.0 keeps the product out of
    // int range limits, and a time of 0 or -1 prints a rate of 0.
    std::printf("  %-44s %9d records in %7lld ms = %9.0f records/s %s\n", name, records, ms,
                ms > 0 ? records * 1000.0 / ms : 0.0, note);
}
