#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <QSize>

#include <optional>

// The stored image of a production record, decoded straight at the size it
// is shown at: formats that can (JPEG above all) skip the full-size decode.
// It gives QImages, so it may run on any thread; the GUI thread only turns
// the small result into a pixmap.
//
// An image whose decode would allocate more than MaxPixels is never decoded
// (it shows as placeholder()): most decoders allocate the full size told by
// the header first, a JPEG decoder only what it scales down to while it
// decodes.
//
// An image is read once; make a new object for a second size. The format is
// taken from the bytes' signature; bytes without a known one (or none, a
// record without a picture) are no image: no reader is made for them.
class RecordImage
{
public:
    static constexpr qint64 MaxPixels = 50'000'000;

    explicit RecordImage(const QByteArray &bytes);

    // The image format whose signature starts `bytes`, as QImageReader names
    // it; empty when none does.
    static QByteArray formatOf(const QByteArray &bytes);

    // The full size told by the image header; invalid when the bytes are no
    // image Qt recognises.
    QSize size() const;

    // Whether decoding the image at `size` would allocate over MaxPixels.
    bool isTooLarge(const QSize &size) const;

    // The image at exactly `size`, aspect ratio ignored; a null image when
    // the bytes cannot be decoded or `size` is empty, the placeholder when
    // the image is too large to decode.
    QImage read(const QSize &size);
    // The full size, or that size scaled down with its aspect ratio kept to
    // about `pixels` pixels; invalid when the bytes are no image.
    QSize sizeWithin(qint64 pixels) const;

    // The size to decode at for a view of `box` pixels: for a JPEG the
    // smallest of libjpeg's exact scales, an eighth, a quarter or a half of
    // the full size (rounded down), that still covers the image fitted into
    // `box`, so that the decoder scales while it decodes and nothing after;
    // the full size for other formats, which decode whole first, and for an
    // empty box. Invalid when the bytes are no image.
    QSize sizeCovering(const QSize &box) const;

    // The image as large as fits in `box` with its aspect ratio kept, each
    // side rounded to whole pixels (at least one); a null image when it
    // cannot be decoded, the placeholder of `box` when it is too large.
    QImage readToFit(const QSize &box);
    // The same, centred on a transparent image of exactly `box`: letterboxed
    // on whatever shows behind it.
    QImage readLetterboxed(const QSize &box);

    // What shows for an image too large to decode: a grey box of `size`
    // with a frame and a cross.
    static QImage placeholder(const QSize &size);

private:
    qint64 decodePixels(const QSize &size) const;
    QSize fitted(const QSize &box) const;

    QByteArray m_bytes;
    QBuffer m_buffer;
    // Absent without a known signature: finding that bytes are no image
    // would ask every image format plugin.
    std::optional<QImageReader> m_reader;
};
