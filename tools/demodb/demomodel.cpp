/*
 * Holds the fixed list of demo wheel models and the name that stands for rejected wheels.
 */
#include "tools/demodb/demomodel.h"

QVector<DemoModel> DemoModel::catalogue()
{
    // The diameter is the number after W, taken as inches, times 25.4: W15 gives 381.0. The digit
    // before H equals the last value, bolts; spokes, just before it, may differ.
    return {
        {QStringLiteral("W15-4H100"), 381.0, 185.0, 4, 4},
        {QStringLiteral("W15-5H114"), 381.0, 195.0, 5, 5},
        {QStringLiteral("W16-5H108"), 406.4, 200.0, 10, 5},
        {QStringLiteral("W16-5H114"), 406.4, 205.0, 5, 5},
        {QStringLiteral("W17-5H112"), 431.8, 215.0, 6, 5},
        {QStringLiteral("W17-5H114"), 431.8, 220.0, 7, 5},
        {QStringLiteral("W18-5H112"), 457.2, 228.0, 5, 5},
        {QStringLiteral("W18-6H139"), 457.2, 235.0, 6, 6},
        {QStringLiteral("W19-5H120"), 482.6, 240.0, 10, 5},
        {QStringLiteral("W20-5H112"), 508.0, 248.0, 5, 5},
        {QStringLiteral("W22-6H139"), 558.8, 258.0, 6, 6},
    };
}

QString DemoModel::rejectName()
{
    return QStringLiteral("NG");
}
