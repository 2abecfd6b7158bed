/*
 * Gives each measure a database column, a translated name and a fixed key, and finds a measure by
 * its key; the last kind leaves each switch for the return below it.
 */
#include "quality/qualitymeasure.h"

QString QualityMeasure::column() const
{
    switch (m_kind) {
    case Diameter:
        return QStringLiteral("diameter");
    case Height:
        // The column's own spelling, which differs from the key "height", so neither can stand in
        // for the other.
        return QStringLiteral("hight");
    case MatchScore:
        return QStringLiteral("correlate");
    case InspectionTime:
        break;
    }
    return QStringLiteral("detecttime");
}

QString QualityMeasure::name() const
{
    switch (m_kind) {
    case Diameter:
        return tr("直径");
    case Height:
        return tr("厚度");
    case MatchScore:
        return tr("相似度");
    case InspectionTime:
        break;
    }
    return tr("消耗时间");
}

QString QualityMeasure::key() const
{
    switch (m_kind) {
    case Diameter:
        return QStringLiteral("diameter");
    case Height:
        return QStringLiteral("height");
    case MatchScore:
        return QStringLiteral("score");
    case InspectionTime:
        break;
    }
    return QStringLiteral("time");
}

bool QualityMeasure::fromKey(const QString &key, QualityMeasure &measure)
{
    // Count must match the enum, whose values run from 0 without gaps; an unknown key leaves
    // `measure` unchanged.
    for (int kind = 0; kind < Count; ++kind) {
        const QualityMeasure candidate(static_cast<Kind>(kind));
        if (candidate.key() == key) {
            measure = candidate;
            return true;
        }
    }
    return false;
}
