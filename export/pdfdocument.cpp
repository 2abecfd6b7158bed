/*
 * Writes a PDF through a QSaveFile, so the pages a caller's paint function draws take the target's
 * place only on commit, and plays recorded pictures scaled onto a page.
 */
#include "export/pdfdocument.h"

#include <QCoreApplication>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPicture>
#include <QSaveFile>

namespace {

constexpr int Resolution = 300;
constexpr qreal MarginMm = 15;

} // namespace

bool PdfDocument::write(const QString &path, const QString &title, const Paint &paint,
                        const std::function<bool()> &stopped, QString *reason)
{
    QSaveFile file(path);
    const auto failed = [&file, reason] {
        if (reason)
            *reason = file.errorString();
        return false;
    };
    if (!file.open(QIODevice::WriteOnly))
        return failed();
    {
        QPdfWriter writer(&file);
        writer.setResolution(Resolution);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                         QMarginsF(MarginMm, MarginMm, MarginMm, MarginMm),
                                         QPageLayout::Millimeter));
        writer.setTitle(title);
        writer.setCreator(QCoreApplication::applicationName());
        if (!paint(writer))
            return false;
    }
    // Leaving without commit, here or after a failed paint, discards what was written and sets no
    // reason, so an existing file stays as it was.
    if (stopped())
        return false;
    return file.commit() || failed();
}

void PdfDocument::play(QPainter &painter, const QPicture &picture, const QRectF &target,
                       const QSizeF &size)
{
    // The smaller ratio fits both sides: a size of 800 by 600 in a target of 400 by 450 gives 0.5,
    // so 400 by 300 is filled and the rest below stays empty. Neither side of the size may be
    // zero.
    const qreal scale = qMin(target.width() / size.width(), target.height() / size.height());
    painter.save();
    painter.setClipRect(target, Qt::IntersectClip);
    painter.translate(target.topLeft());
    painter.scale(scale, scale);
    // A picture plays its units at its own resolution, scaled to the device's.
    painter.scale(qreal(picture.logicalDpiX()) / painter.device()->logicalDpiX(),
                  qreal(picture.logicalDpiY()) / painter.device()->logicalDpiY());
    painter.drawPicture(QPointF(), picture);
    painter.restore();
}
