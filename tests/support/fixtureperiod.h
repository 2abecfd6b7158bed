#pragma once

#include <QDateTime>
#include <QString>

// The period the page tests query, and times inside it.
namespace FixturePeriod {

inline const QString PeriodStart = QStringLiteral("2024-05-06 08:00:00");
inline const QString PeriodEnd = QStringLiteral("2024-05-06 20:00:00");

// A time inside the period, `secondsAfterNine` after 09:00:00.
inline QString timeAt(int secondsAfterNine)
{
    return QDateTime(QDate(2024, 5, 6), QTime(9, 0).addSecs(secondsAfterNine))
        .toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

} // namespace FixturePeriod
