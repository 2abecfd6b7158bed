/*
 * Fills a translation folder beside the test executable by running Qt's lrelease, and deletes it
 * at the end. The constructor starts with an empty folder, and both add methods return false when
 * a step fails.
 */
#include "languagefolder.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QProcess>
#include <QtTest>

namespace {

// Compiles a Qt Linguist source with lrelease into `qmFile`.
bool compileTranslation(const QString &tsFile, const QString &qmFile)
{
    QProcess lrelease;
    lrelease.start(QLibraryInfo::location(QLibraryInfo::BinariesPath) + QStringLiteral("/lrelease"),
                   {QStringLiteral("-silent"), tsFile, QStringLiteral("-qm"), qmFile});
    // waitForFinished() is also false when lrelease could not be started.
    return lrelease.waitForFinished(60000) && lrelease.exitStatus() == QProcess::NormalExit
        && lrelease.exitCode() == 0 && QFileInfo(qmFile).size() > 0;
}

} // namespace

LanguageFolder::LanguageFolder(const QString &language)
    : m_dir(QCoreApplication::applicationDirPath() + QStringLiteral("/language/") + language)
{
    // Clears files left by a run that ended before its destructor.
    m_dir.removeRecursively();
    m_dir.mkpath(QStringLiteral("."));
}

LanguageFolder::~LanguageFolder()
{
    m_dir.removeRecursively();
    // rmdir() removes only an empty folder, so "language" stays while another language still has a
    // folder in it.
    QDir(QCoreApplication::applicationDirPath()).rmdir(QStringLiteral("language"));
}

bool LanguageFolder::addMessage(const QString &relativePath, const QString &context,
                                const QString &text, const QString &translation)
{
    const QString ts = m_dir.filePath(QStringLiteral("source.ts"));
    QFile source(ts);
    if (!source.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    // arg() with three strings fills all places in one pass, so a "%1" inside the text is left
    // alone.
    source.write(QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!DOCTYPE TS>\n"
        "<TS version=\"2.1\" language=\"en\"><context><name>%1</name>"
        "<message><source>%2</source><translation>%3</translation></message>"
        "</context></TS>\n").arg(context, text, translation.toHtmlEscaped()).toUtf8());
    source.close();
    const QString compiled = m_dir.filePath(QStringLiteral("compiled.bin"));
    const QString target = m_dir.filePath(relativePath);
    // lrelease writes under a fixed name, and the result is then moved to its target, whose
    // subfolder may have to be made. rename() does not overwrite, so a second message at the same
    // path returns false.
    const bool done = compileTranslation(ts, compiled)
        && m_dir.mkpath(QFileInfo(target).path()) && QFile::rename(compiled, target);
    QFile::remove(ts);
    return done;
}

bool LanguageFolder::addShipped()
{
    const QString ts = QFINDTESTDATA("../../resources/rimscan_en.ts");
    return !ts.isEmpty() && compileTranslation(ts, m_dir.filePath(QStringLiteral("rimscan_en.qm")));
}
