#pragma once

#include "quality/histogram.h"
#include "quality/ngshare.h"
#include "quality/qualitysubgroup.h"

#include <QMetaType>
#include <QVector>

// What a quality run read: the model's subgroups in time order, its records
// and those without a usable value, those outside the tolerance (counted one
// by one from the rows read, never estimated), and the NG share per hour of
// all models, and the model's values in a histogram.
struct QualityResult
{
    QVector<QualitySubgroup> subgroups;
    Histogram histogram;
    QVector<NgShare> ngShares;
    qint64 records = 0;
    qint64 unusable = 0;
    qint64 belowLower = 0;
    qint64 aboveUpper = 0;
};

Q_DECLARE_METATYPE(QualityResult)
