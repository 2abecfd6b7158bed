#pragma once

#include <QDate>
#include <QString>

class QDateTime;
class QRandomGenerator;

// Spreads a number of events evenly over a period, each at a random moment
// inside its own slot, so that their times never go back. Times are wall
// clock times without a time zone, as the inspection station writes them.
class RecordClock
{
public:
    RecordClock(const QDateTime &first, const QDateTime &last, qint64 count);

    // Time of the next event, "yyyy-MM-dd hh:mm:ss".
    QString next(QRandomGenerator &random);

private:
    qint64 m_firstMs = 0;
    double m_slotMs = 0;
    qint64 m_index = 0;
    QDate m_day;
    QString m_dayText;
};
