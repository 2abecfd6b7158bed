/*
 * Draws a quality analysis, as text lines and two control charts, into a QPicture of fixed layout
 * size, and can also write that picture as a PDF. record() works from top to bottom: each block of
 * lines returns the height it reached, and the next block starts from there. writePdf() records
 * the picture first and only replays it inside the callback. The class keeps no state; the steps
 * share just the painter and the running height.
 */
#include "quality/qualityreportpage.h"

#include "export/pdfdocument.h"
#include "quality/controlchart.h"
#include "quality/qualityanalysis.h"
#include "quality/qualitycharts.h"
#include "quality/qualityrequest.h"

#include <QGraphicsScene>
#include <QPagedPaintDevice>
#include <QPainter>

namespace {

// A portrait A4 page's shape at a screen-like size; the report scales it.
const QSizeF PageSize(900, 1273);
const QSizeF ChartSize(900, 400);
constexpr qreal LineGap = 6;
constexpr int HeadingPointSize = 14;
constexpr int TextPointSize = 10;

// Three fixed decimals, so 1.23456 reads 1.235; a figure that could not be computed shows as a
// dash, not as zero.
QString figure(const std::optional<double> &value)
{
    return value ? QString::number(*value, 'f', 3) : QStringLiteral("—");
}

} // namespace

QSizeF QualityReportPage::layoutSize()
{
    return PageSize;
}

QPicture QualityReportPage::record(const QualityRequest &request, const QualityAnalysis &analysis)
{
    QPicture picture;
    QPainter painter(&picture);
    qreal top = paintLines(painter, headingLines(request), 0, HeadingPointSize);
    top = paintLines(painter, summaryLines(request, analysis), top + LineGap * 2, TextPointSize);
    // The chart has no owner until paintChart() puts it into a scene, and it is gone when that
    // call returns, so its data must be set before.
    auto *means = new ControlChart;
    means->show(QualityCharts::meanData(analysis));
    paintChart(painter, means, QRectF(QPointF(0, top + LineGap), ChartSize));
    auto *deviations = new ControlChart;
    deviations->show(QualityCharts::deviationData(analysis));
    // Starts 412 below the end of the text: 400 for the first chart and a gap of 6 above each.
    // Both charts stay on the page as long as the text ends at 461 or less.
    paintChart(painter, deviations,
               QRectF(QPointF(0, top + LineGap * 2 + ChartSize.height()), ChartSize));
    painter.end();
    return picture;
}

bool QualityReportPage::writePdf(const QString &path, const QualityRequest &request,
                                 const QualityAnalysis &analysis)
{
    // Recorded here, on the calling thread, because laying out charts belongs to the GUI thread;
    // the callback only plays the finished picture.
    const QPicture page = record(request, analysis);
    return PdfDocument::write(path, tr("质量分析报告"), [&page](QPagedPaintDevice &device) {
        QPainter painter;
        if (!painter.begin(&device))
            return false;
        PdfDocument::play(painter, page, QRectF(QPointF(), QSizeF(device.width(), device.height())),
                          PageSize);
        return painter.end();
    });
}

QStringList QualityReportPage::headingLines(const QualityRequest &request)
{
    return {request.lineCaption()
                + tr("质量分析：型号 %1，%2").arg(request.model(), request.measure().name()),
            tr("从%1到%2").arg(request.period().startText(), request.period().endText())};
}

QStringList QualityReportPage::summaryLines(const QualityRequest &request,
                                            const QualityAnalysis &analysis)
{
    const ProcessEstimate &estimate = analysis.estimate();
    const Capability &indices = analysis.capability();
    const QualityResult &result = analysis.result();
    // Without values there is no mean to ask for, so mean() is called only when the estimate has
    // some.
    const bool any = !estimate.overall().isEmpty();
    QStringList lines{
        tr("记录数 %1，无效值 %2，子组数 %3")
            .arg(result.records)
            .arg(result.unusable)
            .arg(result.subgroups.size()),
        tr("均值 %1，总体标准差 %2，组内标准差 %3")
            .arg(any ? figure(estimate.overall().mean()) : figure(std::nullopt),
                 figure(estimate.overallSigma()), figure(estimate.withinSigma())),
        QStringLiteral("Cp %1   Cpk %2   Pp %3   Ppk %4")
            .arg(figure(indices.cp()), figure(indices.cpk()), figure(indices.pp()),
                 figure(indices.ppk()))};
    const Tolerance &tolerance = request.tolerance();
    if (tolerance.isSet())
        lines << tr("公差 %1（%2 至 %3）：低于下限 %4，高于上限 %5")
                     .arg(tolerance.nominal())
                     .arg(tolerance.lower())
                     .arg(tolerance.upper())
                     .arg(result.belowLower)
                     .arg(result.aboveUpper);
    lines << tr("判异规则：%1 次").arg(analysis.hits().size());
    return lines;
}

// Draws each line below the one before from `top`; the height reached.
qreal QualityReportPage::paintLines(QPainter &painter, const QStringList &lines, qreal top,
                                    int pointSize)
{
    QFont font;
    font.setPointSize(pointSize);
    painter.setFont(font);
    // Measured after setFont(), as the height depends on the point size. With a height of 20, two
    // lines from 0 are drawn at 0 and 26, and 52 is returned, the trailing gap included.
    const qreal height = painter.fontMetrics().height();
    for (const QString &line : lines) {
        painter.drawText(QRectF(0, top, PageSize.width(), height), Qt::AlignLeft, line);
        top += height + LineGap;
    }
    return top;
}

// `chart` laid out at the chart size and drawn into `target`; the scene
// deletes it.
void QualityReportPage::paintChart(QPainter &painter, QtCharts::QChart *chart,
                                   const QRectF &target)
{
    QGraphicsScene scene;
    scene.addItem(chart);
    chart->resize(target.size());
    // Source and target have the same size, so the chart is moved into place without scaling.
    scene.render(&painter, target, QRectF(QPointF(), target.size()));
}
