#pragma once

#include "quality/qualityrequest.h"
#include "quality/qualityresult.h"

#include <QByteArray>

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class StatementRows;

// Gathers a quality run's rows into its result: every row's hour into the
// NG share, and the chosen model's rows into subgroups of an hour, or of a
// number of records in the order of their time and key.
class QualityTally
{
public:
    explicit QualityTally(const QualityRequest &request);

    // The columns each row has, in this order.
    QString columns() const;
    void add(const StatementRows &row);
    QualityResult result() const;

private:
    // A record of the model with a usable value, kept for subgroups of a
    // number of records.
    struct Reading
    {
        std::string time;
        qint64 key = 0;
        double value = 0;
        std::optional<double> score;
    };

    void addModelRecord(std::string_view time, qint64 key, std::optional<double> value,
                        std::optional<double> score);
    void addToSubgroup(QualitySubgroup &subgroup, double value,
                       const std::optional<double> &score) const;
    QVector<QualitySubgroup> hourSubgroups() const;
    QVector<QualitySubgroup> countedSubgroups() const;
    Histogram histogram() const;

    QualityRequest m_request;
    QByteArray m_model;
    QualityResult m_result;
    std::map<std::string, QualitySubgroup, std::less<>> m_hours;
    std::map<std::string, NgShare, std::less<>> m_shares;
    std::vector<Reading> m_readings;
    // Every usable value, for the histogram.
    std::vector<double> m_values;
};
