// The pictures of a page decoded at the size they are shown at: the same as
// a full decode scaled down, in row order, the format told by the bytes'
// signature, and each record's thumbnail decoded once while it is cached.
#include "browse/productionrows.h"
#include "browse/recordimage.h"
#include "browse/thumbnaildecoder.h"
#include "tests/support/fixturedb.h"

#include <QtTest>
#include <QBuffer>
#include <QPainter>
#include <QSqlQuery>

#include <algorithm>
#include <cstdlib>

namespace {

using Request = ThumbnailDecoder::Request;
using Shape = ThumbnailDecoder::Shape;

// A picture with smooth shading and a few edges, as a camera sees a hub:
// what a scaled decode and a scaled full decode may round differently.
QImage hubPicture(const QSize &size, QImage::Format format)
{
    QImage image(size, QImage::Format_RGB32);
    QLinearGradient shade(0, 0, size.width(), size.height());
    shade.setColorAt(0, QColor(30, 60, 90));
    shade.setColorAt(1, QColor(220, 200, 120));
    QPainter painter(&image);
    painter.fillRect(image.rect(), shade);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(120, 120, 130));
    painter.drawEllipse(QRectF(image.rect()).adjusted(size.width() / 5.0, size.height() / 5.0,
                                                      -size.width() / 5.0, -size.height() / 5.0));
    painter.end();
    return image.convertToFormat(format);
}

QByteArray encoded(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, 90);
    return bytes;
}

// How two images of one size differ: the largest difference of a colour
// channel or alpha, and the mean of them all; -1 for both when their sizes
// differ.
struct Difference
{
    int largest = -1;
    double mean = -1;
};

Difference differenceOf(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return Difference();
    const QImage left = a.convertToFormat(QImage::Format_ARGB32);
    const QImage right = b.convertToFormat(QImage::Format_ARGB32);
    Difference difference{0, 0};
    qint64 sum = 0;
    for (int y = 0; y < left.height(); ++y) {
        for (int x = 0; x < left.width(); ++x) {
            const QRgb p = left.pixel(x, y);
            const QRgb q = right.pixel(x, y);
            for (const int channel : {std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                      std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))}) {
                difference.largest = std::max(difference.largest, channel);
                sum += channel;
            }
        }
    }
    difference.mean = double(sum) / (4.0 * left.width() * left.height());
    return difference;
}

// How far a decoded size is from another: the larger of its sides' differences.
int sizeDifference(const QSize &a, const QSize &b)
{
    return std::max(std::abs(a.width() - b.width()), std::abs(a.height() - b.height()));
}

Request thumbnailOf(qint64 uid, const QByteArray &bytes)
{
    return Request{uid, bytes, ProductionRows::ThumbnailSize, Shape::Letterboxed};
}

} // namespace

class tst_Thumbnails : public QObject
{
    Q_OBJECT

private slots:
    void scaledDecodeMatchesFullDecode_data();
    void scaledDecodeMatchesFullDecode();
    void imagesComeInRowOrder();
    void formatFromSignature_data();
    void formatFromSignature();
    void cachedThumbnailNotDecodedAgain();
    void cacheBoundedInBytes();
    void stoppedDecodeKeepsNothing();
    void pageReadAgainDecodesNothing();
};

void tst_Thumbnails::scaledDecodeMatchesFullDecode_data()
{
    QTest::addColumn<QByteArray>("bytes");
    const auto add = [](const char *name, const QSize &size, QImage::Format format,
                        const char *encoding) {
        QTest::newRow(name) << encoded(hubPicture(size, format), encoding);
    };
    add("camera-sized grey JPEG", QSize(1024, 768), QImage::Format_Grayscale8, "JPG");
    add("colour JPEG", QSize(640, 480), QImage::Format_RGB32, "JPG");
    add("tall JPEG of odd sides", QSize(333, 771), QImage::Format_RGB32, "JPG");
    add("colour PNG", QSize(400, 300), QImage::Format_RGB32, "PNG");
    add("grey PNG", QSize(512, 512), QImage::Format_Grayscale8, "PNG");
    add("wide PNG of odd sides", QSize(997, 101), QImage::Format_RGB32, "PNG");
    add("PNG smaller than the box", QSize(30, 20), QImage::Format_RGB32, "PNG");
    add("JPEG smaller than the box", QSize(17, 41), QImage::Format_RGB32, "JPG");
}

// JPEG decodes at a fraction of its scale, then scales the rest of the way:
// a pixel may round differently from the full decode scaled smoothly to the
// same size, never by much; the size may differ from Qt's own fit by the
// rounding of a side.
void tst_Thumbnails::scaledDecodeMatchesFullDecode()
{
    QFETCH(QByteArray, bytes);
    const QSize box = ProductionRows::PictureSize;
    ThumbnailDecoder decoder;
    const QImage decoded = decoder.decode({Request{1, bytes, box, Shape::Fitted}}).value(0);
    const QImage full = QImage::fromData(bytes);
    QVERIFY(!decoded.isNull() && !full.isNull());
    QVERIFY(sizeDifference(decoded.size(), full.size().scaled(box, Qt::KeepAspectRatio)) <= 1);
    const QImage expected
        = full.scaled(decoded.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const Difference difference = differenceOf(decoded, expected);
    const QString told = QStringLiteral("largest %1, mean %2").arg(difference.largest).arg(difference.mean);
    QVERIFY2(difference.largest >= 0 && difference.largest <= 48 && difference.mean <= 2,
             qPrintable(told));
}

// Pictures of distinct sides, decoded on several threads, each where its row is.
void tst_Thumbnails::imagesComeInRowOrder()
{
    QVector<Request> requests;
    QVector<QSize> expected;
    for (int i = 0; i < 40; ++i) {
        const QSize size(100, 20 + 2 * i);
        requests << Request{i, FixtureDb::image(size), QSize(100, 100), Shape::Fitted};
        expected << size;
    }
    requests.insert(7, Request{99, QByteArray(), QSize(100, 100), Shape::Fitted});
    expected.insert(7, QImage().size());
    ThumbnailDecoder decoder;
    const QVector<QImage> images = decoder.decode(requests);
    QCOMPARE(images.size(), expected.size());
    for (int i = 0; i < images.size(); ++i)
        QCOMPARE(images.at(i).size(), expected.at(i));
}

void tst_Thumbnails::formatFromSignature_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<QSize>("size");
    const QImage picture = hubPicture(QSize(64, 48), QImage::Format_RGB32);
    QTest::newRow("JPEG") << encoded(picture, "JPG") << QByteArray("jpeg") << QSize(64, 48);
    QTest::newRow("PNG") << encoded(picture, "PNG") << QByteArray("png") << QSize(64, 48);
    QTest::newRow("BMP") << encoded(picture, "BMP") << QByteArray("bmp") << QSize(64, 48);
    // Formats no station writes are not asked for: a PPM would decode if
    // every plugin were probed.
    QTest::newRow("PPM") << encoded(picture, "PPM") << QByteArray() << QSize();
    QTest::newRow("text") << QByteArray("no picture at all") << QByteArray() << QSize();
    QTest::newRow("no bytes") << QByteArray() << QByteArray() << QSize();
    // A JPEG signature on bytes that are none: only the JPEG reader is asked, and fails.
    QTest::newRow("broken JPEG") << QByteArray("\xFF\xD8\xFF\xE0 broken") << QByteArray("jpeg")
                                 << QSize();
}

void tst_Thumbnails::formatFromSignature()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, format);
    QFETCH(QSize, size);
    QCOMPARE(RecordImage::formatOf(bytes), format);
    RecordImage image(bytes);
    QCOMPARE(image.size(), size);
    QCOMPARE(image.readLetterboxed(ProductionRows::ThumbnailSize).isNull(), size.isEmpty());
}

// A record's thumbnail is decoded once; the same record's picture at another
// size is another image, and bytes that cannot be decoded fail only once.
void tst_Thumbnails::cachedThumbnailNotDecodedAgain()
{
    const QByteArray jpeg = FixtureDb::image(QSize(80, 60));
    const QVector<Request> page{thumbnailOf(1, jpeg), thumbnailOf(2, jpeg),
                                thumbnailOf(3, QByteArray("\x89PNG\r\n\x1A\n but no more"))};
    ThumbnailDecoder decoder;
    const QVector<QImage> first = decoder.decode(page);
    QCOMPARE(decoder.decodeCount(), 3);
    const QVector<QImage> again = decoder.decode(page);
    QCOMPARE(decoder.decodeCount(), 3);
    QCOMPARE(again, first);
    QVERIFY(!again.at(0).isNull());
    QVERIFY(again.at(2).isNull());

    decoder.decode({Request{1, jpeg, ProductionRows::PictureSize, Shape::Fitted}});
    QCOMPARE(decoder.decodeCount(), 4);

    // The same key with other bytes (another file's record) is another picture.
    const QImage other = decoder.decode({thumbnailOf(1, FixtureDb::image(QSize(60, 80)))}).value(0);
    QCOMPARE(decoder.decodeCount(), 5);
    QCOMPARE(other.pixelColor(2, 25).alpha(), 0);   // 60 x 80 letterboxed: clear at the sides
    QCOMPARE(again.at(0).pixelColor(2, 25).alpha(), 255);
}

// Room for one thumbnail: the second pushes the first out.
void tst_Thumbnails::cacheBoundedInBytes()
{
    const QByteArray jpeg = FixtureDb::image(QSize(80, 60));
    const int oneThumbnail = 50 * 50 * 4;
    ThumbnailDecoder decoder(oneThumbnail);
    decoder.decode({thumbnailOf(1, jpeg)});
    decoder.decode({thumbnailOf(1, jpeg)});
    QCOMPARE(decoder.decodeCount(), 1);
    decoder.decode({thumbnailOf(2, jpeg)});
    decoder.decode({thumbnailOf(1, jpeg)});
    QCOMPARE(decoder.decodeCount(), 3);
}

// A stopped job's page decodes nothing, and what it skipped is decoded when
// asked for again rather than kept as empty.
void tst_Thumbnails::stoppedDecodeKeepsNothing()
{
    const QVector<Request> page{thumbnailOf(1, FixtureDb::image(QSize(80, 60))),
                                thumbnailOf(2, FixtureDb::image(QSize(60, 80)))};
    ThumbnailDecoder decoder;
    const QVector<QImage> stopped = decoder.decode(page, [] { return true; });
    QCOMPARE(decoder.decodeCount(), 0);
    QCOMPARE(stopped.size(), 2);
    QVERIFY(stopped.at(0).isNull() && stopped.at(1).isNull());

    const QVector<QImage> images = decoder.decode(page, [] { return false; });
    QCOMPARE(decoder.decodeCount(), 2);
    QVERIFY(!images.at(0).isNull() && !images.at(1).isNull());
}

// Previous onto a page just shown, or a refresh of the page shown, reads its
// rows again: their thumbnails and the last row's picture come from the cache.
void tst_Thumbnails::pageReadAgainDecodesNothing()
{
    FixtureDb db;
    QVERIFY(db.addRecords(5, [](int index) {
        FixtureDb::Record record(QStringLiteral("2024-03-01 08:00:0%1").arg(index));
        record.pic = FixtureDb::image(QSize(80 + index, 60));
        return record;
    }));
    ThumbnailDecoder decoder;
    const auto readPage = [&db, &decoder] {
        QSqlQuery sql(db.database());
        if (!sql.exec(QStringLiteral("select * from wftable order by uid")))
            qWarning("the rows could not be read");
        return ProductionRows::read(sql, decoder, {});
    };
    const ProductionRows shown = readPage();
    QCOMPARE(decoder.decodeCount(), 6);
    const ProductionRows again = readPage();
    QCOMPARE(decoder.decodeCount(), 6);
    QCOMPARE(again.rows.size(), 5);
    for (int i = 0; i < again.rows.size(); ++i)
        QCOMPARE(again.rows.at(i).thumbnail, shown.rows.at(i).thumbnail);
    QCOMPARE(again.firstPicture.size(), QSize(150, 113));
}

QTEST_MAIN(tst_Thumbnails)
#include "tst_thumbnails.moc"
