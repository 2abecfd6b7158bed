/*
 * Serves one page of records to a table view. It keeps the rows and, at the same positions, an
 * icon for each, and answers the view's questions from these two lists. The Column order ties
 * cells, titles and remembered names together, so a new column needs an entry in each of them.
 * Changes of rows or columns go out as a model reset, a change of font as change signals that
 * leave the view's selection alone.
 */
#include "browse/productiontablemodel.h"

#include "db/recordtext.h"

#include <QPixmap>

ProductionTableModel::ProductionTableModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

// The number of columns changes with the flag, so the whole model is reset around it.
void ProductionTableModel::setLinesShown(bool shown)
{
    beginResetModel();
    m_bLinesShown = shown;
    endResetModel();
}

void ProductionTableModel::setRows(const ProductionRows &rows, int firstNumber)
{
    beginResetModel();
    m_rows = rows.rows;
    m_firstNumber = firstNumber;
    m_thumbnails.clear();
    m_thumbnails.reserve(m_rows.size());
    for (const ProductionRows::Row &row : qAsConst(m_rows)) {
        // A row without a picture still gets an empty icon; skipping it would shift the icons of
        // all later rows, as data() looks them up by row number.
        m_thumbnails.append(row.thumbnail.isNull() ? QIcon()
                                                   : QIcon(QPixmap::fromImage(row.thumbnail)));
    }
    endResetModel();
}

int ProductionTableModel::rowCount(const QModelIndex &parent) const
{
    // The table is flat: a valid parent is a cell, and cells have no children.
    return parent.isValid() ? 0 : m_rows.size();
}

int ProductionTableModel::columnCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    // Line is the last column, so its own value is the number of columns before it: 9 without the
    // lines, 10 with them.
    return m_bLinesShown ? ColumnCount : Line;
}

void ProductionTableModel::setFont(const QFont &font)
{
    // The flag is needed because the first font set may equal the default m_font, and it would
    // otherwise be ignored.
    if (m_bFontSet && font == m_font)
        return;
    m_font = font;
    m_bFontSet = true;
    const int lastColumn = columnCount() - 1;
    emit headerDataChanged(Qt::Horizontal, 0, lastColumn);
    // Without rows the lower corner would be row -1, which gives an invalid index, so only the
    // header is announced.
    if (!m_rows.isEmpty())
        emit dataChanged(index(0, 0), index(m_rows.size() - 1, lastColumn), {Qt::FontRole});
}

QVariant ProductionTableModel::data(const QModelIndex &index, int role) const
{
    // Also rejects an index outside the current rows and columns, which keeps the at() calls below
    // within their lists.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return QVariant();
    if (role == Qt::FontRole && m_bFontSet)
        return m_font;
    // The thumbnail column answers with its icon alone, under DecorationRole.
    if (role == Qt::DisplayRole)
        return index.column() == Thumbnail ? QVariant() : text(m_rows.at(index.row()), index.column());
    if (role == Qt::DecorationRole && index.column() == Thumbnail)
        return m_thumbnails.at(index.row());
    // The model and line columns elide a name they are too narrow for.
    if (role == Qt::ToolTipRole && index.column() == Model)
        return m_rows.at(index.row()).model;
    if (role == Qt::ToolTipRole && index.column() == Line)
        return m_rows.at(index.row()).line;
    return QVariant();
}

QString ProductionTableModel::text(const ProductionRows::Row &row, int column) const
{
    switch (column) {
    case Time:
        return row.time;
    case Model:
        return row.model;
    case Correlate:
        return RecordText::percent(row.correlate);
    case DetectTime:
        return RecordText::decimal(row.detectTime);
    case Diameter:
        return RecordText::decimal(row.diameter);
    case Height:
        return RecordText::decimal(row.height);
    case Uid:
        return QString::number(row.uid);
    case Channel:
        return row.channel;
    case Line:
        return row.line;
    default:
        return QString();
    }
}

QVariant ProductionTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Sorting stays the time index's order, which the pages are read in.
    if (role == Qt::ToolTipRole && orientation == Qt::Horizontal)
        return tr("记录按日期时间排序；右键点击表头选择显示的列");
    if (role == Qt::FontRole && orientation == Qt::Horizontal && m_bFontSet)
        return m_font;
    if (role != Qt::DisplayRole)
        return QVariant();
    // `section` counts from 0 within the page: on a page numbered from 21, the fifth row has
    // section 4 and shows 25.
    if (orientation == Qt::Vertical)
        return QString::number(m_firstNumber + section);
    return columnTitle(section);
}

// Titles every column, Line included, whether or not the model shows it at the moment.
QString ProductionTableModel::columnTitle(int column)
{
    switch (column) {
    case Time:
        return tr("日期时间");
    case Model:
        return tr("匹配型号");
    case Correlate:
        return tr("相似度");
    case DetectTime:
        return tr("消耗时间s");
    case Diameter:
        return tr("直径mm");
    case Height:
        return tr("厚度mm");
    case Thumbnail:
        return tr("缩略图");
    case Uid:
        return tr("uid");
    case Channel:
        return tr("通道");
    case Line:
        return tr("产线");
    default:
        return QString();
    }
}

// The list is indexed by Column and must keep its order. A number outside it gives an empty name.
// Renaming an entry would lose what was remembered under the old name.
QString ProductionTableModel::columnName(int column)
{
    static const QStringList Names{QStringLiteral("time"),       QStringLiteral("model"),
                                   QStringLiteral("correlate"),  QStringLiteral("detecttime"),
                                   QStringLiteral("diameter"),   QStringLiteral("hight"),
                                   QStringLiteral("thumbnail"),  QStringLiteral("uid"),
                                   QStringLiteral("channel"),    QStringLiteral("line")};
    return Names.value(column);
}

Qt::ItemFlags ProductionTableModel::flags(const QModelIndex &index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}
