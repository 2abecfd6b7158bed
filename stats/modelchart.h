#pragma once

#include "stats/countchart.h"

#include <QColor>
#include <QMap>
#include <QString>

namespace QtCharts {
class QBarCategoryAxis;
class QBarSet;
}

// The records of a period per model as horizontal bars, the largest on top
// and "NG" in a warning colour.
//
// Only the largest models get a bar of their own, at most ShownModels and no
// more than the chart's height gives room for their labels; the rest add up
// to one bar "其他", so that the bars stay readable on the page and on one
// printed page however many models the line has (the table beside the chart
// lists every one). "NG" always keeps a bar of its own.
class ModelChart : public CountChart
{
    Q_OBJECT
public:
    static constexpr int ShownModels = 15;

    explicit ModelChart(QGraphicsItem *parent = nullptr);

    // Shows `perModel`, records per model name; "NG" is shown with 0 when
    // it is missing, as the statistics table shows it.
    void setCounts(const QMap<QString, qint64> &perModel);

    // The bars top to bottom: their labels, and the records of each.
    QStringList labels() const;
    QList<qint64> records() const;
    // The bar set that holds the NG bar, and the one that holds the others.
    QtCharts::QBarSet *ngSet() const { return m_ngSet; }
    QtCharts::QBarSet *modelSet() const { return m_modelSet; }

    // A model name as the operator reads it: NULL and empty names get a label.
    static QString label(const QString &model);
    static QColor modelColor() { return QColor(70, 130, 180); }
    static QColor warningColor() { return QColor(220, 50, 47); }
    // The folded models' bar is no model: it stands apart in grey.
    static QColor othersColor() { return QColor(160, 160, 160); }

protected:
    void resizeEvent(QGraphicsSceneResizeEvent *event) override;

private:
    // How many bars of their own the chart's height leaves room for.
    int barsThatFit() const;
    void showBars();

    QMap<QString, qint64> m_perModel;
    int m_nShownBars = ShownModels;
    QtCharts::QBarSet *m_modelSet = nullptr;
    QtCharts::QBarSet *m_ngSet = nullptr;
    QtCharts::QBarSet *m_othersSet = nullptr;
    QtCharts::QBarCategoryAxis *m_modelAxis = nullptr;
};
