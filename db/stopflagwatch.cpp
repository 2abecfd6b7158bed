/*
 * Hands the database a stop flag on construction and null on destruction.
 */
#include "db/stopflagwatch.h"

#include "db/recorddatabase.h"

StopFlagWatch::StopFlagWatch(RecordDatabase &db, const std::atomic_bool *stop)
    : m_db(db)
{
    m_db.watchStopFlag(stop);
}

StopFlagWatch::~StopFlagWatch()
{
    m_db.watchStopFlag(nullptr);
}
