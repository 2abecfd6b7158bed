#pragma once

#include "quality/qualityrequest.h"
#include "quality/qualityresult.h"

#include <QMap>

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class StatementRows;

// Gathers a quality run's rows into its result: the chosen model's rows into
// subgroups of an hour, or of a number of records in the order of their time
// and key, and every model's counts per hour into the NG share.
class QualityTally
{
public:
    explicit QualityTally(const QualityRequest &request);
    QualityTally(const QualityTally &) = delete;
    QualityTally &operator=(const QualityTally &) = delete;

    // The columns each row has, in this order.
    QString columns() const;
    // A record of the model.
    void add(const StatementRows &row);
    // The records of any model in an hour.
    void addCount(const QString &model, const QString &hour, qint64 records);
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
    QualityResult m_result;
    using Hours = std::map<std::string, QualitySubgroup, std::less<>>;
    Hours m_hours;
    // The entry the row before went to.
    Hours::iterator m_lastHour;
    QMap<QString, NgShare> m_shares;
    std::vector<Reading> m_readings;
    // Every usable value, for the histogram.
    std::vector<double> m_values;
};
