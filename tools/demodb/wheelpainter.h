#pragma once

#include <QImage>
#include <QSize>

class QPainter;
struct DemoModel;

// Draws the camera picture of a wheel hub seen from above: rim, spokes, hub
// with its bolt holes, and the caption the station burns into its pictures.
class WheelPainter
{
public:
    explicit WheelPainter(const QSize &size = QSize(320, 240));

    // The wheel of `model` as camera `channel` sees it; a rejected wheel is
    // captioned "NG" instead of its model name.
    QImage paint(const DemoModel &model, int channel, bool rejected) const;

private:
    void paintBackground(QPainter &painter, int channel) const;
    void paintRim(QPainter &painter, double radius) const;
    void paintSpokes(QPainter &painter, const DemoModel &model, double radius) const;
    void paintHub(QPainter &painter, const DemoModel &model, double radius) const;
    void paintCaption(QPainter &painter, const QString &caption, bool rejected,
                      int channel) const;

    QSize m_size;
};
