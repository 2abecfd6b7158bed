#pragma once

#include "db/detectdatadb.h"

#include <QString>

// A detection database that fails on request once a given number of its
// statements has run: it asks its calling thread to stop, breaks the
// statement, or has its file replaced by another before the statement runs.
class FaultyDb : public DetectDataDB
{
public:
    enum class Fault { None, Interrupt, BrokenStatement, Replace };

    using DetectDataDB::DetectDataDB;

    Fault fault = Fault::None;
    int healthyStatements = 0;
    // For Replace: the file moved over this database's path.
    QString replacement;

    bool runPrepared(const QString &statement, const QVariantList &values,
                     const std::function<void(QSqlQuery &)> &read) override;

private:
    int m_statements = 0;
};
