#pragma once

#include <optional>

class ProcessEstimate;
class Tolerance;

// The capability indices of a process against a tolerance:
// Cp = (USL − LSL) / 6σ_within, Cpk = min(USL − μ, μ − LSL) / 3σ_within, and
// Pp and Ppk the same with the overall σ. An index is absent when there is no
// tolerance or its σ is absent or zero: it is shown as "—", never as inf or nan.
class Capability
{
public:
    Capability(const ProcessEstimate &estimate, const Tolerance &tolerance);

    std::optional<double> cp() const { return m_cp; }
    std::optional<double> cpk() const { return m_cpk; }
    std::optional<double> pp() const { return m_pp; }
    std::optional<double> ppk() const { return m_ppk; }

private:
    static std::optional<double> spread(const Tolerance &tolerance, std::optional<double> sigma);
    static std::optional<double> centring(const Tolerance &tolerance, long double mean,
                                          std::optional<double> sigma);

    std::optional<double> m_cp;
    std::optional<double> m_cpk;
    std::optional<double> m_pp;
    std::optional<double> m_ppk;
};
