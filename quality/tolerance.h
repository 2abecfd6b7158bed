#pragma once

#include <QMetaType>

// A measure's tolerance for one model: its nominal value and the lowest and
// highest value still good, both included. A default value is no tolerance.
class Tolerance
{
public:
    Tolerance() = default;
    Tolerance(double nominal, double lower, double upper)
        : m_nominal(nominal)
        , m_lower(lower)
        , m_upper(upper)
        , m_bSet(true)
    {
    }

    bool isSet() const { return m_bSet; }
    double nominal() const { return m_nominal; }
    double lower() const { return m_lower; }
    double upper() const { return m_upper; }

    bool operator==(const Tolerance &other) const
    {
        return m_bSet == other.m_bSet && m_nominal == other.m_nominal
            && m_lower == other.m_lower && m_upper == other.m_upper;
    }
    bool operator!=(const Tolerance &other) const { return !(*this == other); }

private:
    double m_nominal = 0;
    double m_lower = 0;
    double m_upper = 0;
    bool m_bSet = false;
};

Q_DECLARE_METATYPE(Tolerance)
