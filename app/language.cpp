// zrReport: the interface language, applied once at start-up.
#include "app/zrreport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QLoggingCategory>
#include <QTranslator>

namespace {

// Which translation files the viewer installed, and which folder or file it
// could not load:
// QT_LOGGING_RULES="rimscan.language.debug=true" answers "why is it Chinese".
Q_LOGGING_CATEGORY(languageLog, "rimscan.language", QtWarningMsg)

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

// Qt's own texts (standard buttons, file dialogs, message boxes) in Chinese.
QString qtChineseCatalogue()
{
    return QLibraryInfo::location(QLibraryInfo::TranslationsPath)
        + QStringLiteral("/qtbase_zh_CN.qm");
}

} // namespace

// Installs the translations of language/<language>. Where none is installed
// the built-in Chinese texts show, and Qt's Chinese catalogue goes with them;
// a language folder carries Qt's catalogue for its own language, if any.
void zrReport::applyLanguage(QString language)
{
    while (!m_Translators.isEmpty()) {
        QTranslator *translator = m_Translators.takeFirst();
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
    if (!language.isEmpty()) {
        QLocale::setDefault(QLocale(language));
        loadTranslations(languageBase() + language);
    }
    if (m_Translators.isEmpty()) {
        installTranslation(qtChineseCatalogue());
        // A setting that names no locale ("Chinese") gives the C locale; with
        // the built-in Chinese texts the calendar's month and day names are
        // Chinese too.
        if (QLocale().language() == QLocale::C)
            QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    }
}

// Installs the translation files of `path` and its sub-folders, each folder's
// sub-folders first; Qt consults the translator installed last first, so a
// folder's own files override those below it.
void zrReport::loadTranslations(QString path)
{
    const QDir folder(path);
    if (!folder.exists()) {
        qCDebug(languageLog) << "no language folder" << path;
        return;
    }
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
        qCDebug(languageLog) << "no translation loaded from" << file;
        delete translator;
        return;
    }
    qCDebug(languageLog) << "installed translation" << file;
    QCoreApplication::installTranslator(translator);
    m_Translators.append(translator);
}
