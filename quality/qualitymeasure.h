#pragma once

#include <QCoreApplication>
#include <QString>

// The measures of a record the quality page charts, each with the station's
// column it is stored in and the factor that turns the stored value into
// the shown one (the match score is stored as a fraction, shown in %).
class QualityMeasure
{
    Q_DECLARE_TR_FUNCTIONS(QualityMeasure)
public:
    enum Kind { Diameter, Height, MatchScore, InspectionTime };
    static constexpr int Count = 4;

    explicit QualityMeasure(Kind kind = Diameter)
        : m_kind(kind)
    {
    }

    Kind kind() const { return m_kind; }
    QString column() const;
    double scale() const { return m_kind == MatchScore ? 100 : 1; }
    // The measure's name as the page shows it.
    QString name() const;
    // The name kept in the tolerance file, which stays the same in every language.
    QString key() const;
    static bool fromKey(const QString &key, QualityMeasure &measure);

    bool operator==(const QualityMeasure &other) const { return m_kind == other.m_kind; }
    bool operator!=(const QualityMeasure &other) const { return m_kind != other.m_kind; }

private:
    Kind m_kind;
};
