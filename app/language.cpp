// zrReport: the interface language, applied once at start-up.
#include "app/zrreport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QTranslator>

namespace {

// The translations' folder: beside the executable in the build tree, under
// share/ in an installed tree.
QString languageBase()
{
    const QDir program(QCoreApplication::applicationDirPath());
    const QString installed = program.filePath(QStringLiteral("../share/rimscan-viewer/language"));
    const QString beside = program.filePath(QStringLiteral("language"));
    const QString base = !QFileInfo::exists(beside) && QFileInfo::exists(installed) ? installed : beside;
    return QDir::cleanPath(base) + QLatin1Char('/');
}

} // namespace

void zrReport::applyLanguage(QString language)
{
    const QString base = languageBase();
    if (language.isEmpty())
        return;
    while (!m_Translators.isEmpty()) {
        QTranslator *translator = m_Translators.takeFirst();
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
    QLocale::setDefault(QLocale(language));
    loadTranslations(base + language);
}

// Installs the translation files of `path` and its sub-folders, each folder's
// sub-folders first; Qt consults the translator installed last first, so a
// folder's own files override those below it.
void zrReport::loadTranslations(QString path)
{
    const QDir folder(path);
    if (!folder.exists())
        return;
    const QFileInfoList entries = folder.entryInfoList(
        QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot, QDir::Name | QDir::DirsFirst);
    for (const QFileInfo &entry : entries) {
        if (entry.isDir())
            loadTranslations(entry.filePath());
        else if (entry.fileName().endsWith(QLatin1String(".qm"), Qt::CaseSensitive))
            installTranslation(entry.filePath());
    }
}

void zrReport::installTranslation(QString file)
{
    if (file.isEmpty())
        return;
    // As children of the window the translators leave the application with it.
    auto *translator = new QTranslator(this);
    if (!translator->load(file)) {
        delete translator;
        return;
    }
    QCoreApplication::installTranslator(translator);
    m_Translators.append(translator);
}
