#include "browse/recordimage.h"

#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

struct Signature
{
    QByteArray format;
    QByteArray prefix;
};

// The formats a station or a camera writes, by the first bytes of a file.
const std::array<Signature, 4> &signatures()
{
    static const std::array<Signature, 4> known{{
        {QByteArrayLiteral("jpeg"), QByteArrayLiteral("\xFF\xD8\xFF")},
        {QByteArrayLiteral("png"), QByteArrayLiteral("\x89PNG\r\n\x1A\n")},
        {QByteArrayLiteral("bmp"), QByteArrayLiteral("BM")},
        {QByteArrayLiteral("gif"), QByteArrayLiteral("GIF8")},
    }};
    return known;
}

} // namespace

QByteArray RecordImage::formatOf(const QByteArray &bytes)
{
    for (const Signature &signature : signatures()) {
        if (bytes.startsWith(signature.prefix))
            return signature.format;
    }
    return QByteArray();
}

RecordImage::RecordImage(const QByteArray &bytes)
    : m_bytes(bytes)
    , m_buffer(&m_bytes)
{
    const QByteArray format = formatOf(m_bytes);
    if (format.isEmpty())
        return;
    m_buffer.open(QIODevice::ReadOnly);
    m_reader.emplace(&m_buffer, format);
    // Bytes that fail their own format's reader are no image: no other plugin is asked.
    m_reader->setAutoDetectImageFormat(false);
}

QSize RecordImage::size() const
{
    return m_reader ? m_reader->size() : QSize();
}

// A JPEG decoder scales by m/8 (m from 1 to 8) while it decodes, to the
// smallest of those at least `size`: each side at most an eighth of the full
// side over the size asked for. Other decoders allocate the full size.
qint64 RecordImage::decodePixels(const QSize &size) const
{
    const QSize full = RecordImage::size();
    if (m_reader->format() != "jpeg")
        return qint64(full.width()) * full.height();
    return qint64(size.width() + full.width() / 8 + 1) * (size.height() + full.height() / 8 + 1);
}

bool RecordImage::isTooLarge(const QSize &size) const
{
    return m_reader && decodePixels(size) > MaxPixels;
}

QImage RecordImage::read(const QSize &size)
{
    if (size.isEmpty() || !m_reader)
        return QImage();
    if (isTooLarge(size))
        return placeholder(size);
    m_reader->setScaledSize(size);
    return m_reader->read();
}

QSize RecordImage::sizeWithin(qint64 pixels) const
{
    const QSize full = size();
    const qint64 fullPixels = qint64(full.width()) * full.height();
    if (fullPixels <= pixels)
        return full;
    return fitted(full * std::sqrt(double(pixels) / fullPixels));
}

QSize RecordImage::sizeCovering(const QSize &box) const
{
    const QSize full = size();
    if (full.isEmpty() || box.isEmpty() || m_reader->format() != "jpeg")
        return full;
    const QSize shown = fitted(box);
    for (const int denominator : {8, 4, 2}) {
        const QSize scaled(full.width() / denominator, full.height() / denominator);
        if (scaled.width() >= shown.width() && scaled.height() >= shown.height())
            return scaled;
    }
    return full;
}

// Pictures keep their aspect ratio: a round wheel must not show as an oval.
// Each side is rounded to whole pixels, at least one.
QSize RecordImage::fitted(const QSize &box) const
{
    const QSize full = size();
    const double scale = std::min(double(box.width()) / full.width(),
                                  double(box.height()) / full.height());
    return QSize(std::max(1, qRound(full.width() * scale)),
                 std::max(1, qRound(full.height() * scale)));
}

QImage RecordImage::readToFit(const QSize &box)
{
    if (size().isEmpty() || box.isEmpty())
        return QImage();
    const QSize target = fitted(box);
    if (isTooLarge(target))
        return placeholder(box);
    return read(target);
}

QImage RecordImage::readLetterboxed(const QSize &box)
{
    const QImage fitted = readToFit(box);
    if (fitted.isNull() || fitted.size() == box)
        return fitted;
    QImage boxed(box, QImage::Format_ARGB32_Premultiplied);
    boxed.fill(Qt::transparent);
    QPainter painter(&boxed);
    painter.drawImage((box.width() - fitted.width()) / 2, (box.height() - fitted.height()) / 2,
                      fitted);
    return boxed;
}

QImage RecordImage::placeholder(const QSize &size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(224, 224, 224));
    QPainter painter(&image);
    painter.setPen(QColor(96, 96, 96));
    const QRect frame = image.rect().adjusted(0, 0, -1, -1);
    painter.drawRect(frame);
    painter.drawLine(frame.topLeft(), frame.bottomRight());
    painter.drawLine(frame.topRight(), frame.bottomLeft());
    return image;
}
