#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <optional>
#include <vector>

// One model's records of a measure on one day, in the order the station's
// rows are read, as the roll-up keeps them for the quality page: each
// record's hour of the day, its value as stored and its match score in %,
// either of them absent where the record has no usable one. Replaying them
// gives a quality run exactly what reading the rows gave it, for any
// tolerance and score threshold.
class MeasureDay
{
public:
    void add(int hour, std::optional<double> value, std::optional<double> score);

    int size() const { return int(m_hours.size()); }
    int hour(int record) const { return m_hours[size_t(record)]; }
    std::optional<double> value(int record) const;
    std::optional<double> score(int record) const;

    // The records as the roll-up stores them, in the machine's own byte
    // order (the file is the viewer's own, on this machine).
    QByteArray toBytes() const;
    // The records of `bytes`; none when they are not what toBytes() makes.
    static std::optional<MeasureDay> fromBytes(const QByteArray &bytes);

    bool operator==(const MeasureDay &other) const;

private:
    std::vector<quint8> m_hours;
    // Not a number where a record has none: every usable value is finite.
    std::vector<double> m_values;
    std::vector<double> m_scores;
};
