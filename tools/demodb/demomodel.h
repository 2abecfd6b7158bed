#pragma once

#include <QString>
#include <QVector>

// One wheel-hub model the demo line produces, with its nominal measures.
struct DemoModel
{
    QString name;
    double diameter = 0;   // mm
    double height = 0;     // mm
    int spokes = 5;
    int bolts = 5;

    // The models of the demo line; the rejected wheels are written as "NG".
    static QVector<DemoModel> catalogue();
    static QString rejectName();
};
