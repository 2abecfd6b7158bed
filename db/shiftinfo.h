/*
 * Plain values for shifts, equal only when their six fields all match, and a map type holding them
 * by string, which Qt iterates in ascending key order, not in order of start time.
 */
#pragma once

#include <QMap>
#include <QString>
#include <QTime>

// One production shift, a row of `wftimetable_2`.
struct ShiftInfo
{
    int uid = 0;
    QString name;
    QTime startTime;
    int startType = 0;
    QTime endTime;
    int endType = 0;

    bool operator==(const ShiftInfo &other) const
    {
        return uid == other.uid && name == other.name && startTime == other.startTime
            && startType == other.startType && endTime == other.endTime && endType == other.endType;
    }
    bool operator!=(const ShiftInfo &other) const { return !(*this == other); }
};

using ShiftMap = QMap<QString, ShiftInfo>;
