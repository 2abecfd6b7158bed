/*
 * Turns a record's stored bytes into a picture sized for its view, or into the state that tells
 * why there is none.
 */
#include "browse/recordpicture.h"

#include "browse/pictureslog.h"
#include "browse/recordimage.h"

#include <QByteArray>

RecordPicture RecordPicture::decode(const QByteArray &bytes, const QSize &view)
{
    RecordPicture picture;
    if (bytes.isEmpty())
        return picture;
    RecordImage image(bytes);
    picture.m_fullSize = image.size();
    QSize target = image.sizeCovering(view);
    // A 6000 × 4000 PNG has 24 million pixels and is read at 4899 × 3266.
    if (qint64(target.width()) * target.height() > MaxPixels)
        target = image.sizeWithin(MaxPixels);
    if (image.isTooLarge(target)) {
        picture.m_state = State::TooLarge;
        return picture;
    }
    picture.m_image = image.read(target);
    // Bytes without a known signature also end here, as a null image.
    picture.m_state = picture.m_image.isNull() ? State::Unreadable : State::Shown;
    qCDebug(picturesLog) << "decoded" << picture.m_fullSize << "at" << picture.m_image.size();
    return picture;
}
