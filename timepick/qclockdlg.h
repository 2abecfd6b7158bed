#pragma once

#include "timepick/digits.h"

#include <QWidget>

// A small clock of two cards, the hour on the left and the minute on the
// right. The context menu and, once the clock has been clicked, the arrow
// keys choose how the cards animate.
class QClockDlg : public QWidget
{
    Q_OBJECT
public:
    explicit QClockDlg(QWidget *parent = nullptr);

    Digits *hourDigits() const { return m_pHourDigits; }
    Digits *minuteDigits() const { return m_pMinuteDigits; }

    // Shows both numbers at once; the time stored for the transitions stays.
    void setClock(int hour, int minute);
    // Stores the time and moves both cards to it with the current transition.
    void changeClock(int hour, int minute);

public slots:
    void chooseSlide();
    void chooseFlip();
    void chooseRotate();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void chooseMode(Digits::Mode mode);

    Digits *m_pHourDigits = nullptr;
    Digits *m_pMinuteDigits = nullptr;
    int m_nHour = 0;
    int m_nMinute = 0;
};
