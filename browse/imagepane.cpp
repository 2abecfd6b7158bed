#include "browse/imagepane.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

constexpr double ZoomStep = 1.25;
// The largest zoom: one stored pixel as a block of 16 x 16.
constexpr double LargestZoom = 16;
// One notch of a common mouse wheel.
constexpr double WheelNotch = 120;

} // namespace

ImagePane::ImagePane(QWidget *parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(200, 150);
}

void ImagePane::showImage(const QImage &image, const QSize &fullSize)
{
    m_image = image;
    m_fullSize = fullSize;
    m_text.clear();
    setCursor(Qt::OpenHandCursor);
    fitToPane();
}

void ImagePane::showText(const QString &text)
{
    m_image = QImage();
    m_text = text;
    unsetCursor();
    update();
}

double ImagePane::fitZoom() const
{
    if (m_fullSize.isEmpty())
        return 1;
    return std::min(double(width()) / m_fullSize.width(), double(height()) / m_fullSize.height());
}

QSizeF ImagePane::shownSize() const
{
    return QSizeF(m_fullSize) * m_zoom;
}

void ImagePane::zoomIn()
{
    zoomAround(m_zoom * ZoomStep, rect().center());
}

void ImagePane::zoomOut()
{
    zoomAround(m_zoom / ZoomStep, rect().center());
}

void ImagePane::showActualSize()
{
    zoomAround(1, rect().center());
}

void ImagePane::fitToPane()
{
    m_fitted = true;
    setZoom(fitZoom());
    keepInView();
}

// The point of the picture under `anchor` stays there; the zoom goes no
// lower than what fits the pane (or 1:1 for a small picture) and no higher
// than LargestZoom.
void ImagePane::zoomAround(double zoom, const QPointF &anchor)
{
    if (!hasImage())
        return;
    const double smallest = std::min(fitZoom(), 1.0);
    const double bounded = std::clamp(zoom, smallest, std::max(LargestZoom, smallest));
    const QPointF onPicture = (anchor - m_origin) / m_zoom;
    m_fitted = false;
    setZoom(bounded);
    m_origin = anchor - onPicture * m_zoom;
    keepInView();
}

void ImagePane::setZoom(double zoom)
{
    if (qFuzzyCompare(zoom, m_zoom))
        return;
    m_zoom = zoom;
    emit zoomChanged(m_zoom);
}

// A picture smaller than the pane is centred; a larger one leaves no gap at
// its edges.
void ImagePane::keepInView()
{
    const QSizeF shown = shownSize();
    const auto place = [](double origin, double picture, double pane) {
        if (picture <= pane)
            return (pane - picture) / 2;
        return std::clamp(origin, pane - picture, 0.0);
    };
    m_origin = QPointF(place(m_origin.x(), shown.width(), width()),
                       place(m_origin.y(), shown.height(), height()));
    update();
}

void ImagePane::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().dark());
    if (!hasImage()) {
        painter.setPen(palette().color(QPalette::BrightText));
        painter.drawText(rect(), Qt::AlignCenter | Qt::TextWordWrap, m_text);
        return;
    }
    // Smoothing costs time per pixel painted, never per pixel of the picture.
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(m_origin, shownSize()), m_image);
}

void ImagePane::resizeEvent(QResizeEvent *)
{
    if (m_fitted)
        setZoom(fitZoom());
    keepInView();
}

void ImagePane::wheelEvent(QWheelEvent *event)
{
    const double notches = event->angleDelta().y() / WheelNotch;
    zoomAround(m_zoom * std::pow(ZoomStep, notches), event->position());
    event->accept();
}

void ImagePane::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !hasImage())
        return QWidget::mousePressEvent(event);
    m_dragging = true;
    m_dragStart = event->localPos();
    setCursor(Qt::ClosedHandCursor);
}

void ImagePane::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_dragging)
        return QWidget::mouseMoveEvent(event);
    m_origin += event->localPos() - m_dragStart;
    m_dragStart = event->localPos();
    keepInView();
}

void ImagePane::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_dragging || event->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(event);
    m_dragging = false;
    setCursor(Qt::OpenHandCursor);
}
