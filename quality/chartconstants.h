#pragma once

#include <optional>

// The constants of an X̄–S chart for subgroups of n values, from their
// definitions rather than a printed table, so that any subgroup size works:
// c4 = √(2/(n−1)) · Γ(n/2) / Γ((n−1)/2),
// B3 = max(0, 1 − 3 √(1−c4²) / c4), B4 = 1 + 3 √(1−c4²) / c4.
// None of them exists for n below 2. The X̄ chart needs no constant: with
// S̄ = c4·σ its limits A3·S̄ (A3 = 3 / (c4 √n)) are 3σ/√n, which also holds
// for subgroups of one.
class ChartConstants
{
public:
    explicit ChartConstants(long long n);

    bool isDefined() const { return m_c4.has_value(); }
    std::optional<double> c4() const { return m_c4; }
    std::optional<double> b3() const;
    std::optional<double> b4() const;

private:
    std::optional<double> m_c4;
};
