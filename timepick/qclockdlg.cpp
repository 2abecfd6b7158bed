#include "timepick/qclockdlg.h"

#include <QAction>
#include <QKeyEvent>

QClockDlg::QClockDlg(QWidget *parent)
    : QWidget(parent)
    , m_pHourDigits(new Digits(this))
    , m_pMinuteDigits(new Digits(this))
{
    QPalette grey = palette();
    grey.setBrush(QPalette::Window, QBrush(Qt::gray));
    setPalette(grey);
    // A child widget paints its Window colour only when asked to.
    setAutoFillBackground(true);

    const QList<QPair<QString, void (QClockDlg::*)()>> choices{
        {tr("滑动(&S)"), &QClockDlg::chooseSlide},
        {tr("翻页(&F)"), &QClockDlg::chooseFlip},
        {tr("旋转(&R)"), &QClockDlg::chooseRotate}};
    for (const auto &choice : choices) {
        auto *action = new QAction(choice.first, this);
        connect(action, &QAction::triggered, this, choice.second);
        addAction(action);
    }
    setContextMenuPolicy(Qt::ActionsContextMenu);
    // A click anywhere on the clock, cards included, lets the arrow keys
    // reach it.
    setFocusPolicy(Qt::ClickFocus);
}

void QClockDlg::setClock(int hour, int minute)
{
    m_pHourDigits->setValue(hour);
    m_pMinuteDigits->setValue(minute);
}

void QClockDlg::changeClock(int hour, int minute)
{
    m_nHour = hour;
    m_nMinute = minute;
    m_pHourDigits->changeValue(m_nHour);
    m_pMinuteDigits->changeValue(m_nMinute);
}

void QClockDlg::chooseSlide()
{
    chooseMode(Digits::ModeSlide);
}

void QClockDlg::chooseFlip()
{
    chooseMode(Digits::ModeFlip);
}

void QClockDlg::chooseRotate()
{
    chooseMode(Digits::ModeRotate);
}

// Sets both cards' transition and moves them to the stored time, which
// animates only the cards that show something else.
void QClockDlg::chooseMode(Digits::Mode mode)
{
    m_pHourDigits->setMode(mode);
    m_pMinuteDigits->setMode(mode);
    changeClock(m_nHour, m_nMinute);
}

void QClockDlg::keyPressEvent(QKeyEvent *event)
{
    const int mode = m_pHourDigits->mode();
    switch (event->key()) {
    case Qt::Key_Right:
        chooseMode(Digits::Mode((mode + 1) % 3));
        break;
    case Qt::Key_Left:
        chooseMode(Digits::Mode((mode + 2) % 3));
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void QClockDlg::resizeEvent(QResizeEvent *)
{
    const int cardWidth = width() / 2;
    const int cardHeight = int(cardWidth * 1.2);
    const int top = (height() - cardHeight) / 3;
    m_pHourDigits->setGeometry(0, top, cardWidth, cardHeight);
    m_pMinuteDigits->setGeometry(width() / 2, top, cardWidth, cardHeight);
}
