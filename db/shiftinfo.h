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
};

using ShiftMap = QMap<QString, ShiftInfo>;
