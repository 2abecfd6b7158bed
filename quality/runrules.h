#pragma once

#include <QMetaType>
#include <QVector>

#include <optional>

// The standard run rules over a chart's points, given as their distances
// from the centre line in standard errors (absent for a point without
// limits, which is beyond nothing and breaks every run):
// 1. a point beyond 3σ;
// 2. 2 of 3 points in a row beyond 2σ on one side;
// 3. 4 of 5 points in a row beyond 1σ on one side;
// 4. 8 points in a row on one side of the centre line.
// A hit is the point that completes the pattern; that point itself lies on
// the pattern's side (for rules 2 and 3, beyond its limit), so a hit always
// marks a point that shows it.
class RunRules
{
public:
    enum class Rule { BeyondThree = 1, TwoOfThree, FourOfFive, EightInARow };
    struct Hit
    {
        int point = 0;
        Rule rule = Rule::BeyondThree;
        bool operator==(const Hit &other) const
        {
            return point == other.point && rule == other.rule;
        }
    };

    static QVector<Hit> find(const QVector<std::optional<double>> &zones);

private:
    // Whether `of` of the `window` points up to `last` lie beyond `limit` on
    // the side of `last`, `last` among them.
    static bool beyondOnSide(const QVector<std::optional<double>> &zones, int last, int window,
                             int of, double limit);
};

Q_DECLARE_METATYPE(RunRules::Hit)
