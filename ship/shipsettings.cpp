/*
 * Turns an INI file into a ShipSettings value, in stages: the file itself, the plant keys, then
 * the lines. The helpers report through m_error, and text in it is what makes the value invalid,
 * so load() reads the lines only while it is still empty.
 */
#include "ship/shipsettings.h"

#include <QFileInfo>
#include <QSettings>

namespace {

const QString DatabaseKey = QStringLiteral("plant/database");
const QString PicturesKey = QStringLiteral("plant/shipPictures");
const QString KeepDaysKey = QStringLiteral("plant/plantKeepDays");
const QString PollMsKey = QStringLiteral("plant/pollMs");

} // namespace

ShipSettings ShipSettings::load(const QString &path)
{
    ShipSettings settings;
    // QSettings takes a missing file for an empty one without an error, so absence is checked
    // first.
    if (!QFileInfo(path).isFile()) {
        settings.m_error = tr("找不到设置文件：%1").arg(path);
        return settings;
    }
    QSettings file(path, QSettings::IniFormat);
    if (file.status() != QSettings::NoError) {
        settings.m_error = tr("设置文件格式错误：%1").arg(path);
        return settings;
    }
    settings.readPlant(file);
    if (settings.isValid())
        settings.readLines(file);
    return settings;
}

void ShipSettings::readPlant(const QSettings &file)
{
    m_plant = PlantAddress::parse(file.value(DatabaseKey).toString());
    if (!m_plant.isValid()) {
        m_error = m_plant.error();
        return;
    }
    const QString pictures = file.value(PicturesKey, QStringLiteral("ng")).toString();
    // The comparison is case-sensitive, so "NG" is refused. "ng" assigns nothing because
    // m_pictures already starts there.
    if (pictures == QLatin1String("none"))
        m_pictures = Pictures::None;
    else if (pictures == QLatin1String("all"))
        m_pictures = Pictures::All;
    else if (pictures != QLatin1String("ng"))
        m_error = tr("shipPictures 的值无效：%1（应为 none、ng 或 all）").arg(pictures);
    m_keepDays = readNumber(file, KeepDaysKey, 0, 0, 36500);
    m_pollMs = readNumber(file, PollMsKey, m_pollMs, 50, 3600000);
}

// Both bounds are inclusive: for pollMs, 50 passes and 49 does not. A missing key quietly gives
// the fallback; a bad value gives it too, but sets m_error.
int ShipSettings::readNumber(const QSettings &file, const QString &key, int fallback, int lowest,
                             int highest)
{
    if (!file.contains(key))
        return fallback;
    bool ok = false;
    const int value = file.value(key).toString().toInt(&ok);
    if (!ok || value < lowest || value > highest) {
        // section() drops the group, so "plant/pollMs" is named as "pollMs" in the message.
        m_error = tr("%1 的值无效：%2（应为 %3 到 %4 之间的整数）")
                      .arg(key.section(QLatin1Char('/'), 1), file.value(key).toString())
                      .arg(lowest)
                      .arg(highest);
        return fallback;
    }
    return value;
}

void ShipSettings::readLines(QSettings &file)
{
    // Inside the group, childKeys() gives bare names, which become the line names.
    file.beginGroup(QStringLiteral("lines"));
    const QStringList names = file.childKeys();
    for (const QString &name : names)
        m_lines.append({name, file.value(name).toString()});
    file.endGroup();
    if (m_lines.isEmpty())
        m_error = tr("设置文件中没有产线：请在 [lines] 中写入“产线名=数据库路径”");
}
