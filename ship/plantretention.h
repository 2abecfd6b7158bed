#pragma once

#include <QCoreApplication>
#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

// Bounds what the plant keeps to its own number of days, apart from each
// line's clean-up (which never deletes plant rows): months wholly before
// the first day kept are dropped whole, the rest of the older production
// and log rows and their day counts are deleted, all in one transaction.
class PlantRetention
{
    Q_DECLARE_TR_FUNCTIONS(PlantRetention)

public:
    PlantRetention(const QSqlDatabase &plant, int keepDays);

    // Keeps the days from `today` - keepDays on; false, with nothing removed,
    // when a statement failed.
    bool run(const QDate &today);
    QString error() const { return m_error; }

private:
    bool dropMonthsBefore(const QDate &firstKept);
    bool exec(const QString &statement, const QVariant &bound = QVariant());
    // Keeps the reason of a failure and gives false.
    bool fail(const QString &detail);

    QSqlDatabase m_plant;
    int m_keepDays;
    QString m_error;
};
