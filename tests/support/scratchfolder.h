#pragma once

#include <QDir>
#include <QString>

// A template for QTemporaryDir in a RAM-backed folder where there is one:
// the disk's flush stalls hold off any writer, clean-up pass or not, and
// would hide what the pass itself does.
inline QString scratchTemplate(const QString &name)
{
    const QDir memory(QStringLiteral("/dev/shm"));
    const QDir base = memory.exists() ? memory : QDir::temp();
    return base.filePath(name + QStringLiteral("-XXXXXX"));
}
