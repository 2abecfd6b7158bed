#pragma once

#include "browse/productionanswer.h"
#include "browse/productionquery.h"

#include <QCoreApplication>

class DataBaseSql;
class JobContext;
class QSqlError;

// The work of a production page's query, run as a job on the page's job
// thread: counts the records of the query and reads its first page. The
// records are kept to the highest key there was when the query began, so
// that the count and the rows agree while the station writes. A count or
// page that cannot be read fails the job with the reason.
class CheckData
{
    Q_DECLARE_TR_FUNCTIONS(CheckData)
public:
    explicit CheckData(const ProductionQuery &query);

    // Runs on the job's thread.
    ProductionAnswer operator()(JobContext &context) const;

private:
    // The highest record key there is, which the result is kept to.
    static qint64 highestKey(DataBaseSql &db, QSqlError &error);
    void readFirstPage(JobContext &context, ProductionAnswer &answer, QSqlError &error) const;

    ProductionQuery m_query;
};
