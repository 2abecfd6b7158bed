#pragma once

#include "db/logrecord.h"
#include "tools/demodb/demomodel.h"
#include "tools/demodb/recordclock.h"

#include <QRandomGenerator>
#include <QStringList>

// Makes the log of the demo line: alarms, running-state messages and usage
// records, as the inspection station writes them.
class LogGenerator
{
public:
    LogGenerator(const QVector<DemoModel> &models, const QDateTime &first,
                 const QDateTime &last, qint64 count, quint32 seed);

    LogRecord next();

private:
    QString alarm();
    QString runningState();
    QString usage();
    QString pick(const QStringList &texts);

    QStringList m_models;
    QRandomGenerator m_random;
    RecordClock m_clock;
};
