/*
 * Writes an analysis as CSV rows: heading, column titles, a row per subgroup, then time and user.
 * Each subgroup's row joins three sources by index: the subgroup, its chart point and the hits on
 * that point. Nothing is calculated here but the low score share.
 */
#include "quality/subgroupcsv.h"

#include "export/csvwriter.h"
#include "quality/qualityanalysis.h"
#include "quality/qualityrequest.h"

namespace {

// An absent value becomes an empty cell, so a missing limit can't be read as 0.
QString number(const std::optional<double> &value)
{
    return value ? QString::number(*value, 'g', 10) : QString();
}

// The share in % of the subgroup's scored records under the threshold.
QString lowScoreShare(const QualitySubgroup &subgroup)
{
    // No scored records gives an empty cell and avoids dividing by zero. With 3 of 40 scored
    // records below the threshold the cell holds 7.5.
    if (subgroup.scored == 0)
        return QString();
    return QString::number(100.0 * subgroup.belowThreshold / subgroup.scored, 'g', 10);
}

} // namespace

bool SubgroupCsv::write(const QString &path, const QualityRequest &request,
                        const QualityAnalysis &analysis)
{
    CsvWriter writer(path, CsvWriter::Mode::Replace);
    if (!writer.open())
        return false;
    const Period &period = request.period();
    writer.writeRow({request.lineCaption() + tr("型号 %1 的%2，从%3到%4")
                         .arg(request.model(), request.measure().name(), period.startText(),
                              period.endText())});
    writer.writeRow({tr("开始"), tr("结束"), tr("记录数"), tr("均值"), tr("标准差"),
                     tr("均值下限"), tr("均值上限"), tr("标准差下限"), tr("标准差上限"),
                     tr("相似度低于阈值 %"), tr("判异规则")});
    const QVector<QualitySubgroup> &subgroups = analysis.result().subgroups;
    const QVector<ControlPoint> &points = analysis.chart().points();
    // points must hold an entry for each subgroup, in the same order, because i indexes both and
    // is also matched against Hit::point.
    for (int i = 0; i < subgroups.size(); ++i) {
        const QualitySubgroup &subgroup = subgroups.at(i);
        const ControlPoint &point = points.at(i);
        writer.writeRow({subgroup.firstTime, subgroup.lastTime,
                         QString::number(subgroup.stats.count()), number(point.mean),
                         number(point.deviation), number(point.meanLower),
                         number(point.meanUpper), number(point.deviationLower),
                         number(point.deviationUpper), lowScoreShare(subgroup), rulesOf(analysis, i)});
    }
    writer.writeTimeStamp(tr("时间:"));
    writer.writeRow({tr("用户:"), CsvWriter::user()});
    return writer.commit();
}

// The numbers of the rules the subgroup broke, as "1 2".
QString SubgroupCsv::rulesOf(const QualityAnalysis &analysis, int subgroup)
{
    QStringList rules;
    for (const RunRules::Hit &hit : analysis.hits())
        if (hit.point == subgroup)
            rules << QString::number(int(hit.rule));
    return rules.join(QLatin1Char(' '));
}
