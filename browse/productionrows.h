#pragma once

#include "db/recordkey.h"

#include <QImage>
#include <QMetaType>
#include <QSize>
#include <QString>
#include <QVector>

#include <functional>

class QSqlQuery;
class ThumbnailDecoder;

// The production records of one page, read and decoded on the thread of the
// job that fetched them: each thumbnail and the first row's picture are small
// QImages, so the GUI thread only makes pixmaps of them.
class ProductionRows
{
public:
    struct Row
    {
        QString time;
        QString model;
        double correlate = 0;
        double detectTime = 0;
        double diameter = 0;
        double height = 0;
        // The camera channel as stored; empty where the station wrote none.
        QString channel;
        qint64 uid = 0;
        // The plant's line and the generation of its file; empty and 0 for
        // a line's own file.
        QString line;
        int generation = 0;
        // Letterboxed in ThumbnailSize; null when the record has no image
        // that can be decoded.
        QImage thumbnail;
    };

    static constexpr QSize ThumbnailSize{50, 50};
    static constexpr QSize PictureSize{150, 150};

    // Reads the remaining rows of `sql` (the columns of wftable, and the
    // stored time of RecordKey where the pages next to this one continue),
    // their pictures decoded by `decoder` until `stopped` answers true.
    static ProductionRows read(QSqlQuery &sql, ThumbnailDecoder &decoder,
                               const std::function<bool()> &stopped);
    // The same with a decoder of its own: nothing is kept for later.
    static ProductionRows read(QSqlQuery &sql);
    // The picture of the first row of `sql` as it is shown: fitted in
    // PictureSize; null when there is none.
    static QImage readPicture(QSqlQuery &sql);

    QVector<Row> rows;
    // The first row's picture fitted in PictureSize, which the page shows
    // beside the table as the page opens; null when that row has none.
    QImage firstPicture;
    // Where the rows before and after this page continue: the keys of its
    // first and last row; default keys without rows.
    RecordKey first;
    RecordKey last;
};

Q_DECLARE_METATYPE(ProductionRows)
