#include "tests/support/integritycheck.h"

#include <QProcess>

QString integrityCheck(const QString &path)
{
    QProcess shell;
    shell.start(QStringLiteral("sqlite3"), {path, QStringLiteral("pragma integrity_check")});
    if (!shell.waitForFinished(60000))
        return QStringLiteral("sqlite3 did not finish");
    // What went wrong, if anything, is on its error output.
    return QString::fromUtf8(shell.readAllStandardOutput() + shell.readAllStandardError()).trimmed();
}
