/*
 * Paints a wheel in layers, each drawn over the one before: background, rim, spokes, hub and
 * caption. The wheel's parts share a painter moved to the picture's centre and take their sizes as
 * fractions of one radius, so they scale together. The caption follows once the painter is
 * restored, in plain picture coordinates. Only the picture size is kept between calls, so one
 * object can paint many wheels.
 */
#include "tools/demodb/wheelpainter.h"

#include "tools/demodb/demomodel.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtMath>

namespace {

constexpr double LargestDiameter = 560;   // mm, fills the picture's height

const QColor Metal(200, 204, 210);
const QColor DarkMetal(110, 114, 122);
const QColor Shadow(28, 30, 34);

} // namespace

WheelPainter::WheelPainter(const QSize &size)
    : m_size(size)
{
}

QImage WheelPainter::paint(const DemoModel &model, int channel, bool rejected) const
{
    QImage image(m_size, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // A new QImage has undefined pixels, so this fill must come first and cover the whole picture.
    paintBackground(painter, channel);

    // In a picture 240 pixels high, a 560 mm wheel gets a radius of 110.4 pixels, which leaves a
    // small margin, and a 280 mm wheel gets 55.2.
    const double radius = 0.46 * m_size.height() * model.diameter / LargestDiameter;
    painter.save();
    painter.translate(m_size.width() / 2.0, m_size.height() / 2.0);
    // Each camera sees the wheel turned a little differently.
    painter.rotate(17.0 * channel);
    paintRim(painter, radius);
    paintSpokes(painter, model, radius);
    paintHub(painter, model, radius);
    painter.restore();

    paintCaption(painter, rejected ? DemoModel::rejectName() : model.name, rejected, channel);
    return image;
}

void WheelPainter::paintBackground(QPainter &painter, int channel) const
{
    QLinearGradient belt(0, 0, 0, m_size.height());
    // Higher channels get a lighter belt: channel 1 starts from 46, channel 4 from 64.
    const int light = 40 + 6 * channel;
    belt.setColorAt(0, QColor(light, light + 4, light + 10));
    belt.setColorAt(1, QColor(light / 2, light / 2 + 2, light / 2 + 6));
    painter.fillRect(QRect(QPoint(0, 0), m_size), belt);
}

void WheelPainter::paintRim(QPainter &painter, double radius) const
{
    // The bright spot is off centre in the painter's turned coordinates, so it moves round with
    // the channel's angle.
    QRadialGradient flange(QPointF(-radius / 3, -radius / 3), 1.6 * radius);
    flange.setColorAt(0, Qt::white);
    flange.setColorAt(0.5, Metal);
    flange.setColorAt(1, DarkMetal);
    painter.setPen(QPen(Shadow, 1.5));
    painter.setBrush(flange);
    painter.drawEllipse(QPointF(0, 0), radius, radius);

    painter.setPen(QPen(DarkMetal, 2));
    painter.setBrush(Shadow);
    // Leaves the flange visible as a ring 16 % of the radius wide and gives the spokes a dark
    // ground.
    painter.drawEllipse(QPointF(0, 0), 0.84 * radius, 0.84 * radius);
}

void WheelPainter::paintSpokes(QPainter &painter, const DemoModel &model, double radius) const
{
    // One spoke along the x axis, reused for all of them. Its inner end at 0.22 disappears under
    // the hub cap of 0.3, and its outer end at 0.86 overlaps the ring that begins at 0.84, so no
    // gap shows. Fewer spokes are broader: the outer half-width is 0.135 of the radius for 5 and
    // 0.09 for 10. The count must be above zero.
    QPainterPath spoke;
    spoke.moveTo(0.22 * radius, -0.10 * radius);
    spoke.lineTo(0.86 * radius, -0.045 * radius * (10.0 / model.spokes + 1));
    spoke.lineTo(0.86 * radius, 0.045 * radius * (10.0 / model.spokes + 1));
    spoke.lineTo(0.22 * radius, 0.10 * radius);
    spoke.closeSubpath();

    QLinearGradient shine(0.2 * radius, 0, 0.9 * radius, 0);
    shine.setColorAt(0, Metal.lighter(110));
    shine.setColorAt(1, DarkMetal);
    painter.setPen(QPen(Shadow, 1));
    painter.setBrush(shine);
    for (int i = 0; i < model.spokes; ++i) {
        painter.drawPath(spoke);
        // The turns add up to 360 degrees, so the hub is drawn at the angle the spokes started
        // from.
        painter.rotate(360.0 / model.spokes);
    }
}

void WheelPainter::paintHub(QPainter &painter, const DemoModel &model, double radius) const
{
    QRadialGradient cap(QPointF(-radius / 10, -radius / 10), 0.35 * radius);
    cap.setColorAt(0, Qt::white);
    cap.setColorAt(1, Metal.darker(115));
    painter.setPen(QPen(Shadow, 1.5));
    painter.setBrush(cap);
    painter.drawEllipse(QPointF(0, 0), 0.3 * radius, 0.3 * radius);

    painter.setPen(Qt::NoPen);
    painter.setBrush(Shadow);
    // The holes reach from 0.155 to 0.225 of the radius, clear of both the centre bore at 0.08 and
    // the cap's edge at 0.3.
    const double boltCircle = 0.19 * radius;
    for (int i = 0; i < model.bolts; ++i) {
        const double angle = 2 * M_PI * i / model.bolts;
        painter.drawEllipse(QPointF(boltCircle * qCos(angle), boltCircle * qSin(angle)),
                            0.035 * radius, 0.035 * radius);
    }
    painter.drawEllipse(QPointF(0, 0), 0.08 * radius, 0.08 * radius);
}

void WheelPainter::paintCaption(QPainter &painter, const QString &caption, bool rejected,
                                int channel) const
{
    QFont font = painter.font();
    // Text size and band follow the picture's height: 240 pixels give 17-pixel letters in a band
    // 24 high.
    font.setPixelSize(m_size.height() / 14);
    font.setBold(true);
    painter.setFont(font);
    const QRect band(6, 4, m_size.width() - 12, m_size.height() / 10);
    painter.setPen(rejected ? QColor(235, 60, 50) : QColor(90, 220, 110));
    painter.drawText(band, Qt::AlignLeft | Qt::AlignVCenter, caption);
    painter.setPen(QColor(230, 230, 230));
    painter.drawText(band, Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("CH%1").arg(channel));
}
