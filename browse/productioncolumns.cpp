#include "browse/productioncolumns.h"

#include "browse/productionrows.h"
#include "browse/productiontablemodel.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QStyle>
#include <QTableView>

#include <numeric>

namespace {

// The widest text of each column's format but the thumbnail's, which its
// width is fixed from; a model name has no format, so it gets eleven letters
// of a digit's width at most, room for names like "W17-5H112", and a line's
// name six, room for names like "line12" (a longer one is elided).
const QStringList WidestTexts{QStringLiteral("0000-00-00 00:00:00"), QStringLiteral("00000000000"),
                              QStringLiteral("-100.000%"), QStringLiteral("-0000.000"),
                              QStringLiteral("-0000.000"), QStringLiteral("-0000.000"),
                              QString(), QString(), QStringLiteral("0000"),
                              QStringLiteral("000000")};
// The time column's wider line when the date wraps over the time of day.
const QString WidestDate = QStringLiteral("0000-00-00");
// The letters the model column keeps when it gives way to the others.
const int ModelLettersKept = 5;
// The smallest font the table steps down to on a narrow screen.
const int SmallestPointSize = 8;

} // namespace

ProductionColumns::ProductionColumns(QTableView *view, ProductionTableModel *model)
    : QObject(view)
    , m_pView(view)
    , m_pViewport(view->viewport())
    , m_pModel(model)
    , m_FormFont(view->font())
{
    QHeaderView *header = m_pView->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setStretchLastSection(false);
    // Below the widths fitted here, not the widest letter of the font as Qt's default is.
    QFont smallest = m_FormFont;
    smallest.setPointSize(SmallestPointSize);
    header->setMinimumSectionSize(margin(smallest) + QFontMetrics(smallest).horizontalAdvance(QStringLiteral("00")));
    // The delegate wraps the time at its space when its column is too narrow for one line.
    m_pView->setWordWrap(true);
    m_pViewport->installEventFilter(this);
    fit();
}

// The viewport kept from the start: its last events come while the view
// around it is being destroyed, no longer a scroll area to ask.
bool ProductionColumns::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize && watched == m_pViewport)
        fit();
    return QObject::eventFilter(watched, event);
}

// The largest font and the fewest lines that fit, tried in that order; on a
// table too narrow even for those the smallest font, which scrolls.
void ProductionColumns::fit()
{
    QFont font = m_FormFont;
    QVector<int> widths;
    const int largest = qMax(m_FormFont.pointSize(), SmallestPointSize);
    for (int points = largest; points >= SmallestPointSize; --points) {
        if (m_FormFont.pointSize() > 0)
            font.setPointSize(points);
        widths = widthsAt(font, false);
        if (fits(widths, font))
            break;
        widths = widthsAt(font, true);
        if (fits(widths, font))
            break;
    }
    // The cells and the titles take the font, the row numbers keep the form's.
    m_pModel->setFont(font);
    const int model = ProductionTableModel::Model;
    if (widths.at(model) > 0)
        widths[model] = qBound(fewestModelWidth(font), roomForModel(widths), widths.at(model));
    QHeaderView *header = m_pView->horizontalHeader();
    for (int column = 0; column < widths.size(); ++column) {
        if (widths.at(column) > 0)
            header->resizeSection(column, widths.at(column));
    }
}

QVector<int> ProductionColumns::widthsAt(const QFont &font, bool timeWrapped) const
{
    const QFontMetrics cells(font);
    // The titles of a table that selects rows are bold while a row is selected.
    QFont titleFont = font;
    titleFont.setBold(true);
    const QFontMetrics titles(titleFont);
    QVector<int> widths(m_pModel->columnCount(), 0);
    for (int column = 0; column < widths.size(); ++column) {
        if (m_pView->isColumnHidden(column))
            continue;
        int content = cells.horizontalAdvance(WidestTexts.at(column));
        if (column == ProductionTableModel::Thumbnail)
            content = ProductionRows::ThumbnailSize.width();
        else if (column == ProductionTableModel::Time && timeWrapped)
            content = cells.horizontalAdvance(WidestDate);
        const int title = titles.horizontalAdvance(ProductionTableModel::columnTitle(column));
        widths[column] = qMax(content, title) + margin(font);
    }
    return widths;
}

int ProductionColumns::fewestModelWidth(const QFont &font) const
{
    return ModelLettersKept * QFontMetrics(font).averageCharWidth() + margin(font);
}

// A header's or a cell's margins, whichever are wider, and half a letter of air.
int ProductionColumns::margin(const QFont &font) const
{
    const QStyle *style = m_pView->style();
    const int side = qMax(style->pixelMetric(QStyle::PM_HeaderMargin, nullptr, m_pView->horizontalHeader()),
                          style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_pView) + 1);
    return 2 * side + QFontMetrics(font).averageCharWidth() / 2;
}

bool ProductionColumns::fits(const QVector<int> &widths, const QFont &font) const
{
    const bool modelShown = widths.at(ProductionTableModel::Model) > 0;
    return roomForModel(widths) >= (modelShown ? fewestModelWidth(font) : 0);
}

int ProductionColumns::roomForModel(const QVector<int> &widths) const
{
    const int others = std::accumulate(widths.cbegin(), widths.cend(), 0)
                       - widths.at(ProductionTableModel::Model);
    return m_pViewport->width() - others;
}
