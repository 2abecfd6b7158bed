#include "settings/viewersettings.h"

#include "db/plantaddress.h"
#include "quality/tolerancetable.h"
#include "stats/dayrollup.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>

#include <algorithm>
#include <memory>

namespace {

// Which settings file is read and every key it refuses:
// QT_LOGGING_RULES="rimscan.settings.debug=true" also says which file is used.
Q_LOGGING_CATEGORY(settingsLog, "rimscan.settings", QtWarningMsg)

const QString LanguageKey = QStringLiteral("language");
const QString CleanupDaysKey = QStringLiteral("cleanupDays");
const QString LogKeepKey = QStringLiteral("logKeep");
const QString DatabaseKey = QStringLiteral("database");
const QString ModelsKey = QStringLiteral("models");
const QString ExportFolderKey = QStringLiteral("exportFolder");
const QString ReportFolderKey = QStringLiteral("reportFolder");
// The columns the operator has hidden in a table, by their names.
const QString HiddenColumnsGroup = QStringLiteral("hiddenColumns");
const QString DefaultLanguage = QStringLiteral("Chinese");

QString besideExecutable(const QString &relativePath)
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(relativePath);
}

// Settings are text, in whatever encoding: a file with control characters
// other than tabs and line ends was not written as settings.
bool isText(const QByteArray &bytes)
{
    return std::none_of(bytes.cbegin(), bytes.cend(), [](char byte) {
        const auto code = static_cast<unsigned char>(byte);
        return (code < 0x20 && code != '\t' && code != '\n' && code != '\r') || code == 0x7f;
    });
}

// The settings file at `fileName`, its text in UTF-8.
std::unique_ptr<QSettings> openSettings(const QString &fileName)
{
    auto settings = std::make_unique<QSettings>(fileName, QSettings::IniFormat);
    settings->setIniCodec("UTF-8");
    return settings;
}

} // namespace

ViewerSettings::ViewerSettings()
    : m_fileName(locate())
{
    const std::unique_ptr<QSettings> settings = openSettings(m_fileName);
    qCDebug(settingsLog) << "settings file" << m_fileName;
    if (checkFile(*settings)) {
        readLanguage(*settings);
        readCleanup(*settings);
        m_databasePath = pathOf(*settings, DatabaseKey);
        m_modelsPath = pathOf(*settings, ModelsKey);
        m_reportFolder = pathOf(*settings, ReportFolderKey);
    }
    locateDatabases();
}

QString ViewerSettings::fileNote() const
{
    const QString path = QDir::toNativeSeparators(m_fileName);
    return m_bFileExists ? tr("设置文件：%1").arg(path)
                         : tr("设置文件：%1（不存在，使用默认设置）").arg(path);
}

void ViewerSettings::note(const QString &problem)
{
    m_problems << problem;
    qCWarning(settingsLog).noquote() << problem;
}

QString ViewerSettings::locate()
{
    const QFileInfo here(QDir::current().filePath(QLatin1String(FileName)));
    if (here.exists() || here.isSymLink())
        return here.absoluteFilePath();
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation))
        .filePath(QLatin1String(FileName));
}

// A settings file that cannot be read as settings is said, and every key
// keeps its default.
bool ViewerSettings::checkFile(const QSettings &settings)
{
    m_language = DefaultLanguage;
    const QFileInfo info(m_fileName);
    m_bFileExists = info.exists() || info.isSymLink();
    if (!m_bFileExists)
        return false;
    const QString problem = fileProblem(m_fileName, settings);
    m_bFileReadable = problem.isEmpty();
    if (!m_bFileReadable) {
        note(tr("设置文件 %1 无法读取（%2），使用默认设置")
                 .arg(QDir::toNativeSeparators(m_fileName), problem));
    }
    return m_bFileReadable;
}

QString ViewerSettings::fileProblem(const QString &fileName, const QSettings &settings)
{
    const QFileInfo info(fileName);
    if (!info.exists())
        return tr("链接指向的文件不存在");
    if (info.isDir())
        return tr("这是一个文件夹");
    if (!info.isFile())
        return tr("这不是普通文件");
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return file.errorString();
    if (!isText(file.readAll()) || settings.status() != QSettings::NoError)
        return tr("内容不是设置的格式");
    return QString();
}

// A language is the name of a folder of language/: one name, no path.
void ViewerSettings::readLanguage(const QSettings &settings)
{
    if (!settings.contains(LanguageKey))
        return;
    // An empty value keeps the system's locale with the built-in texts.
    const QString value = settings.value(LanguageKey).toStringList().join(QLatin1Char(','));
    m_language = value;
    if (value.isEmpty())
        return;
    static const QRegularExpression name(QStringLiteral("^[A-Za-z0-9_][A-Za-z0-9_ .-]*$"));
    if (value.size() <= MaxLanguageLength && name.match(value).hasMatch())
        return;
    m_language = DefaultLanguage;
    note(tr("设置 %1=%2 无效：应为 language 文件夹中的一个语言名称，使用中文界面")
             .arg(LanguageKey, value));
}

// A refused key turns off the clean-up it controls: what the plant meant
// to keep is not guessed.
void ViewerSettings::readCleanup(const QSettings &settings)
{
    m_nCleanupDays = int(readCount(settings, CleanupDaysKey, MaxCleanupDays,
                                   tr("不清理生产记录")));
    m_nLogKeep = int(readCount(settings, LogKeepKey, MaxLogKeep, tr("不清理日志记录")));
}

// A number that does not fit, a negative one or no number is refused, never
// wrapped or clamped.
qint64 ViewerSettings::readCount(const QSettings &settings, const QString &key, qint64 max,
                                 const QString &consequence)
{
    const QString value =
        settings.value(key).toStringList().join(QLatin1Char(',')).trimmed();
    if (value.isEmpty())
        return 0;
    bool isNumber = false;
    const qint64 count = value.toLongLong(&isNumber);
    if (isNumber && count >= 0 && count <= max)
        return count;
    note(tr("设置 %1=%2 无效：应为 0 到 %3 之间的整数，%4")
             .arg(key, value, QString::number(max), consequence));
    return 0;
}

// A relative path is relative to the settings file's folder.
QString ViewerSettings::pathOf(const QSettings &settings, const QString &key) const
{
    const QString path = settings.value(key).toStringList().join(QLatin1Char(',')).trimmed();
    // The plant's address is kept as written: it names a server, not a file.
    if (path.isEmpty() || PlantAddress::isPlantForm(path))
        return path;
    return QDir::cleanPath(QFileInfo(m_fileName).absoluteDir().absoluteFilePath(path));
}

bool ViewerSettings::mayCreateBesideExecutable() const
{
    if (m_bFileExists && !m_bFileReadable)
        return false;
    const QDir program(QCoreApplication::applicationDirPath());
    const bool installed = program.exists(QStringLiteral("../share/rimscan-viewer"));
    return !installed && QFileInfo(program.absolutePath()).isWritable();
}

// A named database may be made in a folder that exists; the model list is
// the line's, and the viewer never makes one.
void ViewerSettings::locateDatabases()
{
    if (m_databasePath.isEmpty())
        m_database.emplace(DatabaseKey, besideExecutable(QStringLiteral("wheelhubwf.db")), false,
                           mayCreateBesideExecutable());
    else
        m_database.emplace(DatabaseKey, m_databasePath, true, true);
    if (m_modelsPath.isEmpty())
        m_models.emplace(ModelsKey, besideExecutable(QStringLiteral("pattern/modelTemplate.db")),
                         false, false);
    else
        m_models.emplace(ModelsKey, m_modelsPath, true, false);
    for (const DatabaseLocation *location : {&*m_database, &*m_models}) {
        if (!location->problem().isEmpty())
            note(location->problem());
    }
    // Without `database=` an installed viewer makes no file in its program
    // folder: it says where it looked and how to name the station's file.
    if (!m_database->isNamed() && m_database->state() == DatabaseLocation::State::Missing)
        note(tr("没有找到站点的数据库：%1 不存在，也不会新建。请在设置文件 %2 中用 "
                "database=文件路径 写明站点的数据库 wheelhubwf.db")
                 .arg(QDir::toNativeSeparators(m_database->path()),
                      QDir::toNativeSeparators(m_fileName)));
}

QString ViewerSettings::rollupFile() const
{
    return ownFile(QLatin1String(DayRollup::FileName));
}

QString ViewerSettings::toleranceFile() const
{
    return ownFile(QLatin1String(ToleranceTable::FileName));
}

QString ViewerSettings::ownFile(const QString &name) const
{
    const QFileInfo folder(QFileInfo(m_fileName).absolutePath());
    if (m_bFileExists && folder.isDir() && folder.isWritable())
        return folder.absoluteFilePath() + QLatin1Char('/') + name;
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(data);
    return QDir(data).filePath(name);
}

QString ViewerSettings::exportFolder()
{
    return openSettings(locate())->value(ExportFolderKey).toString();
}

void ViewerSettings::setExportFolder(const QString &folder)
{
    store(ExportFolderKey, folder);
}

QVariant ViewerSettings::remembered(const QString &group, const QString &key)
{
    return openSettings(locate())->value(group + QLatin1Char('/') + key);
}

void ViewerSettings::remember(const QString &group, const QString &key, const QVariant &value)
{
    store(group + QLatin1Char('/') + key, value);
}

QStringList ViewerSettings::hiddenColumns(const QString &table)
{
    return remembered(HiddenColumnsGroup, table).toStringList();
}

void ViewerSettings::setHiddenColumns(const QString &table, const QStringList &columns)
{
    remember(HiddenColumnsGroup, table, columns);
}

// A settings file that cannot be read as settings is left as it is rather
// than written over.
void ViewerSettings::store(const QString &key, const QVariant &value)
{
    const QString fileName = locate();
    const std::unique_ptr<QSettings> settings = openSettings(fileName);
    const QFileInfo info(fileName);
    if ((info.exists() || info.isSymLink()) && !fileProblem(fileName, *settings).isEmpty())
        return;
    QDir().mkpath(info.absolutePath());
    settings->setValue(key, value);
}
