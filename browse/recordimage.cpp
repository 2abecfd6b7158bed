#include "browse/recordimage.h"

#include <QPainter>

#include <algorithm>
#include <array>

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

bool RecordImage::isTooLarge() const
{
    const QSize full = size();
    return qint64(full.width()) * full.height() > MaxPixels;
}

QImage RecordImage::read(const QSize &size)
{
    if (size.isEmpty() || !m_reader)
        return QImage();
    if (isTooLarge())
        return placeholder(size);
    m_reader->setScaledSize(size);
    return m_reader->read();
}

// Pictures keep their aspect ratio: a round wheel must not show as an oval.
QImage RecordImage::readToFit(const QSize &box)
{
    const QSize full = size();
    if (full.isEmpty() || box.isEmpty())
        return QImage();
    if (isTooLarge())
        return placeholder(box);
    const double scale = std::min(double(box.width()) / full.width(),
                                  double(box.height()) / full.height());
    return read(QSize(std::max(1, qRound(full.width() * scale)),
                      std::max(1, qRound(full.height() * scale))));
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
