#include "browse/productionrows.h"

#include "browse/recordimage.h"

#include <QSqlQuery>
#include <QVariant>

namespace {

QByteArray pictureBytes(const QSqlQuery &sql)
{
    return sql.value(QStringLiteral("pic")).toByteArray();
}

ProductionRows::Row rowOf(const QSqlQuery &sql)
{
    const auto number = [&sql](const char *column) {
        return sql.value(QLatin1String(column)).toDouble();
    };
    ProductionRows::Row row;
    row.time = sql.value(QStringLiteral("time")).toString();
    row.model = sql.value(QStringLiteral("model")).toString();
    row.correlate = number("correlate");
    row.detectTime = number("detecttime");
    row.diameter = number("diameter");
    row.height = number("hight");
    row.uid = sql.value(QStringLiteral("uid")).toLongLong();
    row.thumbnail = RecordImage(pictureBytes(sql)).readLetterboxed(ProductionRows::ThumbnailSize);
    return row;
}

} // namespace

ProductionRows ProductionRows::read(QSqlQuery &sql)
{
    ProductionRows page;
    QByteArray lastBytes;
    while (sql.next()) {
        page.rows.append(rowOf(sql));
        page.last = RecordKey::of(sql);
        if (page.rows.size() == 1)
            page.first = page.last;
        lastBytes = pictureBytes(sql);
    }
    // Only the last row's picture stays on the page's label, so only it is decoded.
    page.lastPicture = RecordImage(lastBytes).readToFit(PictureSize);
    return page;
}

QImage ProductionRows::readPicture(QSqlQuery &sql)
{
    return sql.first() ? RecordImage(pictureBytes(sql)).readToFit(PictureSize) : QImage();
}
