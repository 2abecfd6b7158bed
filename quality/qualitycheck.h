#pragma once

class DataBaseSql;
class DayRollup;

// Reads the roll-up's stored readings again from the database, one model's
// measure on one day a call, the readings checked longest ago first, so
// that a measure changed in place or a record deleted by another program,
// which leave no key behind, reaches the quality runs: readings that
// changed are stored anew, readings that no longer hold as many records as
// their day's counts are forgotten and read again by the next run. Each
// call reads one day of one model in slices.
class QualityCheck
{
public:
    QualityCheck(DataBaseSql &db, DayRollup &rollup);

    // Checks one day's readings; false when there were none to check, or
    // they could not be read or written.
    bool checkNext();

private:
    DataBaseSql &m_db;
    DayRollup &m_rollup;
};
