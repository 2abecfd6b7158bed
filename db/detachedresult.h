#pragma once

#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>
#include <QVector>

// An in-memory result that holds copied rows and belongs to no connection.
// A QSqlQuery built on it can be read on any thread, after the statement and
// its connection are long gone.
class DetachedResult : public QSqlResult
{
public:
    // Reads the remaining rows of `source` into a query that is tied to no
    // connection. An inactive source gives an inactive copy with its error.
    static QSqlQuery copy(QSqlQuery &source);
    // An inactive query that failed with `error`, tied to no connection.
    static QSqlQuery failed(const QString &statement, const QSqlError &error);

protected:
    QVariant data(int index) override;
    bool isNull(int index) override;
    bool reset(const QString &query) override;
    bool fetch(int index) override;
    bool fetchFirst() override;
    bool fetchLast() override;
    int size() override;
    int numRowsAffected() override;
    QSqlRecord record() const override;

private:
    DetachedResult();

    QSqlRecord m_record;
    QVector<QVector<QVariant>> m_rows;
};
