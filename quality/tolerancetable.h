#pragma once

#include "quality/toleranceentry.h"

#include <QCoreApplication>
#include <QStringList>
#include <QVector>

// The tolerances and baselines of every model and measure, as the viewer
// keeps them in its own file beside its settings (never in the station's
// database) and as they are imported and exported: a CSV file in UTF-8 with
// the header line
//   model,measure,nominal,lower,upper,baseline_start,baseline_end,baseline_centre,baseline_sigma
// where the measure is diameter, height, score or time, the limits are
// numbers with lower ≤ nominal ≤ upper (or all three empty: no tolerance),
// and the baseline's four fields are
// all empty or all set (times as "yyyy-MM-dd hh:mm:ss", σ above 0).
class ToleranceTable
{
    Q_DECLARE_TR_FUNCTIONS(ToleranceTable)
public:
    static constexpr char FileName[] = "rimscan-tolerances.csv";

    const QVector<ToleranceEntry> &entries() const { return m_entries; }
    // The entry of a model and measure; one without tolerance or baseline
    // when there is none.
    ToleranceEntry entry(const QString &model, const QualityMeasure &measure) const;
    // Replaces the entry of its model and measure, or adds it.
    void set(const ToleranceEntry &entry);

    // Reads `path` whole; on a problem says which line and why in `problem`
    // and leaves the table as it was. Entries of models not in `models`
    // (when it is not empty) are left out and named in `skipped`.
    bool read(const QString &path, QString &problem, const QStringList &models = {},
              QStringList *skipped = nullptr);
    // The tolerance of three limits' texts, none when all three are empty;
    // false with the reason when they are no numbers or out of order.
    static bool toleranceOf(const QString &nominal, const QString &lower, const QString &upper,
                            Tolerance &tolerance, QString &problem);
    // A limit as the file and the dialog show it: the shortest text that
    // reads back as the same number.
    static QString numberText(double value);
    // Writes the table to `path` whole or not at all.
    bool write(const QString &path, QString &problem) const;

private:
    static QString header();
    static bool parseLine(const QString &line, ToleranceEntry &entry, QString &problem);
    static bool parseTolerance(const QStringList &fields, ToleranceEntry &entry, QString &problem);
    static bool parseBaseline(const QStringList &fields, ToleranceEntry &entry, QString &problem);
    static QStringList fieldsOf(const ToleranceEntry &entry);
    int indexOf(const QString &model, const QualityMeasure &measure) const;

    QVector<ToleranceEntry> m_entries;
};
