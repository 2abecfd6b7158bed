#pragma once

#include <QWidget>

class ModelChart;
class ProductionChart;
class ProductionCounts;
class QDateTime;
class QLabel;

namespace QtCharts {
class QChartView;
}

// The statistics page's charts: the records per model and over the period,
// drawn from the counts the table shows; a note instead when the period
// holds no records.
class CountCharts : public QWidget
{
    Q_OBJECT
public:
    explicit CountCharts(QWidget *parent = nullptr);

    void showCounts(const ProductionCounts &counts, const QDateTime &start,
                    const QDateTime &end);

    ModelChart *modelChart() const { return m_pModelChart; }
    ProductionChart *productionChart() const { return m_pProductionChart; }
    // Shown in place of the charts for a period without records.
    static QString emptyNote();

private:
    void showCharts(bool shown);

    ModelChart *m_pModelChart = nullptr;
    ProductionChart *m_pProductionChart = nullptr;
    QtCharts::QChartView *m_pModelView = nullptr;
    QtCharts::QChartView *m_pProductionView = nullptr;
    QLabel *m_pNote = nullptr;
};
