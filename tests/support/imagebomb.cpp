#include "tests/support/imagebomb.h"

#include <QBuffer>
#include <QImage>
#include <QtEndian>

namespace {

quint32 crc32(const QByteArray &bytes)
{
    quint32 crc = 0xffffffffu;
    for (const char byte : bytes) {
        crc ^= quint8(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

QByteArray bigEndian(quint32 value)
{
    QByteArray bytes(4, '\0');
    qToBigEndian(value, bytes.data());
    return bytes;
}

// A chunk: its length, type, data and the CRC of type and data.
QByteArray chunk(const char *type, const QByteArray &data)
{
    const QByteArray typed = QByteArray(type) + data;
    return bigEndian(quint32(data.size())) + typed + bigEndian(crc32(typed));
}

} // namespace

namespace ImageBomb {

QByteArray png(const QSize &claimed)
{
    // Bit depth 8, colour type 2 (RGB), deflate, adaptive filter, no interlace.
    const QByteArray header = bigEndian(quint32(claimed.width()))
        + bigEndian(quint32(claimed.height())) + QByteArray::fromHex("0802000000");
    // A zlib stream of one empty stored block: far too little pixel data.
    const QByteArray data = QByteArray::fromHex("78010100" "00ffff" "00000001");
    return QByteArray::fromHex("89504e470d0a1a0a") + chunk("IHDR", header)
        + chunk("IDAT", data) + chunk("IEND", QByteArray());
}

QByteArray jpeg(const QSize &claimed)
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::gray);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    // The baseline frame header: marker, length, precision, height, width.
    const int frame = bytes.indexOf(QByteArrayLiteral("\xFF\xC0"));
    qToBigEndian(quint16(claimed.height()), bytes.data() + frame + 5);
    qToBigEndian(quint16(claimed.width()), bytes.data() + frame + 7);
    return bytes;
}

} // namespace ImageBomb
