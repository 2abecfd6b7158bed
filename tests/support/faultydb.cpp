#include "tests/support/faultydb.h"

#include <QFile>
#include <QThread>

#include <cstdio>

bool FaultyDb::runPrepared(const QString &statement, const QVariantList &values,
                           const std::function<void(QSqlQuery &)> &read)
{
    const bool failNow = fault != Fault::None && m_statements++ >= healthyStatements;
    if (failNow && fault == Fault::Interrupt)
        QThread::currentThread()->requestInterruption();
    if (failNow && fault == Fault::BrokenStatement)
        return DetectDataDB::runPrepared(QStringLiteral("select no_such_column from wftable"), {},
                                         read);
    // rename() puts the other file in place in one step, as a copy tool
    // that replaces a file does; the connection keeps the file it opened.
    if (failNow && fault == Fault::Replace)
        std::rename(QFile::encodeName(replacement).constData(),
                    QFile::encodeName(databasePath()).constData());
    return DetectDataDB::runPrepared(statement, values, read);
}
