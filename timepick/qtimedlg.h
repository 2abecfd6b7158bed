#pragma once

#include <QDate>
#include <QDateTime>
#include <QDialog>
#include <QTime>

#include <memory>

class QClockDlg;

namespace Ui {
class QTimeDlg;
}

// Picks a date in a calendar and an hour and a minute in two boxes; the
// choice shows on a two-card clock and in a text line. A bound whose date,
// hour or minute is changed gets the seconds of its kind; one left as it was
// keeps its own. Enter in the calendar is OK.
class QTimeDlg : public QDialog
{
    Q_OBJECT
public:
    // Which end of a period the dialog edits. A changed start bound begins at
    // second 0 of its minute, a changed end bound covers its whole minute up
    // to second 59.
    enum class BoundKind { Start, End };

    explicit QTimeDlg(QWidget *parent = nullptr);
    ~QTimeDlg() override;

    // Set before the dialog is shown; a start bound unless told otherwise.
    void setBoundKind(BoundKind kind);

    // Loads a bound before the dialog is shown; the clock shows it at once.
    void SetDateTime(const QDateTime &dt);
    // Writes the picked bound into dt: the loaded one, unchanged, while the
    // picked date, hour and minute are still its own.
    void GetDateTime(QDateTime &dt) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    void SlotOk();
    void SlotCalWidget(QDate date);
    void onCurrentStrChange(QString str);
    void oncurrentPageChanged(int nyear, int nMonth);
    void onCalendarActivated();

private:
    void setTime(const QTime &time);
    void updateText();
    bool isLoadedBoundPicked() const;

    std::unique_ptr<Ui::QTimeDlg> ui;
    BoundKind m_Kind = BoundKind::Start;
    QDateTime m_Loaded;
    QDate m_Date;
    // The picked hour and minute.
    QTime m_Time;
    QClockDlg *m_pClock = nullptr;
    // Whether the key the calendar's grid took last was Enter.
    bool m_bEnterInCalendar = false;
};
