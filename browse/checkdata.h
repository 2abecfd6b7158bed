#pragma once

#include "browse/productionanswer.h"
#include "browse/productionquery.h"

#include <QObject>
#include <QString>

#include <atomic>

class DataBaseSql;
class QSqlError;

// Production query worker: counts the records of a query and reads its
// first page, on the thread of the page that owns it. The records are kept
// to the highest key there was when the query began, so that the count and
// every page agree while the station writes.
class CheckData : public QObject
{
    Q_OBJECT
public:
    explicit CheckData(DataBaseSql *db, QObject *parent = nullptr);

    // Asks the query under way to stop at once (any thread); its answer still
    // comes. Cleared by resetStop() before the next query is sent.
    void cancel();
    void resetStop();

    // Runs `query` and answers it with answered().
    void run(const ProductionQuery &query);

signals:
    // What the query is doing now, for the waiting dialog.
    void progressText(const QString &text);
    void answered(const ProductionAnswer &answer);

private:
    // The highest record key there is, which the result is kept to.
    qint64 highestKey(QSqlError &error);
    void readFirstPage(const ProductionQuery &query, ProductionAnswer &answer, QSqlError &error);

    DataBaseSql *m_pDB = nullptr;
    std::atomic_bool m_bStop{false};
};
