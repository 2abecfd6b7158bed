#pragma once

#include <QByteArray>
#include <QMap>
#include <QMetaType>
#include <QString>

// A period's production records counted in one read, per model and per hour
// of their time stamp, so that a table and a chart drawn from it show the
// same numbers.
class ProductionCounts
{
public:
    ProductionCounts() = default;
    // Counts kept apart per model and per hour: the total is the models' sum.
    ProductionCounts(const QMap<QString, qint64> &perModel, const QMap<QString, qint64> &perHour);

    // `records` of `model` stamped in `hour`, the stored time's first 13
    // characters ("yyyy-MM-dd hh"); an empty hour counts for the model only.
    // NULL and the empty text are one model name.
    void add(const QString &model, const QString &hour, qint64 records);
    // Adds the counts of another period, one that does not overlap this one.
    void add(const ProductionCounts &other);

    const QMap<QString, qint64> &perModel() const { return m_perModel; }
    const QMap<QString, qint64> &perHour() const { return m_perHour; }
    qint64 total() const { return m_total; }

    // The name under which a model stored as bytes is counted and shown:
    // the text its bytes spell, or where they spell none (empty, a NUL, not
    // UTF-8) the bytes in hex, x'…', so that it is never the empty name.
    static QString binaryName(const QByteArray &bytes);

    bool operator==(const ProductionCounts &other) const;
    bool operator!=(const ProductionCounts &other) const { return !(*this == other); }

private:
    QMap<QString, qint64> m_perModel;
    QMap<QString, qint64> m_perHour;
    qint64 m_total = 0;
};

Q_DECLARE_METATYPE(ProductionCounts)
