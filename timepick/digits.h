#pragma once

#include <QPixmap>
#include <QTimeLine>
#include <QWidget>

// A card showing a two-digit number (0 to 99). A new number replaces the old
// one with an animated transition: the old number slides down, the upper half
// of the card flips over, or the whole face rotates about the centre line.
// The number is drawn in the widget's font, bold Helvetica unless set
// otherwise, made smaller where its digits are too wide for the card.
class Digits : public QWidget
{
    Q_OBJECT
public:
    enum Mode { ModeSlide = 0, ModeFlip = 1, ModeRotate = 2 };

    explicit Digits(QWidget *parent = nullptr);

    int value() const { return m_nValue; }
    Mode mode() const { return m_nMode; }
    // Takes effect with the next transition.
    void setMode(Mode mode) { m_nMode = mode; }
    bool inTransition() const { return m_Timeline.state() == QTimeLine::Running; }

    // Shows n (clamped to 0..99) with the current transition.
    void changeValue(int n);
    // Shows n (clamped to 0..99) at once.
    void setValue(int n);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    // Paints the transition at the given frame, 0 (old number) to 100 (new
    // number); paintEvent calls it with the time line's current frame.
    void paintTransition(QPainter *painter, int frame) const;

private:
    bool takeValue(int n);
    void buildFace();
    QPixmap makeNumberPixmap(int n) const;
    QRect cardRect() const;
    void paintStill(QPainter *painter) const;
    void paintSlideStep(QPainter *painter, int frame) const;
    void paintFlipStep(QPainter *painter, int frame) const;
    void paintRotateStep(QPainter *painter, int frame) const;

    int m_nValue = 0;
    Mode m_nMode = ModeSlide;
    QPixmap m_Face;
    QPixmap m_OldFace;
    QTimeLine m_Timeline;
};
