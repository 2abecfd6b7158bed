#include "stats/modelchart.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QFontMetricsF>
#include <QHorizontalStackedBarSeries>
#include <QValueAxis>

#include <algorithm>

namespace {

const QString Ng = QStringLiteral("NG");
// Room around a bar's label (Qt Charts pads it by 5 pixels above and
// below), and the chart's own margins and gaps, in pixels.
constexpr qreal BandRoom = 12;
constexpr qreal FrameRoom = 40;
// However short the chart, the largest, NG and the others keep their bars.
constexpr int FewestBars = 3;

using Bar = QPair<QString, qint64>;

// The models largest first (equal counts by name), NG included.
QList<Bar> ranked(const QMap<QString, qint64> &perModel)
{
    QList<Bar> bars;
    for (auto it = perModel.cbegin(); it != perModel.cend(); ++it)
        bars.append({it.key(), it.value()});
    if (!perModel.contains(Ng))
        bars.append({Ng, 0});
    std::stable_sort(bars.begin(), bars.end(),
                     [](const Bar &a, const Bar &b) { return a.second > b.second; });
    return bars;
}

// The largest bars, NG among them, and the rest as one bar of "others".
QList<Bar> shown(QList<Bar> bars, int limit, const QString &others)
{
    if (bars.size() <= limit)
        return bars;
    QList<Bar> kept = bars.mid(0, limit - 1);
    const QList<Bar> rest = bars.mid(limit - 1);
    qint64 restRecords = 0;
    for (const Bar &bar : rest) {
        if (bar.first == Ng)
            kept.append(bar);
        else
            restRecords += bar.second;
    }
    kept.append({others, restRecords});
    return kept;
}

// The bars' labels top down. A category axis holds each label once, so a
// name that reads as an earlier bar's label (a model named as the others'
// bar, or as the empty name's label) gets a number.
QStringList uniqueLabels(const QList<Bar> &bars)
{
    QStringList labels;
    for (const Bar &bar : bars) {
        const QString label = ModelChart::label(bar.first);
        QString unique = label;
        for (int number = 2; labels.contains(unique); ++number)
            unique = QStringLiteral("%1 (%2)").arg(label).arg(number);
        labels.append(unique);
    }
    return labels;
}

} // namespace

ModelChart::ModelChart(QGraphicsItem *parent)
    : CountChart(parent)
    , m_modelSet(new QtCharts::QBarSet(QString()))
    , m_ngSet(new QtCharts::QBarSet(Ng))
    , m_othersSet(new QtCharts::QBarSet(QString()))
    , m_modelAxis(new QtCharts::QBarCategoryAxis)
{
    m_modelSet->setColor(modelColor());
    m_ngSet->setColor(warningColor());
    m_othersSet->setColor(othersColor());
    auto *series = new QtCharts::QHorizontalStackedBarSeries;
    series->append(m_modelSet);
    series->append(m_ngSet);
    series->append(m_othersSet);
    series->setBarWidth(0.7);
    addSeries(series);
    addStyledAxis(m_modelAxis, Qt::AlignLeft);
    addStyledAxis(recordAxis(), Qt::AlignBottom);
    series->attachAxis(m_modelAxis);
    series->attachAxis(recordAxis());
}

void ModelChart::setCounts(const QMap<QString, qint64> &perModel)
{
    m_perModel = perModel;
    showBars();
}

void ModelChart::resizeEvent(QGraphicsSceneResizeEvent *event)
{
    CountChart::resizeEvent(event);
    if (barsThatFit() != m_nShownBars)
        showBars();
}

// A bar's band holds its label and a little room; the title and the count
// axis below take the rest. A chart not laid out yet shows them all.
int ModelChart::barsThatFit() const
{
    if (size().height() <= 0)
        return ShownModels;
    const qreal band = QFontMetricsF(m_modelAxis->labelsFont()).height() + BandRoom;
    const qreal frame = QFontMetricsF(titleFont()).height()
        + 2 * QFontMetricsF(recordAxis()->labelsFont()).height() + FrameRoom;
    return qBound(FewestBars, int((size().height() - frame) / band), int(ShownModels));
}

// The record axis fits the named bars: the folded models' bar, often the
// largest, runs past it where it is longer, and the title gives its count.
void ModelChart::showBars()
{
    m_nShownBars = barsThatFit();
    const QList<Bar> all = ranked(m_perModel);
    const QList<Bar> bars = shown(all, m_nShownBars, tr("其他"));
    const bool folded = all.size() > bars.size();
    for (QtCharts::QBarSet *set : {m_modelSet, m_ngSet, m_othersSet})
        set->remove(0, set->count());
    m_modelAxis->clear();
    // Horizontal bars stand from the bottom up: the largest, first, goes last.
    // Each set changes in one step: every change lays the bars out again.
    QStringList categories = uniqueLabels(bars);
    std::reverse(categories.begin(), categories.end());
    QList<qreal> models;
    QList<qreal> ng;
    QList<qreal> others;
    qint64 largest = 0;
    for (int index = bars.size() - 1; index >= 0; --index) {
        const Bar &bar = bars.at(index);
        const bool isOthers = folded && index == bars.size() - 1;
        const bool isNg = !isOthers && bar.first == Ng;
        models.append(isNg || isOthers ? 0 : qreal(bar.second));
        ng.append(isNg ? qreal(bar.second) : 0);
        others.append(isOthers ? qreal(bar.second) : 0);
        if (!isOthers)
            largest = qMax(largest, bar.second);
    }
    m_modelSet->append(models);
    m_ngSet->append(ng);
    m_othersSet->append(others);
    m_modelAxis->append(categories);
    const qint64 othersRecords = folded ? bars.constLast().second : 0;
    const QString note = tr("（其他 %1 条，超出刻度）").arg(othersRecords);
    setTitle(tr("各型号数量") + (othersRecords > largest ? note : QString()));
    fitRecords(largest);
}

QStringList ModelChart::labels() const
{
    QStringList topDown = m_modelAxis->categories();
    std::reverse(topDown.begin(), topDown.end());
    return topDown;
}

QList<qint64> ModelChart::records() const
{
    QList<qint64> topDown;
    for (int bar = m_modelSet->count() - 1; bar >= 0; --bar)
        topDown.append(qint64(m_modelSet->at(bar) + m_ngSet->at(bar) + m_othersSet->at(bar)));
    return topDown;
}

QString ModelChart::label(const QString &model)
{
    return model.isEmpty() ? tr("（无型号）") : model;
}
