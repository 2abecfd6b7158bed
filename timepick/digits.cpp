#include "timepick/digits.h"

#include <QLinearGradient>
#include <QPainter>

namespace {

// The rounded light-grey card with its inner rim and the split line.
void drawCard(QPainter *painter, const QRect &r)
{
    QLinearGradient gradient(r.topLeft(), r.bottomLeft());
    gradient.setColorAt(0.0, QColor(245, 245, 245));
    gradient.setColorAt(0.49, QColor(192, 192, 192));
    gradient.setColorAt(0.51, QColor(245, 245, 245));
    gradient.setColorAt(1.0, QColor(192, 192, 192));
    painter->setPen(Qt::NoPen);
    painter->setBrush(gradient);
    painter->drawRoundedRect(r, 15, 15, Qt::RelativeSize);

    const QRect rim = r.adjusted(1, 4, -1, -4);
    painter->setPen(QColor(181, 181, 181));
    painter->setBrush(Qt::NoBrush);
    painter->drawRoundedRect(rim, 15, 15, Qt::RelativeSize);

    painter->setPen(QColor(159, 159, 159));
    const int y = r.top() + r.height() / 2 - 1;
    painter->drawLine(r.left(), y, r.right(), y);
}

// Moves the origin to (x, y) and tilts the plane by `degrees` about the
// horizontal line through it.
QTransform tiltAbout(int x, int y, int degrees)
{
    QTransform transform;
    transform.translate(x, y);
    transform.rotate(degrees, Qt::XAxis);
    return transform;
}

} // namespace

Digits::Digits(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    connect(&m_Timeline, &QTimeLine::frameChanged, this, QOverload<>::of(&QWidget::update));
    m_Timeline.setFrameRange(0, 100);
    m_Timeline.setDuration(600);
    m_Timeline.setEasingCurve(QEasingCurve::InOutSine); // the time line's ease-in-out shape
}

void Digits::changeValue(int n)
{
    if (!takeValue(n))
        return;
    m_Timeline.stop();
    m_Timeline.start();
}

void Digits::setValue(int n)
{
    if (takeValue(n))
        update();
}

// Stores the clamped number and its face, keeping the previous face for a
// transition; false when the number is already shown.
bool Digits::takeValue(int n)
{
    const int value = qBound(0, n, 99);
    if (value == m_nValue)
        return false;
    m_nValue = value;
    m_OldFace = m_Face;
    buildFace();
    return true;
}

void Digits::buildFace()
{
    if (size().isEmpty()) {
        m_Face = QPixmap();
        return;
    }
    m_Face = QPixmap(size());
    m_Face.fill(Qt::transparent);
    QPainter painter(&m_Face);
    painter.drawPixmap(0, 0, makeNumberPixmap(m_nValue, rect()));
}

QPixmap Digits::makeNumberPixmap(int n, const QRect &r) const
{
    const QString text = QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
    QFont font(QStringLiteral("Helvetica"));
    font.setPixelSize(int(r.height() * 1.1));
    font.setWeight(QFont::Bold);

    // Drawn at twice the size and scaled down for smooth edges.
    QPixmap pixmap(r.size() * 2);
    pixmap.fill(Qt::transparent);
    QLinearGradient gradient(0, 0, 0, pixmap.height());
    gradient.setColorAt(0.0, QColor(128, 128, 128));
    gradient.setColorAt(0.49, QColor(64, 64, 64));
    gradient.setColorAt(0.51, QColor(128, 128, 128));
    gradient.setColorAt(1.0, QColor(16, 16, 16));
    QPen pen;
    pen.setBrush(gradient);

    QPainter painter(&pixmap);
    painter.setFont(font);
    painter.setPen(pen);
    painter.drawText(pixmap.rect(), Qt::AlignCenter, text);
    painter.end();
    return pixmap.scaledToWidth(width(), Qt::SmoothTransformation);
}

QRect Digits::cardRect() const
{
    const int pad = width() / 10;
    return rect().adjusted(pad, pad, -pad, -pad);
}

void Digits::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (inTransition())
        paintTransition(&painter, m_Timeline.currentFrame());
    else
        paintStill(&painter);
}

void Digits::resizeEvent(QResizeEvent *)
{
    buildFace();
    update();
}

void Digits::paintTransition(QPainter *painter, int frame) const
{
    switch (m_nMode) {
    case ModeSlide:
        paintSlideStep(painter, frame);
        break;
    case ModeFlip:
        paintFlipStep(painter, frame);
        break;
    case ModeRotate:
        paintRotateStep(painter, frame);
        break;
    }
}

void Digits::paintStill(QPainter *painter) const
{
    painter->fillRect(rect(), Qt::black);
    drawCard(painter, cardRect());
    painter->drawPixmap(0, 0, m_Face);
}

// The old number slides down out of the card while the new one slides in
// from above.
void Digits::paintSlideStep(QPainter *painter, int frame) const
{
    painter->fillRect(rect(), Qt::black);
    drawCard(painter, cardRect());
    painter->setClipRect(cardRect());
    const int y = frame * height() / 100;
    painter->drawPixmap(0, y, m_OldFace);
    painter->drawPixmap(0, y - height(), m_Face);
}

// Up to frame 50 the old card folds down about the centre line over the new
// number while the old lower half stays in front; from frame 51 the new card
// folds down into place over the old lower half.
void Digits::paintFlipStep(QPainter *painter, int frame) const
{
    painter->setRenderHints(QPainter::SmoothPixmapTransform | QPainter::Antialiasing);
    const int hw = width() / 2;
    const int hh = height() / 2;
    const QRect card = cardRect();
    const QRect centredCard = card.translated(-hw, -hh);
    const QRect lowerHalf(0, hh, width(), hh);

    painter->fillRect(rect(), Qt::black);
    drawCard(painter, card);
    painter->drawPixmap(0, 0, m_Face);
    if (frame <= 50) {
        painter->setTransform(tiltAbout(hw, hh, -180 * frame / 100));
        drawCard(painter, centredCard);
        painter->drawPixmap(-hw, -hh, m_OldFace);
        painter->resetTransform();
        painter->setClipRect(lowerHalf);
        drawCard(painter, card);
        painter->drawPixmap(0, 0, m_OldFace);
    } else {
        painter->setClipRect(lowerHalf);
        drawCard(painter, card);
        painter->drawPixmap(0, 0, m_OldFace);
        painter->setTransform(tiltAbout(hw, hh, 180 - 180 * frame / 100));
        drawCard(painter, centredCard);
        painter->drawPixmap(-hw, -hh, m_Face);
    }
}

// The face turns about the centre line: the old number until it stands edge
// on at frame 50, then the new one.
void Digits::paintRotateStep(QPainter *painter, int frame) const
{
    drawCard(painter, cardRect());
    painter->setClipRect(cardRect());
    const bool firstHalf = frame <= 50;
    const int angle = firstHalf ? -180 * frame / 100 : 180 - 180 * frame / 100;
    painter->setTransform(tiltAbout(width() / 2, height() / 2, angle));
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawPixmap(-width() / 2, -height() / 2, firstHalf ? m_OldFace : m_Face);
}
