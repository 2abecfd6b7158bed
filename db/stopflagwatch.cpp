#include "db/stopflagwatch.h"

#include "db/databasesql.h"

StopFlagWatch::StopFlagWatch(DataBaseSql &db, const std::atomic_bool *stop)
    : m_db(db)
{
    m_db.watchStopFlag(stop);
}

StopFlagWatch::~StopFlagWatch()
{
    m_db.watchStopFlag(nullptr);
}
