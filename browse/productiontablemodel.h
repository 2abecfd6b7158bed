#pragma once

#include "browse/productionrows.h"

#include <QAbstractTableModel>
#include <QFont>
#include <QIcon>
#include <QVector>

// The production records of the page shown, read-only, one row a record:
// time, model, match score, inspection time, diameter, height, thumbnail,
// the record key (a column the page hides; the picture lookup reads it), the
// channel and, over the plant, the line (a line's file has no such column). Each
// row's header is its record's number in the whole result; the columns'
// tooltip says the rows are in the order of their time, and a model or line
// cell's tooltip its name whole.
class ProductionTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column {
        Time, Model, Correlate, DetectTime, Diameter, Height, Thumbnail, Uid, Channel, Line,
        ColumnCount
    };

    explicit ProductionTableModel(QObject *parent = nullptr);

    // Whether the rows are of several lines, which the Line column tells
    // apart; without it the model ends before that column.
    void setLinesShown(bool shown);

    // Shows `rows`, numbered from `firstNumber` on; makes the thumbnails'
    // icons, so it runs on the GUI thread.
    void setRows(const ProductionRows &rows, int firstNumber);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // The font of the cells and the columns' titles; the view's until set.
    void setFont(const QFont &font);
    QFont font() const { return m_font; }

    // The header text of `column`.
    static QString columnTitle(int column);
    // The name `column` is remembered by where the operator hides it.
    static QString columnName(int column);

private:
    QString text(const ProductionRows::Row &row, int column) const;

    QVector<ProductionRows::Row> m_rows;
    QVector<QIcon> m_thumbnails;
    int m_firstNumber = 1;
    bool m_bLinesShown = false;
    QFont m_font;
    bool m_bFontSet = false;
};
