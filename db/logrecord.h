#pragma once

#include <QString>

// One row of the log table `warningtable`.
struct LogRecord
{
    QString message;
    QString time;
    QString logClass;   // "1" alarm, "4" running state, "5" usage record
};
