#pragma once

#include <QImage>
#include <QPointF>
#include <QString>
#include <QWidget>

// Shows one picture, fitted to the pane or zoomed, and panned by dragging;
// or, without a picture, a line of text in its middle. The zoom counts
// shown pixels per pixel of the stored picture, also when the image painted
// was decoded smaller than that.
class ImagePane : public QWidget
{
    Q_OBJECT
public:
    explicit ImagePane(QWidget *parent = nullptr);

    // Shows `image` of a picture stored at `fullSize`, fitted.
    void showImage(const QImage &image, const QSize &fullSize);
    // Shows `text` instead of a picture.
    void showText(const QString &text);

    bool hasImage() const { return !m_image.isNull(); }
    double zoom() const { return m_zoom; }
    bool isFitted() const { return m_fitted; }
    QString text() const { return m_text; }

    void zoomIn();
    void zoomOut();
    // One pixel of the stored picture to one pixel of the screen.
    void showActualSize();
    void fitToPane();

signals:
    void zoomChanged(double zoom);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    double fitZoom() const;
    QSizeF shownSize() const;
    void zoomAround(double zoom, const QPointF &anchor);
    void setZoom(double zoom);
    void keepInView();

    QImage m_image;
    QSize m_fullSize;
    QString m_text;
    double m_zoom = 1;
    bool m_fitted = true;
    // Where the picture's top left corner is drawn, in the pane.
    QPointF m_origin;
    QPointF m_dragStart;
    bool m_dragging = false;
};
