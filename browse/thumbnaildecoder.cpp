/*
 * Answers picture requests from a cache first, decodes the rest in parallel, then stores the new
 * images from the calling thread. The mutex is held only for cache lookups and inserts, so
 * decoding runs outside it.
 */
#include "browse/thumbnaildecoder.h"

#include "browse/recordimage.h"

#include <QHash>
#include <QMutexLocker>
#include <QtConcurrent/QtConcurrentMap>

#include <algorithm>

ThumbnailDecoder::ThumbnailDecoder(int cacheBytes)
    : m_cache(cacheBytes)
{
}

QVector<QImage> ThumbnailDecoder::decode(const QVector<Request> &requests, const StopCheck &stopped)
{
    QVector<QImage> images(requests.size());
    QVector<Missing> missing;
    for (int i = 0; i < requests.size(); ++i) {
        if (!requests.at(i).bytes.isEmpty() && !take(requests.at(i), images[i]))
            missing.append(Missing{i, std::nullopt});
    }
    // Each worker writes only its own element, and the images are filled in after this call
    // returns, so neither needs a lock.
    QtConcurrent::blockingMap(missing, [&](Missing &picture) {
        picture.image = decodeUnlessStopped(requests.at(picture.index), stopped);
    });
    for (const Missing &picture : qAsConst(missing)) {
        // Skipped by a stop: unlike a failed decode it is not cached, so a later call tries it
        // again.
        if (!picture.image)
            continue;
        images[picture.index] = *picture.image;
        keep(requests.at(picture.index), *picture.image);
    }
    return images;
}

// Nothing, when the job has been stopped before this picture's turn.
std::optional<QImage> ThumbnailDecoder::decodeUnlessStopped(const Request &request,
                                                            const StopCheck &stopped)
{
    if (stopped && stopped())
        return std::nullopt;
    ++m_decodes;
    return decodeOne(request);
}

QImage ThumbnailDecoder::decodeOne(const Request &request)
{
    RecordImage image(request.bytes);
    return request.shape == Shape::Letterboxed ? image.readLetterboxed(request.box)
                                               : image.readToFit(request.box);
}

bool ThumbnailDecoder::take(const Request &request, QImage &image)
{
    // Hashed before locking, so other threads need not wait for it.
    const uint bytesHash = qHash(request.bytes);
    QMutexLocker lock(&m_mutex);
    const Kept *kept = m_cache.object(Key{request.uid, request.box, request.shape});
    if (!kept || kept->bytesHash != bytesHash)
        return false;
    image = kept->image;
    return true;
}

// A picture that cannot be decoded is kept too, as a null image: it would
// fail again.
void ThumbnailDecoder::keep(const Request &request, const QImage &image)
{
    auto kept = new Kept{image, qHash(request.bytes)};
    QMutexLocker lock(&m_mutex);
    // The cache owns the entry from here and deletes it at once if it exceeds the whole bound. A
    // null image has 0 bytes but costs 1, so failures count too.
    m_cache.insert(Key{request.uid, request.box, request.shape}, kept,
                   std::max<int>(1, int(image.sizeInBytes())));
}
