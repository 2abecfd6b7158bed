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

    // A record of the model as a run takes it: its stored time (or its
    // hour, "yyyy-MM-dd hh", where the subgroups are hours), its key, its
    // value as stored and its match score in %, either absent where unusable.
    struct Record
    {
        std::string_view time;
        qint64 key = 0;
        std::optional<double> value;
        std::optional<double> score;
    };

    // The columns each row has, in this order.
    QString columns() const { return columnsOf(m_request.measure()); }
    static QString columnsOf(const QualityMeasure &measure);
    // The record of a row of columns().
    static Record recordOf(const StatementRows &row);
    // A stored match score (a fraction) in %, as records carry it.
    static std::optional<double> percentOf(const std::optional<double> &score);
    // A record of the model.
    void add(const StatementRows &row) { add(recordOf(row)); }
    void add(const Record &record);
    // The records of any model in an hour.
    void addCount(const QString &model, const QString &hour, qint64 records);
    // The records of all models in an hour, and those of them classed NG.
    void addShare(const QString &hour, qint64 records, qint64 ng);
    QualityResult result() const;
    // The model's records added so far.
    qint64 records() const { return m_result.records; }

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
