// The production table's model over the rows of a page, read and decoded as
// a job's thread does: its columns and their texts, the record key, the
// thumbnails, the row numbers, and images too large to decode.
#include "browse/productionrows.h"
#include "browse/productiontablemodel.h"
#include "browse/recordimage.h"
#include "tests/support/fixturedb.h"
#include "tests/support/imagebomb.h"

#include <QtTest>
#include <QSqlQuery>

namespace {

using Record = FixtureDb::Record;

// The rows of `db` in key order, as a page's job reads them.
ProductionRows readRows(const FixtureDb &db)
{
    QSqlQuery sql(db.database());
    if (!sql.exec(QStringLiteral("select * from wftable order by uid")))
        qWarning("the rows could not be read");
    return ProductionRows::read(sql);
}

QImage argb(const QImage &image)
{
    return image.convertToFormat(QImage::Format_ARGB32);
}

QImage iconImage(const ProductionTableModel &model, int row)
{
    const QIcon icon = model.index(row, ProductionTableModel::Thumbnail)
                           .data(Qt::DecorationRole).value<QIcon>();
    return icon.isNull() ? QImage() : argb(icon.pixmap(ProductionRows::ThumbnailSize).toImage());
}

// 10000 x 10000: twice what a decode may allocate.
QByteArray bomb()
{
    return ImageBomb::png(QSize(10000, 10000));
}

} // namespace

class tst_ProductionTableModel : public QObject
{
    Q_OBJECT
private slots:
    void columns();
    void texts_data();
    void texts();
    void rowNumbers();
    void thumbnails_data();
    void thumbnails();
    void hugeImageNeverDecoded();
    void decodeBound_data();
    void decodeBound();
    void pictureOfFirstRow();
};

void tst_ProductionTableModel::columns()
{
    FixtureDb db;
    db.addRecord(Record(QStringLiteral("2024-03-01 08:00:00")));
    ProductionTableModel model;
    QCOMPARE(model.rowCount(), 0);
    QCOMPARE(model.columnCount(), 9);
    model.setRows(readRows(db), 1);
    QStringList headers;
    for (int column = 0; column < model.columnCount(); ++column)
        headers << model.headerData(column, Qt::Horizontal).toString();
    QCOMPARE(headers, (QStringList{"日期时间", "匹配型号", "相似度", "消耗时间s", "直径mm",
                                   "厚度mm", "缩略图", "uid", "通道"}));
    for (int column = 0; column < model.columnCount(); ++column) {
        const Qt::ItemFlags flags = model.index(0, column).flags();
        QVERIFY(!(flags & Qt::ItemIsEditable));
        QVERIFY(flags & Qt::ItemIsSelectable);
    }
    QVERIFY(!model.setData(model.index(0, 0), QStringLiteral("changed")));
    QCOMPARE(model.rowCount(model.index(0, 0)), 0);   // a table: no row has children
}

void tst_ProductionTableModel::texts_data()
{
    QTest::addColumn<QVariant>("correlate");
    QTest::addColumn<QVariant>("measure");
    QTest::addColumn<QString>("correlateText");
    QTest::addColumn<QString>("measureText");

    QTest::newRow("fractions") << QVariant(0.98765) << QVariant(1.23456) << "98.765%" << "1.235";
    QTest::newRow("negative") << QVariant(-0.5) << QVariant(-2) << "-50.000%" << "-2.000";
    QTest::newRow("NULL") << QVariant() << QVariant() << "0.000%" << "0.000";
    QTest::newRow("text") << QVariant("abc") << QVariant("12x") << "0.000%" << "0.000";
}

void tst_ProductionTableModel::texts()
{
    QFETCH(QVariant, correlate);
    QFETCH(QVariant, measure);
    QFETCH(QString, correlateText);
    QFETCH(QString, measureText);

    FixtureDb db;
    Record record(QStringLiteral("2024-03-01 08:00:00"), QStringLiteral("O'Brien"));
    record.correlate = correlate;
    record.detecttime = measure;
    record.diameter = measure;
    record.hight = measure;
    record.pic = FixtureDb::image(QSize(80, 60));
    record.channel = 3;
    const qint64 uid = db.addRecord(record);
    ProductionTableModel model;
    model.setRows(readRows(db), 1);

    QStringList shown;
    for (int column = 0; column < model.columnCount(); ++column)
        shown << model.index(0, column).data().toString();
    QCOMPARE(shown, (QStringList{"2024-03-01 08:00:00", "O'Brien", correlateText, measureText,
                                 measureText, measureText, QString(), QString::number(uid), "3"}));
    // The model column may be too narrow for its name: the tooltip holds it.
    QCOMPARE(model.index(0, ProductionTableModel::Model).data(Qt::ToolTipRole).toString(),
             QStringLiteral("O'Brien"));
}

// Each row's header is its record's number in the whole result; a new page
// replaces the rows and their numbers in one reset.
void tst_ProductionTableModel::rowNumbers()
{
    FixtureDb db;
    QVERIFY(db.addRecords(3, [](int i) {
        return Record(QStringLiteral("2024-03-01 08:00:0%1").arg(i));
    }));
    ProductionTableModel model;
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    model.setRows(readRows(db), 51);
    QCOMPARE(reset.size(), 1);
    QCOMPARE(model.rowCount(), 3);
    QStringList numbers;
    for (int row = 0; row < model.rowCount(); ++row)
        numbers << model.headerData(row, Qt::Vertical).toString();
    QCOMPARE(numbers, (QStringList{"51", "52", "53"}));
    QCOMPARE(model.index(2, 0).data().toString(), QStringLiteral("2024-03-01 08:00:02"));

    model.setRows(ProductionRows(), 101);
    QCOMPARE(reset.size(), 2);
    QCOMPARE(model.rowCount(), 0);
}

void tst_ProductionTableModel::thumbnails_data()
{
    QTest::addColumn<QVariant>("pic");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<bool>("placeholder");
    QTest::addColumn<QSize>("picture");

    QTest::newRow("JPEG") << QVariant(FixtureDb::image(QSize(80, 60))) << true << false
                          << QSize(150, 113);
    QTest::newRow("NULL") << QVariant() << false << false << QSize(0, 0);
    QTest::newRow("undecodable") << QVariant(QByteArray("not an image")) << false << false
                                 << QSize(0, 0);
    QTest::newRow("truncated PNG")
        << QVariant(ImageBomb::png(QSize(4000, 3000))) << false << false << QSize(0, 0);
    QTest::newRow("dimension bomb") << QVariant(bomb()) << true << true << QSize(150, 150);
}

// A thumbnail is the record's image letterboxed in 50 x 50; an image that
// cannot be decoded has none, one too large to decode has the placeholder.
// The first row's picture is decoded with the rows.
void tst_ProductionTableModel::thumbnails()
{
    QFETCH(QVariant, pic);
    QFETCH(bool, shown);
    QFETCH(bool, placeholder);
    QFETCH(QSize, picture);

    FixtureDb db;
    Record record(QStringLiteral("2024-03-01 08:00:00"));
    record.pic = pic;
    db.addRecord(record);
    const ProductionRows rows = readRows(db);
    ProductionTableModel model;
    model.setRows(rows, 1);

    const QImage thumbnail = iconImage(model, 0);
    QCOMPARE(!thumbnail.isNull(), shown);
    QCOMPARE(rows.firstPicture.size(), picture);
    if (!shown)
        return;
    QCOMPARE(thumbnail.size(), QSize(50, 50));
    const QImage expected = RecordImage::placeholder(QSize(50, 50));
    QCOMPARE(thumbnail == argb(expected), placeholder);
    if (placeholder)
        QCOMPARE(argb(rows.firstPicture), argb(RecordImage::placeholder(QSize(150, 150))));
    else
        QCOMPARE(thumbnail.pixelColor(25, 2).alpha(), 0);   // 80 x 60 letterboxed: clear above
}

// The header alone tells that an image is too large: the bytes of the bomb
// could not even be decoded (as a smaller claim of the same bytes shows),
// yet it gives the placeholder at every size asked for.
void tst_ProductionTableModel::hugeImageNeverDecoded()
{
    QCOMPARE(RecordImage(bomb()).size(), QSize(10000, 10000));
    QVERIFY(RecordImage(ImageBomb::png(QSize(100, 100))).readToFit(QSize(150, 150)).isNull());

    const QSize box(150, 150);
    QCOMPARE(argb(RecordImage(bomb()).readToFit(box)), argb(RecordImage::placeholder(box)));
    QCOMPARE(argb(RecordImage(bomb()).readLetterboxed(QSize(50, 50))),
             argb(RecordImage::placeholder(QSize(50, 50))));
    QCOMPARE(RecordImage(bomb()).read(QSize(30, 20)).size(), QSize(30, 20));
    // Just within the bound, the same bytes are decoded, and fail.
    QVERIFY(RecordImage(ImageBomb::png(QSize(5000, 10000))).readToFit(box).isNull());
}

void tst_ProductionTableModel::decodeBound_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("tooLarge");

    const QByteArray pngOf60 = ImageBomb::png(QSize(8944, 6708));
    const QByteArray jpegOf60 = ImageBomb::jpeg(QSize(8944, 6708));
    QTest::newRow("PNG of 60 MP, in the box") << pngOf60 << QSize(150, 112) << true;
    QTest::newRow("JPEG of 60 MP, in the box") << jpegOf60 << QSize(150, 112) << false;
    QTest::newRow("JPEG of 60 MP, at 16 MP") << jpegOf60 << QSize(4619, 3464) << false;
    QTest::newRow("JPEG of 60 MP, whole") << jpegOf60 << QSize(8944, 6708) << true;
    QTest::newRow("JPEG of 4 GP, in the box") << ImageBomb::jpeg(QSize(65000, 65000))
                                              << QSize(150, 150) << true;
}

// A JPEG decoder scales down by up to 8 a side while it decodes: a very large
// JPEG is decoded small, where any other format would allocate its full size.
void tst_ProductionTableModel::decodeBound()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QSize, size);
    QFETCH(bool, tooLarge);

    RecordImage image(bytes);
    QVERIFY(image.size().width() > 8000);
    QCOMPARE(image.isTooLarge(size), tooLarge);
    // In the box, a picture not too large is decoded (the JPEG decoder fills
    // the missing scan grey), one too large is the placeholder.
    if (size.width() <= 150) {
        const QImage read = image.read(size);
        QCOMPARE(read.size(), size);
        QCOMPARE(argb(read) == argb(RecordImage::placeholder(size)), tooLarge);
    }
}

// The picture of a looked-up record: its first row's, fitted in 150 x 150.
void tst_ProductionTableModel::pictureOfFirstRow()
{
    FixtureDb db;
    Record record(QStringLiteral("2024-03-01 08:00:00"));
    record.pic = FixtureDb::image(QSize(400, 600));
    db.addRecord(record);
    QSqlQuery sql(db.database());
    QVERIFY(sql.exec(QStringLiteral("select * from wftable")));
    QCOMPARE(ProductionRows::readPicture(sql).size(), QSize(100, 150));
    QVERIFY(sql.exec(QStringLiteral("select * from wftable where uid < 0")));
    QVERIFY(ProductionRows::readPicture(sql).isNull());
}

QTEST_MAIN(tst_ProductionTableModel)
#include "tst_productiontablemodel.moc"
