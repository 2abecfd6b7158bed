#pragma once

#include <QString>
#include <QStringList>

// Where a benchmark keeps its data: on disk, never in a RAM-backed folder,
// so that any size it is given fits. `--folder PATH` chooses the folder;
// without it, /var/tmp (the system's place for large temporary files that
// are not in memory).
class BenchFolder
{
public:
    // Takes `--folder PATH` out of `arguments`, leaving the benchmark's own.
    explicit BenchFolder(QStringList &arguments);

    QString path() const { return m_path; }
    // A template for QTemporaryDir in the folder.
    QString scratchTemplate(const QString &name) const;
    // `name` inside the folder, for data a later run finds again.
    QString filePath(const QString &name) const;

private:
    QString m_path;
};
