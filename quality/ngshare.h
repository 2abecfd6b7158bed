#pragma once

#include <QString>

// The records of all models in one hour ("yyyy-MM-dd hh") and those of them
// that the station classed as NG.
struct NgShare
{
    QString hour;
    qint64 records = 0;
    qint64 ng = 0;
};
