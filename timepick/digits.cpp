#include "timepick/digits.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>

namespace {

// Numbers are drawn at twice the widget's size and scaled down for smooth
// edges.
constexpr int supersample = 2;
// Share of the card's width and of its height kept free of ink on each side.
constexpr qreal inkMargin = 0.08;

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

// The ink of any two-digit number in `font` around the point at which its
// text is centred. The digits of a text face share one advance, so the pairs
// "00" to "99" between them reach as far as every other pair.
QRectF numberInk(const QFont &font)
{
    const QFontMetricsF metrics(font);
    QRectF ink;
    for (char digit = '0'; digit <= '9'; ++digit) {
        const QString pair(2, QLatin1Char(digit));
        ink |= metrics.tightBoundingRect(pair).translated(-metrics.horizontalAdvance(pair) / 2, 0);
    }
    return ink;
}

bool inkFits(const QFont &font, const QSizeF &room)
{
    const QSizeF ink = numberInk(font).size();
    return ink.width() <= room.width() && ink.height() <= room.height();
}

// The largest pixel size up to `largest` at which every number in `font`
// fits into `room`.
int fittingPixelSize(QFont font, const QSizeF &room, int largest)
{
    font.setPixelSize(largest);
    const QRectF ink = numberInk(font);
    if (ink.isEmpty())
        return largest;
    const qreal scale = qMin(room.width() / ink.width(), room.height() / ink.height());
    int size = qBound(1, int(largest * scale), largest);
    // Hinted glyphs do not scale exactly with the pixel size.
    font.setPixelSize(size);
    while (size > 1 && !inkFits(font, room))
        font.setPixelSize(--size);
    return size;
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

    QFont numberFont(QStringLiteral("Helvetica"));
    numberFont.setWeight(QFont::Bold);
    setFont(numberFont);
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
    m_Face = size().isEmpty() ? QPixmap() : makeNumberPixmap(m_nValue);
}

// Every number is drawn at one size and on one baseline, chosen so that the
// ink of all numbers together is centred on the card: a new number does not
// jump in size or place.
QPixmap Digits::makeNumberPixmap(int n) const
{
    const QString text = QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
    const QRectF card(cardRect().topLeft() * supersample, cardRect().size() * supersample);
    const QRectF room = card.adjusted(card.width() * inkMargin, card.height() * inkMargin,
                                      -card.width() * inkMargin, -card.height() * inkMargin);
    // The size the card is designed for: 1.1 times the widget's height on the
    // doubled pixmap.
    const int largest = int(height() * 1.1);
    QFont face = font();
    face.setPixelSize(fittingPixelSize(face, room.size(), largest));
    const QFontMetricsF metrics(face);
    const QPointF baseline = room.center() - numberInk(face).center()
        - QPointF(metrics.horizontalAdvance(text) / 2, 0);

    QPixmap pixmap(size() * supersample);
    pixmap.fill(Qt::transparent);
    QLinearGradient gradient(0, 0, 0, pixmap.height());
    gradient.setColorAt(0.0, QColor(128, 128, 128));
    gradient.setColorAt(0.49, QColor(64, 64, 64));
    gradient.setColorAt(0.51, QColor(128, 128, 128));
    gradient.setColorAt(1.0, QColor(16, 16, 16));
    QPen pen;
    pen.setBrush(gradient);

    QPainter painter(&pixmap);
    painter.setFont(face);
    painter.setPen(pen);
    painter.drawText(baseline, text);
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

void Digits::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange) {
        buildFace();
        update();
    }
    QWidget::changeEvent(event);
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
