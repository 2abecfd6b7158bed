#pragma once

#include <QString>

// One inspected wheel hub, a row of `wftable` before it is written.
struct ProductionRecord
{
    QString time;
    QString model;
    double correlate = 0;    // match score, 1 standing for 100 %
    double detectTime = 0;   // seconds
    double diameter = 0;     // mm
    double height = 0;       // mm
    int channel = 1;
    int modelIndex = 0;      // the catalogue model the wheel really is
    bool rejected = false;   // not recognised, written as "NG"
};
