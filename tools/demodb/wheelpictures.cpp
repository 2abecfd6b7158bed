/*
 * Draws and encodes the whole set of pictures in the constructor, so that picture() is a mere
 * lookup. Filling and lookup both go through index(), which alone defines the layout of the flat
 * array. Camera mode uses a larger painter and adds a grey, grainy step before encoding.
 */
#include "tools/demodb/wheelpictures.h"

#include "tools/demodb/wheelpainter.h"

#include <QBuffer>
#include <QImageWriter>
#include <QRandomGenerator>

namespace {

constexpr int JpegQuality = 60;
// About 44 KB a picture with CameraGrain.
constexpr int CameraJpegQuality = 75;
constexpr int CameraGrain = 3;
const QSize CameraSize(1024, 768);

} // namespace

WheelPictures::WheelPictures(const QVector<DemoModel> &models, int channels, bool camera)
    : m_channels(channels)
    , m_jpegs(models.size() * channels * 2)
{
    const WheelPainter painter = camera ? WheelPainter(CameraSize) : WheelPainter();
    for (int model = 0; model < models.size(); ++model) {
        for (int channel = 1; channel <= channels; ++channel) {
            for (const bool rejected : {false, true}) {
                const QImage drawn = painter.paint(models.at(model), channel, rejected);
                m_jpegs[index(model, channel, rejected)]
                    = camera ? jpeg(cameraGrey(drawn), CameraJpegQuality) : jpeg(drawn, JpegQuality);
            }
        }
    }
}

// The reference points into this object's own array, so it must not outlive the object.
const QByteArray &WheelPictures::picture(int model, int channel, bool rejected) const
{
    return m_jpegs.at(index(model, channel, rejected));
}

int WheelPictures::index(int model, int channel, bool rejected) const
{
    // Channels count from 1. With 4 channels, model 1, channel 2, rejected gives (4 + 2 - 1) * 2 +
    // 1 = 11.
    return (model * m_channels + channel - 1) * 2 + (rejected ? 1 : 0);
}

QImage WheelPictures::cameraGrey(const QImage &image)
{
    QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    // The fixed seed gives repeatable pictures.
    QRandomGenerator grain(1);
    for (int y = 0; y < grey.height(); ++y) {
        uchar *line = grey.scanLine(y);
        // Grain runs from -3 to 3, and the sum is clamped before the cast, as 257 would otherwise
        // wrap to 1.
        for (int x = 0; x < grey.width(); ++x)
            line[x] = uchar(qBound(0, line[x] + grain.bounded(-CameraGrain, CameraGrain + 1), 255));
    }
    return grey;
}

QByteArray WheelPictures::jpeg(const QImage &image, int quality)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpg");
    writer.setQuality(quality);
    writer.write(image);
    return bytes;
}
