/*
 * Shrinks encoded picture bytes into a small PNG, giving back an empty array when reading the
 * size, decoding or encoding fails.
 */
#include "export/exportthumbnail.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>

namespace ExportThumbnail {

QByteArray png(const QByteArray &picture, QSize *size)
{
    QBuffer source;
    source.setData(picture);
    QImageReader reader(&source);
    const QSize whole = reader.size();
    if (!whole.isValid())
        return QByteArray();
    // A 1920x1080 picture becomes 96x54. A 1000x1 picture would scale to height 0, which
    // expandedTo raises to 1.
    reader.setScaledSize(whole.scaled(Box, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
    const QImage image = reader.read();
    if (image.isNull())
        return QByteArray();
    QByteArray encoded;
    QBuffer target(&encoded);
    target.open(QIODevice::WriteOnly);
    if (!image.save(&target, "PNG"))
        return QByteArray();
    *size = image.size();
    return encoded;
}

} // namespace ExportThumbnail
