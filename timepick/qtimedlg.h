#pragma once

#include "ui_qtimedlg.h"

#include <QDate>
#include <QDateTime>
#include <QDialog>
#include <QTime>

class QClockDlg;

// Picks a date in a calendar and an hour and a minute in two boxes; the
// choice shows on a two-card clock and in a text line. Seconds are zero once
// a box has been changed.
class QTimeDlg : public QDialog
{
    Q_OBJECT
public:
    explicit QTimeDlg(QWidget *parent = nullptr);

    // Loads a bound before the dialog is shown; the clock shows it at once.
    void SetDateTime(const QDateTime &dt);
    // Writes the picked date and time into dt.
    void GetDateTime(QDateTime &dt) const;

private slots:
    void SlotOk();
    void SlotCalWidget(QDate date);
    void onCurrentStrChange(QString str);
    void oncurrentPageChanged(int nyear, int nMonth);

private:
    void setTime(const QTime &time);
    void updateText();

    Ui::QTimeDlg ui;
    QDate m_Date;
    QTime m_Time;
    QClockDlg *m_pClock = nullptr;
};
