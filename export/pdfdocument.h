#pragma once

#include <QString>

#include <functional>

class QPagedPaintDevice;
class QPainter;
class QPicture;
class QRectF;
class QSizeF;

// A PDF file of A4 portrait pages, replaced whole or left as it was, and the
// playing of pictures recorded at a layout size onto its pages.
class PdfDocument
{
public:
    // Draws the pages on the device; false when they could not be drawn.
    using Paint = std::function<bool(QPagedPaintDevice &)>;

    // Writes the pages `paint` draws to `path`, replacing the file there
    // only once they are all written and `stopped` does not hold then; where
    // the file failed, its reason goes to `reason` when one is given.
    static bool write(const QString &path, const QString &title, const Paint &paint,
                      const std::function<bool()> &stopped = [] { return false; },
                      QString *reason = nullptr);
    // Plays `picture`, laid out at `size`, into `target` where a scene would
    // have drawn it: scaled to fit with its aspect kept, at the top left,
    // clipped to `target`.
    static void play(QPainter &painter, const QPicture &picture, const QRectF &target,
                     const QSizeF &size);
};
