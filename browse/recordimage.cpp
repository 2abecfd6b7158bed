#include "browse/recordimage.h"

#include <QPainter>

#include <algorithm>

RecordImage::RecordImage(const QByteArray &bytes)
    : m_bytes(bytes)
    , m_buffer(&m_bytes)
{
    m_buffer.open(QIODevice::ReadOnly);
    m_reader.setDevice(&m_buffer);
}

QSize RecordImage::size() const
{
    return m_reader.size();
}

QPixmap RecordImage::read(const QSize &size)
{
    if (size.isEmpty())
        return QPixmap();
    m_reader.setScaledSize(size);
    return QPixmap::fromImage(m_reader.read());
}

// Pictures keep their aspect ratio: a round wheel must not show as an oval.
QPixmap RecordImage::readToFit(const QSize &box)
{
    const QSize full = size();
    if (full.isEmpty() || box.isEmpty())
        return QPixmap();
    const double scale = std::min(double(box.width()) / full.width(),
                                  double(box.height()) / full.height());
    return read(QSize(std::max(1, qRound(full.width() * scale)),
                      std::max(1, qRound(full.height() * scale))));
}

QPixmap RecordImage::readLetterboxed(const QSize &box)
{
    const QPixmap fitted = readToFit(box);
    if (fitted.isNull())
        return fitted;
    QPixmap boxed(box);
    boxed.fill(Qt::transparent);
    QPainter painter(&boxed);
    painter.drawPixmap((box.width() - fitted.width()) / 2, (box.height() - fitted.height()) / 2,
                       fitted);
    return boxed;
}
