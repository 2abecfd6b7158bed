// Measures opening a record's picture in the image view: the time from the
// double-click to the picture shown, and the longest time the GUI thread was
// kept from its events meanwhile, for a 5-megapixel JPEG and a 60-megapixel
// one; beside the same bytes decoded in process by QImageReader, whole and
// at the size the view decodes them at.
//
// Usage: bench_imageview [repeats]   (default: 5)
// Writes its database beside itself, where the window looks for it.
#include "app/zrreport.h"
#include "browse/imagepane.h"
#include "browse/recordimage.h"
#include "browse/recordimageview.h"
#include "tests/browse/productioncontrols.h"
#include "tests/support/fixturedb.h"
#include "tests/support/heartbeat.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QImageReader>
#include <QPainter>
#include <QRadialGradient>

#include <algorithm>
#include <cstdio>

namespace {

struct Picture
{
    const char *name;
    QSize size;
};

const Picture Pictures[] = {{"5 MP JPEG", QSize(2592, 1944)}, {"60 MP JPEG", QSize(8944, 6708)}};

// A wheel drawn on a gradient: a picture that compresses as a photograph does.
QByteArray wheelJpeg(const QSize &size)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    QRadialGradient gradient(image.rect().center(), size.width() / 2);
    gradient.setColorAt(0, QColor(200, 200, 210));
    gradient.setColorAt(1, QColor(40, 40, 60));
    painter.fillRect(image.rect(), gradient);
    painter.setPen(QPen(Qt::black, size.width() / 100));
    for (int ring = 1; ring <= 8; ++ring)
        painter.drawEllipse(image.rect().center(), size.height() * ring / 18, size.height() * ring / 18);
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 90);
    return bytes;
}

double median(QVector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

double decodeMs(const QByteArray &bytes, const QSize &size)
{
    QElapsedTimer clock;
    clock.start();
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer);
    if (size.isValid())
        reader.setScaledSize(size);
    reader.read();
    return clock.nsecsElapsed() / 1e6;
}

struct Opening
{
    double shownMs = 0;
    qint64 stallMs = 0;
};

// Double-clicks `row` and waits for its picture in the view.
bool open(const ProductionControls &page, int row, Heartbeat &beat, Opening &opening)
{
    const QPoint centre = page.view->visualRect(page.view->model()->index(row, 0)).center();
    // The heartbeat ticks before the measurement starts: a gap still open
    // (the reference decodes run on this thread) would count towards it.
    Heartbeat::waitUntil([] { return false; }, 50);
    beat.reset();
    QElapsedTimer clock;
    clock.start();
    QTest::mouseClick(page.view->viewport(), Qt::LeftButton, {}, centre);
    QTest::mouseDClick(page.view->viewport(), Qt::LeftButton, {}, centre);
    auto *view = page.view->window()->findChild<RecordImageView *>();
    const bool shown = Heartbeat::waitUntil(
        [view] { return view && view->findChild<ImagePane *>()->hasImage(); });
    opening.shownMs = clock.nsecsElapsed() / 1e6;
    // The first paint of the picture counts towards the stall.
    Heartbeat::waitUntil([] { return false; }, 50);
    opening.stallMs = beat.longest();
    if (view)
        view->reject();
    return shown;
}

void measure(const ProductionControls &page, int row, const QByteArray &bytes, int repeats,
             Heartbeat &beat)
{
    const Picture &picture = Pictures[row];
    QVector<double> shown;
    qint64 stall = 0;
    for (int i = 0; i < repeats; ++i) {
        Opening opening;
        if (!open(page, row, beat, opening)) {
            std::printf("  %s: the view showed no picture\n", picture.name);
            return;
        }
        shown << opening.shownMs;
        stall = std::max(stall, opening.stallMs);
    }
    const auto *view = page.view->window()->findChild<RecordImageView *>();
    const QSize decoded = RecordImage(bytes).sizeCovering(view->paneSize());
    QVector<double> whole;
    QVector<double> scaled;
    for (int i = 0; i < repeats; ++i) {
        whole << decodeMs(bytes, QSize());
        scaled << decodeMs(bytes, decoded);
    }
    std::printf(" %s (%d x %d, %.1f MB, decoded at %d x %d)\n", picture.name,
                picture.size.width(), picture.size.height(), bytes.size() / 1e6,
                decoded.width(), decoded.height());
    std::printf("  view: double-click to shown %8.1f ms (median of %d), longest GUI stall %lld ms\n",
                median(shown), repeats, stall);
    std::printf("  QImageReader in process: whole %8.1f ms, at the view's size %8.1f ms (reference)\n",
                median(whole), median(scaled));
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const int repeats = std::max(1, app.arguments().value(1, QStringLiteral("5")).toInt());
    FixtureDb db(QCoreApplication::applicationDirPath());
    QList<QByteArray> pictures;
    for (int i = 0; i < 2; ++i) {
        pictures << wheelJpeg(Pictures[i].size);
        FixtureDb::Record record;
        record.time = QDateTime(QDate::currentDate(), QTime(8, 0, i))
                          .toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
        record.model = QStringLiteral("A");
        record.pic = pictures.last();
        db.addRecord(record);
    }
    zrReport window;
    ProductionControls page(window);
    window.show();
    Heartbeat beat;
    page.startQuery();
    if (!Heartbeat::waitUntil([&page] { return page.resultShown(); })) {
        std::printf(" the query did not answer\n");
        return 1;
    }
    for (int row = 0; row < 2; ++row)
        measure(page, row, pictures.at(row), repeats, beat);
    std::fflush(stdout);
    return 0;
}
