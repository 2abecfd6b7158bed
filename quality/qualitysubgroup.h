#pragma once

#include "quality/subgroupstats.h"

#include <QString>

// One subgroup of a model's records: the stored times of its first and last
// record (an hour's subgroup: the hour's bounds), its measure's values, and
// how many of its records have a match score and how many of those lie
// under the threshold.
struct QualitySubgroup
{
    QString firstTime;
    QString lastTime;
    SubgroupStats stats;
    qint64 scored = 0;
    qint64 belowThreshold = 0;
};
