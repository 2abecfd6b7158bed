#pragma once

#include "db/recordselection.h"
#include "tests/support/fixturedb.h"

#include <QString>

// Production records for export measurements: `records` of them from `start`,
// one every `gapSeconds`, each carrying a small picture that an export must
// not read. Their models and measures cycle through a few values.
class ExportFixture
{
public:
    // `start` and `end` "yyyy-MM-dd hh:mm:ss", both exclusive.
    ExportFixture(const QString &start, const QString &end, int records, int gapSeconds);

    const QString start;
    const QString end;
    const int records;
    const int gapSeconds;

    // The time and model of the record at `index`, in time order.
    QString timeOf(int index) const;
    static QString modelOf(int index);

    // Adds the records to `fixture` in one transaction.
    bool addTo(FixtureDb &fixture) const;
    // The selection of the production page that selects them.
    RecordSelection selection() const;
    // One statement reading the columns an export writes of them, in the
    // export's order: what the sqlite3 shell or a one-statement reader runs.
    QString selectSql() const;

private:
    qint64 m_startSecs;   // of `start` read as UTC: no daylight saving gaps
};

// Peak resident memory of this process, from /proc.
namespace PeakMemory {

// In KiB; -1 when unknown.
qint64 residentKiB();
// Lets the peak start again from the current resident memory.
bool reset();

} // namespace PeakMemory

// The number of lines of a file, -1 when it cannot be read.
int lineCount(const QString &path);
