// zrReport: starting a statistics run and showing its result.
#include "app/zrreport.h"

#include "db/detectdatadb.h"
#include "stats/qreportwidget.h"

#include <memory>

void zrReport::startCountQuery(QString time1, QString time2)
{
    // A request made during a count is dropped. The flag stays set until handleResultsCount()
    // clears it on both of its ways out.
    if (m_bCounting)
        return;
    m_bCounting = true;
    m_CountMap.clear();
    m_strCountedStart = time1;
    m_strCountedEnd = time2;

    QVariantMap condition{{QStringLiteral("Type"), 4},
                          {QStringLiteral("time1"), time1},
                          {QStringLiteral("time2"), time2},
                          {QStringLiteral("CheckType"), QStringLiteral("Count")}};
    // Built before the Count key is added below, so only the second query carries that key.
    const QString modelSql = m_pDetectDB->buildQuerySql(condition);
    condition.insert(QStringLiteral("Count"), 1);
    const QString countSql = m_pDetectDB->buildQuerySql(condition);
    emit operateCount({{QStringLiteral("SqlCount"), countSql},
                       {QStringLiteral("SqlCheck"), modelSql}});
}

void zrReport::handleResultsCount(QString result, const QMap<QString, int> *p)
{
    // Takes ownership of the map, which is then freed on the early return too.
    const std::unique_ptr<const QMap<QString, int>> counts(p);
    m_pReportWidget->Clear();
    m_pReportWidget->SetTitle(tr("统计结果 "));
    // A null map means there are no counts: the table keeps just its title, and m_CountMap stays
    // empty as startCountQuery() left it.
    if (!counts) {
        m_bCounting = false;
        return;
    }
    m_CountMap = *counts;
    m_pReportWidget->SetData(m_CountMap);
    if (!counts->contains(QStringLiteral("NG")))
        m_pReportWidget->AddItem(QStringLiteral("NG"), 0, true);
    m_pReportWidget->AddItem(tr("总数"), result.toInt(), true);
    m_pReportWidget->UpdateView();
    m_bCounting = false;
}
