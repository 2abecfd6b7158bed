#pragma once

#include <QDateTime>
#include <QMetaType>

// The control limits' basis an engineer fixed for a model and measure: the
// centre and within-subgroup σ of a period read once, kept so that later
// periods are judged against that period rather than against themselves.
class Baseline
{
public:
    Baseline() = default;
    Baseline(const QDateTime &start, const QDateTime &end, double centre, double sigma)
        : m_start(start)
        , m_end(end)
        , m_centre(centre)
        , m_sigma(sigma)
    {
    }

    QDateTime start() const { return m_start; }
    QDateTime end() const { return m_end; }
    double centre() const { return m_centre; }
    double sigma() const { return m_sigma; }

    bool operator==(const Baseline &other) const
    {
        return m_start == other.m_start && m_end == other.m_end && m_centre == other.m_centre
            && m_sigma == other.m_sigma;
    }
    bool operator!=(const Baseline &other) const { return !(*this == other); }

private:
    QDateTime m_start;
    QDateTime m_end;
    double m_centre = 0;
    double m_sigma = 0;
};

Q_DECLARE_METATYPE(Baseline)
