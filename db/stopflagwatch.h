#pragma once

#include <atomic>

class DataBaseSql;

// Watches a worker's stop flag on the calling thread's connection for one
// job (see DataBaseSql::watchStopFlag) and stops watching when it goes: the
// worker may go before the thread's connection does.
class StopFlagWatch
{
public:
    StopFlagWatch(DataBaseSql &db, const std::atomic_bool *stop);
    ~StopFlagWatch();

    StopFlagWatch(const StopFlagWatch &) = delete;
    StopFlagWatch &operator=(const StopFlagWatch &) = delete;

private:
    DataBaseSql &m_db;
};
