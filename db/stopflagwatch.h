#pragma once

#include <atomic>

class RecordDatabase;

// Watches a worker's stop flag on the calling thread's connection for one
// job (see RecordDatabase::watchStopFlag) and stops watching when it goes: the
// worker may go before the thread's connection does.
class StopFlagWatch
{
public:
    StopFlagWatch(RecordDatabase &db, const std::atomic_bool *stop);
    ~StopFlagWatch();

    StopFlagWatch(const StopFlagWatch &) = delete;
    StopFlagWatch &operator=(const StopFlagWatch &) = delete;

private:
    RecordDatabase &m_db;
};
