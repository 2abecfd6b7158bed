#pragma once

#include "quality/qualityrequest.h"
#include "quality/qualityresult.h"

#include <QCoreApplication>

class JobContext;

// A quality run, the work of a job on the quality page's job thread: reads
// the request's records in time slices, so that the station is held off
// only briefly however long the period, and gathers them into subgroups and
// NG shares. It fails with the reason when the records cannot be read.
class QualityData
{
    Q_DECLARE_TR_FUNCTIONS(QualityData)
public:
    explicit QualityData(const QualityRequest &request);

    QualityResult operator()(JobContext &context);

private:
    QualityRequest m_request;
};
