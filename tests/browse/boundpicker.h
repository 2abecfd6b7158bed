#pragma once

#include "tests/support/modalanswer.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QDateTime>
#include <QPushButton>

// Picks `bound` in the date-time dialog that `setButton` opens, as an
// operator would: a day in the calendar, the hour and the minute, then OK.
// Where that changes the bound, its seconds become 0 for a start bound and 59
// for an end bound (the Set2 buttons).
inline void pickBound(ModalAnswer &answer, QPushButton *setButton, const QDateTime &bound)
{
    answer.answer([bound](QWidget *dialog) {
        auto *calendar = dialog->findChild<QCalendarWidget *>("calendarWidget_timedlg");
        calendar->setSelectedDate(bound.date());
        emit calendar->clicked(bound.date());
        dialog->findChild<QComboBox *>("hour_comboBox")
            ->setCurrentText(QString::number(bound.time().hour()));
        dialog->findChild<QComboBox *>("minute_comboBox")
            ->setCurrentText(QString::number(bound.time().minute()));
        dialog->findChild<QPushButton *>("pushButton_timedlg")->click();
    });
    setButton->click();
}

// Presses `setButton` and then OK in its dialog without changing a box: the
// operator has set the bound as it is. The log page's end bound then stays
// where a test puts it instead of following the clock.
inline void confirmBound(QPushButton *setButton)
{
    ModalAnswer answer;
    answer.answer([](QWidget *dialog) {
        dialog->findChild<QPushButton *>("pushButton_timedlg")->click();
    });
    setButton->click();
}
