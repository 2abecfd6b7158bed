#pragma once

#include <QByteArray>
#include <QCache>
#include <QImage>
#include <QMutex>
#include <QSize>
#include <QVector>

#include <atomic>
#include <functional>
#include <optional>

// Decodes the pictures of a page on the threads of the global thread pool,
// each at the size it is shown at, and keeps what it decoded by record key:
// a page shown again (Previous, a live refresh) decodes nothing twice. A
// kept image is used only for the same bytes: a record key of another file
// (or one used again after a deletion) is decoded anew.
//
// The cache is bounded in bytes; the images least recently used leave it
// first. It may be used from any thread.
class ThumbnailDecoder
{
public:
    enum class Shape { Fitted, Letterboxed };

    // One record's picture and how it is shown.
    struct Request
    {
        qint64 uid = 0;
        QByteArray bytes;
        QSize box;
        Shape shape = Shape::Letterboxed;
    };

    using StopCheck = std::function<bool()>;

    static constexpr int DefaultCacheBytes = 4 * 1024 * 1024;

    explicit ThumbnailDecoder(int cacheBytes = DefaultCacheBytes);

    ThumbnailDecoder(const ThumbnailDecoder &) = delete;
    ThumbnailDecoder &operator=(const ThumbnailDecoder &) = delete;

    // The images of `requests` in their order, as RecordImage reads them;
    // a null image for a request without bytes. Once `stopped` answers true,
    // the requests not yet begun are left null and nothing more is decoded.
    QVector<QImage> decode(const QVector<Request> &requests, const StopCheck &stopped = StopCheck());

    // How many pictures this decoder has decoded (cache hits not counted).
    int decodeCount() const { return m_decodes.load(); }

private:
    struct Key
    {
        qint64 uid;
        QSize box;
        Shape shape;
        bool operator==(const Key &other) const
        {
            return uid == other.uid && box == other.box && shape == other.shape;
        }
    };
    friend uint qHash(const Key &key, uint seed) noexcept
    {
        return ::qHash(key.uid, seed) ^ ::qHash(qint64(key.box.width()) << 32 | key.box.height(), seed)
               ^ uint(key.shape);
    }

    // A request the cache did not hold, by its place; its image once decoded.
    struct Missing
    {
        int index;
        std::optional<QImage> image;
    };

    // A decoded image and a hash of the bytes it was decoded from.
    struct Kept
    {
        QImage image;
        uint bytesHash;
    };

    static QImage decodeOne(const Request &request);
    std::optional<QImage> decodeUnlessStopped(const Request &request, const StopCheck &stopped);
    bool take(const Request &request, QImage &image);
    void keep(const Request &request, const QImage &image);

    QMutex m_mutex;
    QCache<Key, Kept> m_cache;
    std::atomic_int m_decodes{0};
};
