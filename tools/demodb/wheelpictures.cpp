#include "tools/demodb/wheelpictures.h"

#include "tools/demodb/wheelpainter.h"

#include <QBuffer>
#include <QImageWriter>

namespace {

constexpr int JpegQuality = 60;

} // namespace

WheelPictures::WheelPictures(const QVector<DemoModel> &models, int channels)
    : m_channels(channels)
    , m_jpegs(models.size() * channels * 2)
{
    const WheelPainter painter;
    for (int model = 0; model < models.size(); ++model) {
        for (int channel = 1; channel <= channels; ++channel) {
            for (const bool rejected : {false, true})
                m_jpegs[index(model, channel, rejected)]
                    = jpeg(painter.paint(models.at(model), channel, rejected));
        }
    }
}

const QByteArray &WheelPictures::picture(int model, int channel, bool rejected) const
{
    return m_jpegs.at(index(model, channel, rejected));
}

int WheelPictures::index(int model, int channel, bool rejected) const
{
    return (model * m_channels + channel - 1) * 2 + (rejected ? 1 : 0);
}

QByteArray WheelPictures::jpeg(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpg");
    writer.setQuality(JpegQuality);
    writer.write(image);
    return bytes;
}
