/*
 * Installs the first fitting translation for as long as the object lives. The constructor tries
 * the language folders in name order and the destructor removes what was installed. The
 * application object must exist first, since the folder lookup depends on it.
 */
#include "ship/shiptranslation.h"

#include "ship/shiplog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

ShipTranslation::ShipTranslation(const QLocale &locale)
{
    const QDir base(languageBase());
    for (const QFileInfo &folder : base.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        if (m_translator.load(locale, QStringLiteral("rimscan"), QStringLiteral("_"), folder.filePath())) {
            m_installed = QCoreApplication::installTranslator(&m_translator);
            qCDebug(shipLog) << "texts from" << folder.filePath();
            return;
        }
    }
    qCDebug(shipLog) << "no translation in" << base.path() << "for" << locale.uiLanguages();
}

ShipTranslation::~ShipTranslation()
{
    if (m_installed)
        QCoreApplication::removeTranslator(&m_translator);
}

// The viewer's translations: beside the executable in the build tree, under
// share/ in an installed tree.
QString ShipTranslation::languageBase()
{
    const QDir program(QCoreApplication::applicationDirPath());
    const QString installed = program.filePath(QStringLiteral("../share/rimscan-viewer/language"));
    const QString beside = program.filePath(QStringLiteral("language"));
    // The installed folder is used only when it exists and none stands beside the program. With
    // neither, the path beside is returned and the constructor's loop finds no folders.
    return QDir::cleanPath(!QFileInfo::exists(beside) && QFileInfo::exists(installed) ? installed : beside);
}
