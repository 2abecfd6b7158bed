// zrReport: the interface language, applied once at start-up.
#include "app/zrreport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QTranslator>

void zrReport::applyLanguage(QString language)
{
    const QString base = QCoreApplication::applicationDirPath() + QStringLiteral("/language/");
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
