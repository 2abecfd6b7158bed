/*
 * Takes a benchmark's data folder from its command line and builds paths inside it.
 */
#include "tests/benchmarks/benchfolder.h"

#include <QDir>

BenchFolder::BenchFolder(QStringList &arguments)
    : m_path(QStringLiteral("/var/tmp"))
{
    const int option = arguments.indexOf(QStringLiteral("--folder"));
    if (option < 0 || option + 1 >= arguments.size())
        return;
    // The option and its value leave together: {bench, --folder, /data, 5} becomes {bench, 5}.
    m_path = arguments.at(option + 1);
    arguments.erase(arguments.begin() + option, arguments.begin() + option + 2);
    QDir().mkpath(m_path);
}

QString BenchFolder::scratchTemplate(const QString &name) const
{
    return filePath(name + QStringLiteral("-XXXXXX"));
}

QString BenchFolder::filePath(const QString &name) const
{
    return QDir(m_path).filePath(name);
}
