#pragma once

#include "db/productioncounts.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QPicture>
#include <QString>
#include <QVector>

#include <functional>

class QPagedPaintDevice;
class QPainter;
class QPrinter;
class QRectF;

// The printable record of one statistics result: one A4 page of PDF with
// the period, the shift, the counts per model with the total and the NG
// share, and the charts of the statistics page.
//
// A report is made on the GUI thread, where its charts are laid out and
// drawn into pictures (they are graphics items); write() then plays them
// onto the page on any thread.
class ShiftReport
{
    Q_DECLARE_TR_FUNCTIONS(ShiftReport)
public:
    ShiftReport(const QDateTime &start, const QDateTime &end, const QString &shift,
                const ProductionCounts &counts);

    // Writes the page to `path`, replacing the file there only once the whole
    // page is written and `stopped` does not hold then; false when it was not
    // replaced, and the file stays as it was; `reason`, when given, then
    // gets the system's reason if it gave one.
    bool write(const QString &path,
               const std::function<bool()> &stopped = [] { return false; },
               QString *reason = nullptr) const;

    // Prints the pages on `printer`, as set up by its dialog; false when they
    // could not be printed.
    bool print(QPrinter &printer) const;
    // The NG records' share of all, as the report prints it ("12.5%").
    QString ngShare() const;
    // A further page after the counts: `page` drawn at `layoutSize`, scaled
    // onto the page.
    void addPage(const QPicture &page, const QSizeF &layoutSize);

private:
    static QString title();
    bool paintOn(QPagedPaintDevice &device) const;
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
    QPicture m_modelChart;
    QPicture m_productionChart;
    QVector<QPair<QPicture, QSizeF>> m_extraPages;
};
