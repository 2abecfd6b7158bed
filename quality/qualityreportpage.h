#pragma once

#include <QCoreApplication>
#include <QPicture>
#include <QSizeF>
#include <QStringList>

class QPainter;
class QRectF;
class QualityAnalysis;
class QualityRequest;

namespace QtCharts {
class QChart;
}

// The quality page as a page of the PDF report: the model, measure and
// period, the summary with the indices, and the X̄ and S charts. It is drawn
// on the GUI thread, where the charts are laid out, into a picture of
// layoutSize() that the report plays onto its page on any thread.
class QualityReportPage
{
    Q_DECLARE_TR_FUNCTIONS(QualityReportPage)
public:
    static QSizeF layoutSize();
    static QPicture record(const QualityRequest &request, const QualityAnalysis &analysis);
    // The page alone as a PDF file, replaced whole or left as it was; drawn
    // on the GUI thread as record() is.
    static bool writePdf(const QString &path, const QualityRequest &request,
                         const QualityAnalysis &analysis);

private:
    static QStringList headingLines(const QualityRequest &request);
    static QStringList summaryLines(const QualityRequest &request, const QualityAnalysis &analysis);
    static qreal paintLines(QPainter &painter, const QStringList &lines, qreal top, int pointSize);
    static void paintChart(QPainter &painter, QtCharts::QChart *chart, const QRectF &target);
};
