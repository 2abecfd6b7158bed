#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>
#include <QPixmap>
#include <QSize>

// The stored image of a production record, decoded straight at the size it
// is shown at: formats that can (JPEG above all) skip the full-size decode,
// so a large picture costs little on the GUI thread.
//
// An image is read once; make a new object for a second size.
class RecordImage
{
public:
    explicit RecordImage(const QByteArray &bytes);

    // The full size told by the image header; invalid when the bytes are no
    // image Qt recognises.
    QSize size() const;

    // The image at exactly `size`, aspect ratio ignored; a null pixmap when
    // the bytes cannot be decoded or `size` is empty.
    QPixmap read(const QSize &size);

    // The image as large as fits in `box` with its aspect ratio kept, each
    // side rounded to whole pixels (at least one); a null pixmap when it
    // cannot be decoded.
    QPixmap readToFit(const QSize &box);
    // The same, centred on a transparent pixmap of exactly `box`: letterboxed
    // on whatever shows behind it.
    QPixmap readLetterboxed(const QSize &box);

private:
    QByteArray m_bytes;
    QBuffer m_buffer;
    QImageReader m_reader;
};
