#pragma once

#include <QImage>
#include <QMetaType>
#include <QSize>

class QByteArray;

// A record's picture as the image view shows it, decoded on the thread that
// read it at the size that covers the view (a JPEG scaled while it decodes),
// and never over MaxPixels, so that the GUI thread only paints it.
class RecordPicture
{
public:
    enum class State { Missing, Shown, Unreadable, TooLarge };

    // The most pixels a picture is decoded at: 64 MB of 32-bit pixels.
    static constexpr qint64 MaxPixels = 16'000'000;

    RecordPicture() = default;
    // The picture of `bytes` for a view of `view` device pixels (an empty
    // size: as large as it may be), empty for a record without one.
    static RecordPicture decode(const QByteArray &bytes, const QSize &view);

    State state() const { return m_state; }
    // Null unless the state is Shown.
    const QImage &image() const { return m_image; }
    // The picture's size as stored; the image may be smaller. Invalid when
    // the bytes are no image.
    QSize fullSize() const { return m_fullSize; }

private:
    State m_state = State::Missing;
    QImage m_image;
    QSize m_fullSize;
};

Q_DECLARE_METATYPE(RecordPicture)
