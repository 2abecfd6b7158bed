#pragma once

#include <QCoreApplication>
#include <QString>

class QualityAnalysis;
class QualityRequest;

// The subgroup table of a quality result as a CSV file, by the project's
// CSV rules: a heading naming the model, measure and period, one line per
// subgroup (its bounds, records, mean, S, the X̄ and S limits, the share
// under the match score threshold and the rules it broke), then the time
// and the user. The file is replaced whole or left as it was.
class SubgroupCsv
{
    Q_DECLARE_TR_FUNCTIONS(SubgroupCsv)
public:
    static bool write(const QString &path, const QualityRequest &request,
                      const QualityAnalysis &analysis);

private:
    static QString rulesOf(const QualityAnalysis &analysis, int subgroup);
};
