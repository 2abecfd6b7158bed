#pragma once

#include "quality/baseline.h"
#include "quality/qualitymeasure.h"
#include "quality/tolerance.h"

#include <QString>

#include <optional>

// What the tolerance file keeps for one model and measure: its tolerance
// and, once fixed, its control limits' baseline.
struct ToleranceEntry
{
    QString model;
    QualityMeasure measure;
    Tolerance tolerance;
    std::optional<Baseline> baseline;
};
