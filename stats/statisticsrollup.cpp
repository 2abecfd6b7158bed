#include "stats/statisticsrollup.h"

#include "db/databasesql.h"
#include "stats/dayrollup.h"
#include "stats/rollupcheck.h"
#include "stats/rollupcount.h"

#include <QCoreApplication>
#include <QDir>
#include <QThread>

#include <utility>

StatisticsRollup::StatisticsRollup(const QString &filePath)
    : m_filePath(filePath)
{
}

StatisticsRollup::~StatisticsRollup()
{
    QObject::disconnect(m_threadEnd);
}

DayRollup *StatisticsRollup::prepared(DataBaseSql &db)
{
    if (m_filePath.isEmpty())
        return nullptr;
    if (!m_pRollup) {
        m_pRollup = std::make_unique<DayRollup>(m_filePath, db.databasePath());
        dropWhenThreadEnds();
    }
    if (m_pRollup->prepare())
        return m_pRollup.get();
    noteUnwritable();
    return nullptr;
}

// `finished` is emitted by the ending thread itself, so the file's
// connection is closed on the thread that opened it.
void StatisticsRollup::dropWhenThreadEnds()
{
    m_threadEnd = QObject::connect(QThread::currentThread(), &QThread::finished, [this] {
        QObject::disconnect(m_threadEnd);
        m_pRecounted.reset();
        m_pRollup.reset();
    });
}

bool StatisticsRollup::checkNext(DataBaseSql &db)
{
    if (!m_pRollup || !m_pRollup->prepare())
        return false;
    return RollupCheck(db, *m_pRollup).checkNext();
}

void StatisticsRollup::holdRecounted(std::unique_ptr<RollupCount> counter)
{
    m_pRecounted = std::move(counter);
}

void StatisticsRollup::keepRecounted()
{
    if (!m_pRecounted)
        return;
    m_pRecounted->keepRecounted();
    if (m_pRecounted->storeFailed())
        noteUnwritable();
    m_pRecounted.reset();
}

QString StatisticsRollup::takeNote()
{
    return std::exchange(m_strNote, QString());
}

// Told once a run of the viewer: later runs count from the database just
// the same.
void StatisticsRollup::noteUnwritable()
{
    if (m_bNoted)
        return;
    m_bNoted = true;
    // The statistics worker's text, with its translation.
    m_strNote = QCoreApplication::translate("CountData",
                                            "无法写入按日汇总文件 %1，统计直接读取数据库")
                    .arg(QDir::toNativeSeparators(m_filePath));
}
