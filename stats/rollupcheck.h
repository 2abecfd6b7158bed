#pragma once

class DataBaseSql;
class DayRollup;

// Counts the roll-up's stored days again from the database, one a call, the
// day checked longest ago first, so that a record changed in place (a model
// corrected), which leaves a day's mark as it was, is caught: a changed day
// is stored anew, a day that changes while it is read is dropped and counted
// by the next request. Each call reads one day in slices, each a few tens of
// milliseconds of the read lock.
class RollupCheck
{
public:
    RollupCheck(DataBaseSql &db, DayRollup &rollup);

    // Checks one day; false when there was none to check, or it could not be
    // read or written.
    bool checkNext();

private:
    DataBaseSql &m_db;
    DayRollup &m_rollup;
};
