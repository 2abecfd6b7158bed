/*
 * Makes log records one at a time: each call of next() takes a time from the record clock, draws a
 * kind by weight and then picks a text of that kind. One seeded random generator feeds the clock,
 * the kind and the texts, so equal constructor arguments give an equal log, and an added or moved
 * draw changes the records after it.
 */
#include "tools/demodb/loggenerator.h"

#include "tools/demodb/productiongenerator.h"

namespace {

const QString AlarmClass = QStringLiteral("1");
const QString RunningStateClass = QStringLiteral("4");
const QString UsageClass = QStringLiteral("5");

} // namespace

LogGenerator::LogGenerator(const QVector<DemoModel> &models, const QDateTime &first,
                           const QDateTime &last, qint64 count, quint32 seed)
    : m_random(seed)
    , m_clock(first, last, count)
{
    for (const DemoModel &model : models)
        m_models << model.name;
}

LogRecord LogGenerator::next()
{
    LogRecord record;
    record.time = m_clock.next(m_random);
    const double kind = m_random.generateDouble();
    // One draw splits the kinds into 35 % alarms, 40 % running states and 25 % usage; 0.5 fails
    // this test, passes the next and becomes a running state.
    if (kind < 0.35) {
        record.logClass = AlarmClass;
        record.message = alarm();
    } else if (kind < 0.75) {
        record.logClass = RunningStateClass;
        record.message = runningState();
    } else {
        record.logClass = UsageClass;
        record.message = usage();
    }
    return record;
}

QString LogGenerator::alarm()
{
    const int channel = 1 + int(m_random.bounded(ProductionGenerator::Channels));
    // Each text needs its %1, since arg() is applied to whichever one is picked.
    return pick({QStringLiteral("通道%1相机采集超时"), QStringLiteral("通道%1光电开关无信号"),
                 QStringLiteral("通道%1图像过暗，请检查光源"),
                 QStringLiteral("通道%1识别失败，相关度低于阈值"),
                 QStringLiteral("通道%1测高传感器读数异常"), QStringLiteral("通道%1轮毂直径超出测量范围"),
                 QStringLiteral("PLC通讯中断（通道%1）")})
        .arg(channel);
}

QString LogGenerator::runningState()
{
    const int camera = 1 + int(m_random.bounded(ProductionGenerator::Channels));
    return pick({QStringLiteral("系统启动"), QStringLiteral("开始检测"), QStringLiteral("停止检测"),
                 QStringLiteral("检测暂停，等待来料"), QStringLiteral("恢复检测"),
                 QStringLiteral("PLC连接成功"), QStringLiteral("相机%1连接成功").arg(camera),
                 QStringLiteral("模板库加载完成，共%1个型号").arg(m_models.size())});
}

QString LogGenerator::usage()
{
    const QString user = pick({QStringLiteral("admin"), QStringLiteral("操作员01"),
                               QStringLiteral("操作员02"), QStringLiteral("班长")});
    // Needs a catalogue of at least one model, even when the text picked below names none.
    const QString model = pick(m_models);
    // bounded(15) yields 0 to 14, so thresholds run from 0.80 to 0.94; a draw of 7 gives "0.87".
    const QString threshold = QString::number(0.80 + 0.01 * m_random.bounded(15), 'f', 2);
    return pick({QStringLiteral("用户%1登录").arg(user), QStringLiteral("用户%1退出").arg(user),
                 QStringLiteral("用户%1修改型号%2的模板参数").arg(user, model),
                 QStringLiteral("用户%1新增型号%2").arg(user, model),
                 QStringLiteral("用户%1导出生产数据").arg(user),
                 QStringLiteral("用户%1修改识别阈值为%2").arg(user, threshold)});
}

QString LogGenerator::pick(const QStringList &texts)
{
    // bounded() excludes its limit, so the index stays within 0 to size - 1 for a list that is not
    // empty.
    return texts.at(int(m_random.bounded(texts.size())));
}
