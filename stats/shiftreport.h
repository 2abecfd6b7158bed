#pragma once

#include "db/productioncounts.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QString>

class QPainter;
class QRectF;

// The printable record of one statistics result: one A4 page of PDF with
// the period, the shift, the counts per model with the total and the NG
// share, and the charts of the statistics page.
class ShiftReport
{
    Q_DECLARE_TR_FUNCTIONS(ShiftReport)
public:
    ShiftReport(const QDateTime &start, const QDateTime &end, const QString &shift,
                const ProductionCounts &counts);

    // Writes the page to `path`, replacing the file there only once the whole
    // page is written; false when it could not be, and the file stays as it was.
    bool write(const QString &path) const;

    // The NG records' share of all, as the report prints it ("12.5%").
    QString ngShare() const;

private:
    void paint(QPainter &painter, const QRectF &page) const;
    qreal paintHeading(QPainter &painter, const QRectF &area) const;
    qreal paintTable(QPainter &painter, const QRectF &area) const;
    void paintCharts(QPainter &painter, const QRectF &area) const;
    // The table's rows as the statistics table shows them: "NG" with 0 when
    // it is missing, and the total last.
    QList<QPair<QString, qint64>> rows() const;

    QDateTime m_start;
    QDateTime m_end;
    QString m_shift;
    ProductionCounts m_counts;
};
