/*
 * Turns one result's counts into pages that a PDF file or a printer can take. The constructor
 * records both charts as pictures, so later painting needs no graphics scene; write() and print()
 * then share paintOn(), which paints the main page and replays the added ones. On the main page
 * the heading, the table and the charts are stacked: each of the first two returns the height it
 * used, and the rest is left to what follows. A page has to be added before either call to appear
 * in its output.
 */
#include "stats/shiftreport.h"

#include "db/timetext.h"
#include "export/pdfdocument.h"
#include "stats/countcharts.h"
#include "stats/modelchart.h"
#include "stats/productionchart.h"

#include <QGraphicsScene>
#include <QPainter>
#include <QPrinter>

#include <cmath>

namespace {

constexpr int TableColumnsAtMost = 4;
constexpr qreal TableShare = 0.36; // of the page's height below the heading
constexpr qreal Gap = 40;
// The charts are laid out at a screen-like size and scaled onto the page.
const QSizeF ChartLayoutSize(900, 420);
const QString Ng = QStringLiteral("NG");

QFont fontOf(qreal pointSize, bool bold = false)
{
    QFont font;
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    return font;
}

// `chart` laid out at its layout size and drawn in its own units; the scene
// deletes it.
QPicture recorded(QtCharts::QChart *chart)
{
    QGraphicsScene scene;
    scene.addItem(chart);
    chart->resize(ChartLayoutSize);
    QPicture picture;
    QPainter painter(&picture);
    const QRectF source(QPointF(), ChartLayoutSize);
    scene.render(&painter, source, source);
    // The painter has to finish before the picture is returned, as only then is the recording
    // complete. The picture holds drawing commands, not the chart, so it outlives the scene.
    painter.end();
    return picture;
}

// A chart recorded at the charts' layout size, played into `target`.
void playChart(QPainter &painter, const QPicture &chart, const QRectF &target)
{
    PdfDocument::play(painter, chart, target, ChartLayoutSize);
}

} // namespace

ShiftReport::ShiftReport(const QDateTime &start, const QDateTime &end, const QString &shift,
                         const ProductionCounts &counts)
    : m_start(start)
    , m_end(end)
    , m_shift(shift)
    , m_counts(counts)
{
    // Without records both pictures stay empty; paintCharts() tests the same total and writes a
    // note instead of playing them.
    if (m_counts.total() == 0)
        return;
    auto *models = new ModelChart;
    models->setCounts(m_counts.perModel());
    m_modelChart = recorded(models);
    auto *production = new ProductionChart;
    production->setCounts(m_counts.perHour(), m_start, m_end);
    m_productionChart = recorded(production);
}

bool ShiftReport::write(const QString &path, const std::function<bool()> &stopped,
                        QString *reason) const
{
    return PdfDocument::write(
        path, title(), [this](QPagedPaintDevice &device) { return paintOn(device); }, stopped,
        reason);
}

bool ShiftReport::print(QPrinter &printer) const
{
    printer.setDocName(title());
    return paintOn(printer);
}

QString ShiftReport::title()
{
    return tr("生产班次报告");
}

void ShiftReport::addPage(const QPicture &page, const QSizeF &layoutSize)
{
    m_extraPages.append({page, layoutSize});
}

// The file and the printer get the same pages: the report's own, then the
// pages other pages added.
bool ShiftReport::paintOn(QPagedPaintDevice &device) const
{
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    const QRectF page(QPointF(), QSizeF(device.width(), device.height()));
    paint(painter, page);
    for (const auto &[extra, size] : m_extraPages) {
        // The break comes before each added page, so a report without any ends after its main page
        // with no blank one behind it.
        device.newPage();
        PdfDocument::play(painter, extra, page, size);
    }
    return painter.end();
}

QString ShiftReport::ngShare() const
{
    const qint64 total = m_counts.total();
    // A missing NG entry counts as 0, and an empty result skips the division. With 3 NG records of
    // 24 the share is 12.5.
    const qreal share = total > 0 ? 100.0 * m_counts.perModel().value(Ng) / total : 0;
    return QString::number(share, 'f', 1) + QLatin1Char('%');
}

void ShiftReport::paint(QPainter &painter, const QRectF &page) const
{
    QRectF area = page;
    area.setTop(area.top() + paintHeading(painter, area) + Gap);
    // The share is only a ceiling: a short table returns less than it was offered, and the charts
    // gain the difference.
    const qreal tableHeight = paintTable(painter, QRectF(area.topLeft(),
                                                         QSizeF(area.width(), area.height() * TableShare)));
    area.setTop(area.top() + tableHeight + Gap);
    paintCharts(painter, area);
}

qreal ShiftReport::paintHeading(QPainter &painter, const QRectF &area) const
{
    const QStringList lines{
        tr("时段：%1 至 %2").arg(TimeText::of(m_start), TimeText::of(m_end)),
        tr("班次：%1").arg(m_shift),
        tr("总数：%1    NG 占比：%2").arg(m_counts.total()).arg(ngShare())};
    painter.setFont(fontOf(16, true));
    QRectF drawn;
    painter.drawText(area, Qt::AlignLeft | Qt::AlignTop, tr("生产班次报告"), &drawn);
    // Each line starts where the text before it ended, as drawText() reports in `drawn`, so a
    // heading that takes more height pushes the rest down.
    qreal y = drawn.bottom() + Gap / 2;
    painter.setFont(fontOf(11));
    for (const QString &line : lines) {
        painter.drawText(QRectF(area.left(), y, area.width(), area.height()),
                         Qt::AlignLeft | Qt::AlignTop, line, &drawn);
        y = drawn.bottom();
    }
    return y - area.top();
}

qreal ShiftReport::paintTable(QPainter &painter, const QRectF &area) const
{
    const QList<QPair<QString, qint64>> table = rows();
    QFont font = fontOf(10);
    // Measured for the painter's device, since the same point size covers more units on a printer
    // than on a screen.
    const qreal normalRow = QFontMetricsF(font, painter.device()).height() * 1.3;
    // One row is set aside for the column headings; the minimum of 1 keeps the division below
    // valid in a very low area.
    const int rowsThatFit = qMax(1, int(area.height() / normalRow) - 1);
    // Many models fill more columns and, beyond TableColumnsAtMost, smaller rows.
    const int columns = qBound(1, int(std::ceil(qreal(table.size()) / rowsThatFit)),
                               TableColumnsAtMost);
    // With room for 20 rows, 50 entries take 3 columns of up to 17. 100 entries would need 5
    // columns, are held to 4 and so put 25 in each, more than fit at normal height.
    const int perColumn = int(std::ceil(qreal(table.size()) / columns));
    // The added 1 is the heading row. If the area is 21 normal rows high and a column holds 25
    // entries, each row shrinks to 21/26 of its normal height, and the font shrinks by the same
    // factor to about 8 points.
    const qreal rowHeight = qMin(normalRow, area.height() / (perColumn + 1));
    font.setPointSizeF(font.pointSizeF() * rowHeight / normalRow);
    painter.setFont(font);
    const qreal columnWidth = area.width() / columns;
    // `left` and `width` are fractions of a column, so the cells keep their proportions for any
    // number of columns.
    const auto cell = [&](int column, int row, qreal left, qreal width, const QString &text,
                          Qt::Alignment alignment) {
        painter.drawText(QRectF(area.left() + column * columnWidth + left * columnWidth,
                                area.top() + row * rowHeight, width * columnWidth, rowHeight),
                         alignment | Qt::AlignVCenter, text);
    };
    for (int column = 0; column < columns; ++column) {
        cell(column, 0, 0.02, 0.6, tr("型号"), Qt::AlignLeft);
        cell(column, 0, 0.62, 0.3, tr("数量"), Qt::AlignRight);
        painter.drawLine(QLineF(area.left() + column * columnWidth, area.top() + rowHeight,
                                area.left() + (column + 0.95) * columnWidth, area.top() + rowHeight));
    }
    for (int index = 0; index < table.size(); ++index) {
        // Entries run down a column before moving right: with 17 per column, index 20 lands in
        // column 1, row 4, as row 0 holds the headings.
        const int column = index / perColumn;
        const int row = index % perColumn + 1;
        cell(column, row, 0.02, 0.6, table.at(index).first, Qt::AlignLeft);
        cell(column, row, 0.62, 0.3, QString::number(table.at(index).second), Qt::AlignRight);
    }
    return rowHeight * (perColumn + 1);
}

void ShiftReport::paintCharts(QPainter &painter, const QRectF &area) const
{
    if (m_counts.total() == 0) {
        painter.setFont(fontOf(12));
        painter.drawText(area, Qt::AlignHCenter | Qt::AlignTop, CountCharts::emptyNote());
        return;
    }
    const qreal height = (area.height() - Gap) / 2;
    playChart(painter, m_modelChart, QRectF(area.topLeft(), QSizeF(area.width(), height)));
    playChart(painter, m_productionChart,
              QRectF(QPointF(area.left(), area.top() + height + Gap), QSizeF(area.width(), height)));
}

QList<QPair<QString, qint64>> ShiftReport::rows() const
{
    QList<QPair<QString, qint64>> table;
    const QMap<QString, qint64> &perModel = m_counts.perModel();
    for (auto it = perModel.cbegin(); it != perModel.cend(); ++it)
        table.append({ModelChart::label(it.key()), it.value()});
    // A present NG entry keeps its place in the map's key order; a missing one is added after the
    // models. With the total the table thus has at least two rows, so paintTable() never divides
    // by an empty column.
    if (!perModel.contains(Ng))
        table.append({Ng, 0});
    table.append({tr("总数"), m_counts.total()});
    return table;
}
