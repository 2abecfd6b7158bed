#include "browse/recordimage.h"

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

QPixmap RecordImage::readToWidth(int width)
{
    const QSize full = size();
    if (full.isEmpty())
        return QPixmap();
    const double aspect = double(full.width()) / double(full.height());
    return read(QSize(width, int(width / aspect)));
}
