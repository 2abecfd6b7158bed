/*
 * Builds one psql command line that prepares a statement, switches timing on and executes the
 * statement several times, then picks the smallest time out of psql's output. All commands go to a
 * single psql process because a prepared statement lives only as long as its session.
 */
#include "tests/benchmarks/psqltiming.h"

#include "tests/support/plantcluster.h"

#include <QDate>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QVariant>

#include <algorithm>
#include <cstdio>

namespace {

// Numbers the placeholders from left to right: "a > ? and b = ?" becomes "a > $1 and b = $2". Each
// question mark counts as a placeholder.
QString numbered(const QString &text)
{
    QString numberedText;
    int number = 0;
    for (const QChar c : text)
        numberedText += c == QLatin1Char('?') ? QStringLiteral("$%1").arg(++number) : QString(c);
    return numberedText;
}

// Numbers are quoted too, since PostgreSQL converts a quoted literal to the parameter's type: 5
// and a date become '5','2024-05-01'.
QString literals(const QVariantList &values)
{
    QStringList texts;
    for (const QVariant &value : values) {
        const QString literal = value.type() == QVariant::Date ? value.toDate().toString(Qt::ISODate)
                                                                 : value.toString();
        texts << QLatin1Char('\'') + literal + QLatin1Char('\'');
    }
    return texts.join(QLatin1Char(','));
}

} // namespace

double PsqlTiming::bestMs(const PlantCluster &cluster, const QString &address,
                          const BoundStatement &statement, int rounds)
{
    // The order of the commands matters: PREPARE comes before \timing, so its time is not printed
    // and cannot be taken for a round. \o diverts the rows, while the time lines still reach
    // standard output. -X keeps a user's psqlrc from changing the output. The database name is
    // what follows the last slash of the address.
    QStringList arguments{QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-At"),
                          QStringLiteral("-h"), QStringLiteral("127.0.0.1"), QStringLiteral("-p"),
                          QString::number(cluster.port()), QStringLiteral("-U"), QStringLiteral("plant"),
                          QStringLiteral("-d"), address.section(QLatin1Char('/'), -1),
                          QStringLiteral("-c"), QStringLiteral("PREPARE timed AS ") + numbered(statement.text),
                          QStringLiteral("-c"), QStringLiteral("\\timing on"),
                          QStringLiteral("-c"), QStringLiteral("\\o /dev/null")};
    for (int round = 0; round < rounds; ++round)
        arguments << QStringLiteral("-c")
                  << QStringLiteral("EXECUTE timed(%1)").arg(literals(statement.values));
    QProcess psql;
    psql.start(QStringLiteral("psql"), arguments);
    psql.waitForFinished(-1);
    // MultilineOption lets ^ match at the start of each line, so every round gives a match of its
    // own.
    static const QRegularExpression timing(QStringLiteral("^Time: ([0-9.]+) ms"),
                                           QRegularExpression::MultilineOption);
    double best = -1;
    auto found = timing.globalMatch(QString::fromUtf8(psql.readAllStandardOutput()));
    while (found.hasNext()) {
        const double ms = found.next().captured(1).toDouble();
        // A negative best means that no time has been seen yet: 3.2, 2.9 and 3.0 give 2.9.
        best = best < 0 ? ms : std::min(best, ms);
    }
    if (best < 0)
        std::fprintf(stderr, "psql failed: %s\n", psql.readAllStandardError().constData());
    return best;
}
