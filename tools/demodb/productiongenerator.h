#pragma once

#include "tools/demodb/demomodel.h"
#include "tools/demodb/productionrecord.h"
#include "tools/demodb/recordclock.h"

#include <QRandomGenerator>

// Makes the production of the demo line: wheels come in batches of one model,
// a few of them are not recognised, and the measures scatter a little around
// the nominal ones of their model. The process moves as a real one does:
// the measures drift slowly as the tools wear over a week, and on some days
// a model's measures step up from the afternoon on (a changed setting).
class ProductionGenerator
{
public:
    static constexpr int Channels = 4;

    ProductionGenerator(const QVector<DemoModel> &models, const QDateTime &first,
                        const QDateTime &last, qint64 count, quint32 seed);

    ProductionRecord next();

private:
    void startBatch();
    double scatter(double nominal, double spread);
    double between(double low, double high, double skew = 1);
    // How far the process has moved from the nominal at `time`, in mm.
    double processOffset(const QString &time, int model) const;

    QVector<DemoModel> m_models;
    QRandomGenerator m_random;
    RecordClock m_clock;
    QDate m_firstDay;
    int m_model = 0;
    int m_batchLeft = 0;
};
