/*
 * Turns the rows of an executed statement into a page the GUI can show. Each row's values go into
 * plain fields and its picture bytes into a list beside them. Once the last row is read, the
 * pictures are decoded in one batch and handed back to the rows by position. The first row also
 * gets a larger picture, and the keys of the first and last row are kept for paging on.
 */
#include "browse/productionrows.h"

#include "browse/recordimage.h"
#include "browse/thumbnaildecoder.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

namespace {

// The numbers of the columns a page reads, looked up once a page: a lookup
// by name for every value copies the result's record each time.
struct Columns
{
    // A column the statement did not select gets -1 here, which valueOf() turns into a null value.
    // The names must match the statement's columns letter for letter, "hight" included.
    explicit Columns(const QSqlRecord &record)
        : time(record.indexOf(QStringLiteral("time")))
        , model(record.indexOf(QStringLiteral("model")))
        , correlate(record.indexOf(QStringLiteral("correlate")))
        , detectTime(record.indexOf(QStringLiteral("detecttime")))
        , diameter(record.indexOf(QStringLiteral("diameter")))
        , height(record.indexOf(QStringLiteral("hight")))
        , channel(record.indexOf(QStringLiteral("channel")))
        , uid(record.indexOf(QStringLiteral("uid")))
        , pic(record.indexOf(QStringLiteral("pic")))
        , line(record.indexOf(QStringLiteral("line")))
        , generation(record.indexOf(QStringLiteral("generation")))
        , storedTime(record.indexOf(RecordKey::StoredTime))
    {
    }

    int time;
    int model;
    int correlate;
    int detectTime;
    int diameter;
    int height;
    int channel;
    int uid;
    int pic;
    int line;
    int generation;
    int storedTime;
};

// The value of `column` in the row `sql` stands on; null for a column the
// statement did not select.
QVariant valueOf(const QSqlQuery &sql, int column)
{
    return column < 0 ? QVariant() : sql.value(column);
}

// A null value converts to an empty string or 0, so a missing column leaves its field at that
// value. The thumbnail stays null until read() has decoded the batch.
ProductionRows::Row rowOf(const QSqlQuery &sql, const Columns &columns)
{
    const auto number = [&sql](int column) { return valueOf(sql, column).toDouble(); };
    ProductionRows::Row row;
    row.time = valueOf(sql, columns.time).toString();
    row.model = valueOf(sql, columns.model).toString();
    row.correlate = number(columns.correlate);
    row.detectTime = number(columns.detectTime);
    row.diameter = number(columns.diameter);
    row.height = number(columns.height);
    row.channel = valueOf(sql, columns.channel).toString();
    row.uid = valueOf(sql, columns.uid).toLongLong();
    row.line = valueOf(sql, columns.line).toString();
    row.generation = valueOf(sql, columns.generation).toInt();
    return row;
}

// The rows' thumbnails and, last, the first row's picture, decoded together.
QVector<ThumbnailDecoder::Request> picturesOf(const QVector<ProductionRows::Row> &rows,
                                              const QVector<QByteArray> &bytes)
{
    QVector<ThumbnailDecoder::Request> requests;
    requests.reserve(rows.size() + 1);
    for (int i = 0; i < rows.size(); ++i) {
        // Request i belongs to row i. Three rows make four requests: 0 to 2 are the thumbnails and
        // 3 is the first row's larger picture.
        requests.append({rows.at(i).uid, bytes.at(i), ProductionRows::ThumbnailSize,
                         ThumbnailDecoder::Shape::Letterboxed});
    }
    // A page opens at its first row, whose picture the page's label shows.
    if (!rows.isEmpty()) {
        requests.append({rows.first().uid, bytes.first(), ProductionRows::PictureSize,
                         ThumbnailDecoder::Shape::Fitted});
    }
    return requests;
}

} // namespace

ProductionRows ProductionRows::read(QSqlQuery &sql, ThumbnailDecoder &decoder,
                                    const std::function<bool()> &stopped)
{
    ProductionRows page;
    const Columns columns(sql.record());
    QVector<QByteArray> bytes;
    while (sql.next()) {
        page.rows.append(rowOf(sql, columns));
        // Overwritten at every row, so it ends as the key of the last one; the first row's key is
        // copied before the second replaces it.
        page.last = RecordKey(valueOf(sql, columns.storedTime).toByteArray(), page.rows.last().uid);
        if (page.rows.size() == 1)
            page.first = page.last;
        bytes.append(valueOf(sql, columns.pic).toByteArray());
    }
    // The loop below indexes by row and takes the larger picture from the end, so the decoder has
    // to answer one image per request, in request order, even when it is stopped early.
    const QVector<QImage> images = decoder.decode(picturesOf(page.rows, bytes), stopped);
    for (int i = 0; i < page.rows.size(); ++i)
        page.rows[i].thumbnail = images.at(i);
    // Without rows no request was made, and last() on an empty vector is not allowed.
    if (!page.rows.isEmpty())
        page.firstPicture = images.last();
    return page;
}

ProductionRows ProductionRows::read(QSqlQuery &sql)
{
    ThumbnailDecoder decoder;
    return read(sql, decoder, {});
}

// Moves `sql` to its first row itself, so the caller need not call next() before.
QImage ProductionRows::readPicture(QSqlQuery &sql)
{
    return sql.first() ? RecordImage(sql.value(QStringLiteral("pic")).toByteArray()).readToFit(PictureSize)
                       : QImage();
}
