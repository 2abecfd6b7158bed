#pragma once

#include <QDate>
#include <QDir>
#include <QMetaObject>
#include <QString>
#include <QVector>

class QWidget;
class zrReport;

// Takes the README's screenshots of the real window: each shot drives the
// window through its buttons and dialogs as an operator would and saves
// <shot>_<suffix>.png into the output folder.
//
// A further shot is one more member function here and one more entry in
// shots().
class ScreenshotTour
{
public:
    // `firstDay` is the first day of the periods the pages query.
    ScreenshotTour(zrReport &window, const QDir &output, const QString &suffix, const QDate &firstDay);
    ~ScreenshotTour();

    ScreenshotTour(const ScreenshotTour &) = delete;
    ScreenshotTour &operator=(const ScreenshotTour &) = delete;

    // Runs every shot in turn; false, after saying which, when one fails.
    bool run();

private:
    using Shot = bool (ScreenshotTour::*)();
    struct NamedShot
    {
        const char *name;
        Shot shot;
    };
    static QVector<NamedShot> shots();

    // The production page on the period's result, and its start bound's
    // date-time dialog on the way.
    bool production();
    // The production page's save dialog.
    bool saveDialog();
    // The first record's picture in the image view.
    bool imageView();
    // The statistics of the period, with their charts.
    bool statistics();
    // The statistics shown as the shift report's PDF, report_<suffix>.pdf.
    bool report();
    // The newest alarms.
    bool logs();
    // The quality of the period's first model's diameter.
    bool quality();

    void showPage(int row);
    // Picks the period's first day in the dialog `setButton` opens; saves the
    // dialog as `shot` unless that is empty.
    bool pickFirstDay(const QString &setButton, const QString &shot);
    // Clicks `button` and waits until the job it starts has ended.
    bool runQuery(const QString &button);
    // Waits until the quality page has drawn every chart of its result.
    bool waitForCharts() const;
    // Clicks the window's button named `button`; false when there is none.
    bool click(const QString &button) const;
    // Waits until the table named `table` shows rows: a page's rows may
    // arrive after the job the operator waited for.
    bool waitForRows(const QString &table) const;
    bool save(QWidget *widget, const QString &shot) const;

    zrReport &m_window;
    QDir m_output;
    QString m_suffix;
    QDate m_firstDay;
    // Counts the jobs the operator waited for that have ended.
    int m_finished = 0;
    QMetaObject::Connection m_finishedCounter;
};
