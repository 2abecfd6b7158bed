/*
 * Drives the real window through its pages one after another and grabs each result as a PNG, or as
 * a PDF for the report. The shots share the window's state: the save dialog and the image view
 * work on the rows that the production shot queried, and the report on what the statistics shot
 * counted, so their order matters. Modal dialogs block the click that opens them, so their
 * handlers are set up before the click and run inside it. Queries end later, which is noticed by a
 * counter that goes up with the window's finish signal. A failing step returns false up to run(),
 * which stops there.
 */
#include "tests/screenshots/screenshottour.h"

#include "app/zrreport.h"
#include "browse/imagepane.h"
#include "browse/recordimageview.h"
#include "jobs/job.h"
#include "quality/qualitycharts.h"
#include "quality/qualitypage.h"
#include "stats/statisticspage.h"
#include "tests/support/modalanswer.h"
#include "tests/support/waiting.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace {

// Long enough for a query of a few hundred thousand records on a slow disk.
constexpr int QueryTimeoutMs = 120000;

// Row numbers in the window's page list, which showPage() selects by position; they have to follow
// the order of that list.
constexpr int ProductionRow = 0;
constexpr int StatisticsRow = 1;
constexpr int LogRow = 2;
constexpr int QualityRow = 3;

} // namespace

ScreenshotTour::ScreenshotTour(zrReport &window, const QDir &output, const QString &suffix,
                               const QDate &firstDay)
    : m_window(window)
    , m_output(output)
    , m_suffix(suffix)
    , m_firstDay(firstDay)
{
    // The connection has no receiver object that would end it, so its handle is kept for the
    // destructor.
    m_finishedCounter = QObject::connect(&m_window, &zrReport::sgFinish, [this] { ++m_finished; });
}

// The window is only referenced and can outlive the tour; a later finish signal would otherwise
// write to a counter that is gone.
ScreenshotTour::~ScreenshotTour()
{
    QObject::disconnect(m_finishedCounter);
}

// production has to come before the save dialog and the image view, and statistics before the
// report: the later ones don't query again.
QVector<ScreenshotTour::NamedShot> ScreenshotTour::shots()
{
    return {{"production", &ScreenshotTour::production},
            {"save dialog", &ScreenshotTour::saveDialog},
            {"image view", &ScreenshotTour::imageView},
            {"statistics", &ScreenshotTour::statistics},
            {"report", &ScreenshotTour::report},
            {"logs", &ScreenshotTour::logs},
            {"quality", &ScreenshotTour::quality}};
}

bool ScreenshotTour::run()
{
    for (const NamedShot &named : shots()) {
        if (!(this->*named.shot)()) {
            qCritical("could not take the %s shot", named.name);
            return false;
        }
    }
    return true;
}

bool ScreenshotTour::production()
{
    showPage(ProductionRow);
    // The steps are chained with &&, so a failed one keeps the rest from running and no picture is
    // saved of a half-finished page.
    return pickFirstDay(QStringLiteral("pushButton_Set1_History"), QStringLiteral("timedlg"))
           && runQuery(QStringLiteral("pushButton_Checkdata"))
           && waitForRows(QStringLiteral("tableView_checkShengchang"))
           && save(&m_window, QStringLiteral("production"));
}

bool ScreenshotTour::saveDialog()
{
    showPage(ProductionRow);
    bool saved = false;
    ModalAnswer answer;
    answer.answer([this, &saved](QWidget *dialog) {
        // The dialog is closed whether or not the picture was saved; left open, it would keep the
        // click from returning.
        saved = QTest::qWaitForWindowExposed(dialog) && save(dialog, QStringLiteral("savedlg"));
        dialog->close();
    });
    // The dialog runs inside the click and is answered there.
    return click(QStringLiteral("pushButton_SaveHistory")) && answer.pending() == 0 && saved;
}

bool ScreenshotTour::imageView()
{
    showPage(ProductionRow);
    auto *table = m_window.findChild<QTableView *>(QStringLiteral("tableView_checkShengchang"));
    // visualRect() is in the viewport's coordinates, so the mouse events go to the viewport and
    // not to the table. Row 0 exists because the production shot waited for rows.
    const QPoint firstRow = table->visualRect(table->model()->index(0, 0)).center();
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, firstRow);
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, firstRow);
    auto *view = m_window.findChild<RecordImageView *>();
    // The view can be on screen before its picture is loaded, so being exposed isn't enough.
    const bool shown = view && QTest::qWaitForWindowExposed(view)
        && QTest::qWaitFor([view] { return view->findChild<ImagePane *>()->hasImage(); },
                           QueryTimeoutMs);
    // The status line's new text is laid out before the shot.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    // Grabbed before the view is closed, and closed on failure too if it was opened.
    const bool saved = shown && save(view, QStringLiteral("imageview"));
    if (view)
        view->close();
    return saved;
}

bool ScreenshotTour::statistics()
{
    showPage(StatisticsRow);
    return pickFirstDay(QStringLiteral("pushButton_Set1_Count"), QString())
           && runQuery(QStringLiteral("pushButton_Checkdata_Calculate"))
           && save(&m_window, QStringLiteral("statistics"));
}

bool ScreenshotTour::report()
{
    auto *page = m_window.findChild<StatisticsPage *>();
    if (!page)
        return false;
    // The report is written in the background and its end announced in a box.
    ModalAnswer answer;
    Job *job = page->writeReport(m_output.filePath(QStringLiteral("report_%1.pdf").arg(m_suffix)));
    bool ended = false;
    bool written = false;
    // Serves as the connection's context. Declared after the two flags, it is destroyed before
    // them, so after a timeout the connection is cut while they still exist.
    const QObject waiting;
    QObject::connect(job, &Job::ended, &waiting, [&ended, &written](Job::Outcome outcome) {
        ended = true;
        written = outcome == Job::Outcome::Done;
    });
    // Ending isn't enough: an outcome other than Done leaves `written` false and fails the shot.
    return QTest::qWaitFor([&ended] { return ended; }, QueryTimeoutMs) && written;
}

bool ScreenshotTour::logs()
{
    showPage(LogRow);
    return runQuery(QStringLiteral("pushButton_Wandring"))
           && waitForRows(QStringLiteral("tableView_TWarning")) && save(&m_window, QStringLiteral("logs"));
}

// The first model of the list that the period holds records of, the
// rejected wheels ("NG", of every model) aside.
bool ScreenshotTour::quality()
{
    showPage(QualityRow);
    auto *model = m_window.findChild<QComboBox *>(QStringLiteral("qualityModel"));
    const auto *page = m_window.findChild<QualityPage *>();
    if (!model || !page || !pickFirstDay(QStringLiteral("qualitySetStart"), QString()))
        return false;
    // Each model is queried in turn until one has records, so the time taken grows with the number
    // of empty models before it. If none has records, the shot fails.
    for (int index = 0; index < model->count(); ++index) {
        if (model->itemText(index) == QLatin1String("NG"))
            continue;
        model->setCurrentIndex(index);
        if (!runQuery(QStringLiteral("qualityQuery")))
            return false;
        // The analysis can be null even after the query has ended, so it is tested before its
        // result is read.
        if (page->analysisShown() && page->analysisShown()->result().records > 0)
            return waitForCharts() && save(&m_window, QStringLiteral("quality"));
    }
    return false;
}

// The quality page draws its charts one a turn of the event loop after the
// result has come.
bool ScreenshotTour::waitForCharts() const
{
    const auto *charts = m_window.findChild<QualityCharts *>();
    return charts && QTest::qWaitFor([charts] { return !charts->isDrawing(); }, QueryTimeoutMs);
}

void ScreenshotTour::showPage(int row)
{
    m_window.findChild<QListWidget *>(QStringLiteral("check_listWidget"))->setCurrentRow(row);
    // Carries out the pending layout now, so that clicks and grabs find the new page in its final
    // geometry.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

bool ScreenshotTour::pickFirstDay(const QString &setButton, const QString &shot)
{
    bool picked = false;
    ModalAnswer answer;
    // Capturing locals by reference works because the handler runs within click() below, before
    // this function returns.
    answer.answer([this, &shot, &picked](QWidget *dialog) {
        auto *calendar = dialog->findChild<QCalendarWidget *>(QStringLiteral("calendarWidget_timedlg"));
        calendar->setSelectedDate(m_firstDay);
        // Setting the date in code doesn't emit clicked(), so the signal is sent by hand as if the
        // day had been clicked.
        emit calendar->clicked(m_firstDay);
        // Hour 0 and minute 0 make the period start at midnight.
        dialog->findChild<QComboBox *>(QStringLiteral("hour_comboBox"))->setCurrentText(QStringLiteral("0"));
        dialog->findChild<QComboBox *>(QStringLiteral("minute_comboBox"))->setCurrentText(QStringLiteral("0"));
        picked = QTest::qWaitForWindowExposed(dialog) && (shot.isEmpty() || save(dialog, shot));
        // Clicked even when the picture failed, as the dialog has to end for the outer click to
        // return.
        dialog->findChild<QPushButton *>(QStringLiteral("pushButton_timedlg"))->click();
    });
    return click(setButton) && answer.pending() == 0 && picked;
}

bool ScreenshotTour::runQuery(const QString &button)
{
    // Read before the click, so a job that ends during the click counts as well: from 4, the wait
    // is over once the counter reaches 5.
    const int finished = m_finished;
    return click(button)
           && QTest::qWaitFor([this, finished] { return m_finished > finished; }, QueryTimeoutMs)
           && waitForWaitedJobs(QueryTimeoutMs);
}

bool ScreenshotTour::click(const QString &button) const
{
    auto *found = m_window.findChild<QPushButton *>(button);
    if (!found) {
        qCritical("the window has no button %s", qPrintable(button));
        return false;
    }
    found->click();
    return true;
}

bool ScreenshotTour::waitForRows(const QString &table) const
{
    const auto *view = m_window.findChild<QTableView *>(table);
    // The view may have no model at first, so that is tested on each round of the wait.
    return view
           && QTest::qWaitFor([view] { return view->model() && view->model()->rowCount() > 0; },
                              QueryTimeoutMs);
}

bool ScreenshotTour::save(QWidget *widget, const QString &shot) const
{
    const QString file = m_output.filePath(QStringLiteral("%1_%2.png").arg(shot, m_suffix));
    // The widget draws itself into the picture, so windows lying over it don't show. The file's
    // extension selects the format.
    if (!widget->grab().save(file)) {
        qCritical("could not write %s", qPrintable(file));
        return false;
    }
    qInfo("wrote %s", qPrintable(file));
    return true;
}
