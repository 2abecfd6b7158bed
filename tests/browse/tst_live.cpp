// Following the line live through the real window: a station writing beside
// it, the records and events it writes appear without a click, the page the
// operator looks at stays unless it is the newest, and following ends when
// the operator changes what is shown or the database cannot be read.
#include "app/zrreport.h"
#include "browse/logpage.h"
#include "browse/productiontablemodel.h"
#include "db/timetext.h"
#include "tests/browse/boundpicker.h"
#include "tests/browse/productioncontrols.h"
#include "tests/support/fixturedb.h"
#include "tests/support/modalanswer.h"
#include "tests/support/stationwriter.h"
#include "tests/support/waiting.h"

#include <QtTest>
#include <QCheckBox>
#include <QListWidget>
#include <QStackedWidget>
#include <QStatusBar>

#include <algorithm>

namespace {

constexpr int FixtureRecords = 120;
constexpr int FixtureAlarms = 5;
// Long enough for a loaded machine; following needs about two seconds.
constexpr int LiveTimeoutMs = 15000;

// A time of today before the test started.
QString minutesAgo(int minutes, int second)
{
    return TimeText::of(QDateTime::currentDateTime().addSecs(-60 * minutes + second));
}

int countOf(const FixtureDb &db, const QString &statement)
{
    QSqlQuery query(db.database());
    return query.exec(statement) && query.next() ? query.value(0).toInt() : -1;
}

QString titleCount(int count)
{
    return QStringLiteral("共%1条").arg(count);
}

// The window with its live boxes and the log page's widgets.
struct LiveWindow
{
    LiveWindow()
        : production(window)
        , productionLive(window.findChild<QCheckBox *>("checkBox_Live_History"))
        , logLive(window.findChild<QCheckBox *>("checkBox_Live_Warning"))
        , logQuery(window.findChild<QPushButton *>("pushButton_Wandring"))
        , logTitle(window.findChild<QLabel *>("label_Tab3_Title"))
        , logEnd(window.findChild<QLabel *>("label_Time2_warning"))
        , logView(window.findChild<QTableView *>("tableView_TWarning"))
    {
    }

    bool turnTo(int page) const
    {
        for (int turned = 1; turned < page; ++turned) {
            production.next->click();
            if (!QTest::qWaitFor([&] { return production.indicator->text().startsWith(
                                           QStringLiteral("第%1页").arg(turned + 1)); }))
                return false;
        }
        return true;
    }

    // Ticks the production page's live box and waits for the newest
    // records first, which following shows.
    bool followProduction() const
    {
        productionLive->click();
        return QTest::qWaitFor([this] {
            const QStringList times = production.column(ProductionTableModel::Time);
            return production.newestFirst->isChecked() && !times.isEmpty()
                && std::is_sorted(times.rbegin(), times.rend())
                && times.first() > times.last();
        });
    }

    bool queryLogs() const
    {
        logTitle->clear();
        logQuery->click();
        return QTest::qWaitFor([this] {
            return logTitle->text().endsWith(QStringLiteral("条")) && !logMessage(0).isEmpty();
        });
    }

    QString logMessage(int row) const
    {
        const QAbstractItemModel *model = logView->model();
        return model ? model->index(row, 1).data().toString() : QString();
    }

    zrReport window;
    ProductionControls production;
    QCheckBox *productionLive;
    QCheckBox *logLive;
    QPushButton *logQuery;
    QLabel *logTitle;
    QLabel *logEnd;
    QTableView *logView;
};

} // namespace

class tst_Live : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void newestPageShowsTheStationsRecords();
    void earlierPageStaysWhereItIs();
    void logsShowNewEventsFirstAndTellAlarms();
    void alarmBadgeCountsUntilAcknowledged();
    void endsOnAFilterOrPageChange_data();
    void endsOnAFilterOrPageChange();
    void endsOnAPeriodChange_data();
    void endsOnAPeriodChange();
    void endsWhenTheDatabaseIsUnreadable_data();
    void endsWhenTheDatabaseIsUnreadable();

private:
    int records() const { return countOf(*m_db, "select count(*) from wftable"); }
    int alarms() const { return countOf(*m_db, "select count(*) from warningtable where class = '1'"); }

    std::unique_ptr<FixtureDb> m_db;
};

void tst_Live::init()
{
    const QTime now = QTime::currentTime();
    if (now < QTime(0, 11) || now > QTime(23, 58))
        QSKIP("today's period would not hold the records of the test");
    m_db = std::make_unique<FixtureDb>(QCoreApplication::applicationDirPath());
    QVERIFY(m_db->isValid());
    QVERIFY(m_db->addRecords(FixtureRecords, [](int i) {
        return FixtureDb::Record(minutesAgo(10, i));
    }));
    QVERIFY(m_db->transaction([this] {
        for (int i = 0; i < FixtureAlarms; ++i)
            m_db->addLog(1, QStringLiteral("alarm %1").arg(i), minutesAgo(10, i));
    }));
    m_db->addShift(QStringLiteral("早班"), QStringLiteral("08:00:00"), QStringLiteral("20:00:00"));
}

void tst_Live::cleanup()
{
    m_db.reset();
}

// Following shows the newest records first, from whichever page: the
// station's records come in at the top of the first page, which stays full
// (never a new page of a few rows); once the station stops, count, title
// and indicator hold every record.
void tst_Live::newestPageShowsTheStationsRecords()
{
    LiveWindow w;
    QVERIFY(w.production.runQuery());
    QVERIFY(w.turnTo(3));
    QTRY_COMPARE(w.production.view->model()->rowCount(), 20);
    QVERIFY(w.followProduction());
    QVERIFY(w.productionLive->isChecked());
    QCOMPARE(w.production.indicator->text(), QStringLiteral("第1页 共3页"));

    StationWriter station(m_db->path(), StationWriter::Flush::Never, StationWriter::Stamp::Now);
    station.start();
    QTRY_VERIFY_WITH_TIMEOUT(
        w.production.column(ProductionTableModel::Model).contains(QStringLiteral("W")),
        LiveTimeoutMs);
    station.finish();

    const int total = records();
    QTRY_COMPARE_WITH_TIMEOUT(w.production.count->text(), QString::number(total), LiveTimeoutMs);
    const int pages = (total + 49) / 50;
    QVERIFY(w.production.title->text().endsWith(titleCount(total)));
    QCOMPARE(w.production.indicator->text(), QStringLiteral("第1页 共%1页").arg(pages));
    QTRY_COMPARE(w.production.column(ProductionTableModel::Model).first(), QStringLiteral("W"));
    QCOMPARE(w.production.view->model()->rowCount(), 50);
    QCOMPARE(w.production.view->model()->headerData(0, Qt::Vertical).toInt(), 1);
    QVERIFY(w.productionLive->isChecked());
}

// Oldest first, chosen while following, the first page is not the newest:
// its rows stay, the count grows.
void tst_Live::earlierPageStaysWhereItIs()
{
    LiveWindow w;
    QVERIFY(w.production.runQuery());
    const QStringList shown = w.production.column(ProductionTableModel::Time);
    QVERIFY(w.followProduction());
    w.production.newestFirst->click();
    QTRY_COMPARE(w.production.column(ProductionTableModel::Time), shown);
    QVERIFY(w.productionLive->isChecked());

    StationWriter station(m_db->path(), StationWriter::Flush::Never, StationWriter::Stamp::Now);
    station.start();
    QTRY_VERIFY_WITH_TIMEOUT(w.production.count->text().toInt() > FixtureRecords, LiveTimeoutMs);
    station.finish();

    const int total = records();
    QTRY_COMPARE_WITH_TIMEOUT(w.production.count->text(), QString::number(total), LiveTimeoutMs);
    QVERIFY(w.production.title->text().endsWith(titleCount(total)));
    QCOMPARE(w.production.indicator->text(), QStringLiteral("第1页 共%1页").arg((total + 49) / 50));
    QCOMPARE(w.production.column(ProductionTableModel::Time), shown);
}

// The log end follows the clock: the station's alarms, written after the
// query, come in on the first page, and the status bar tells them.
void tst_Live::logsShowNewEventsFirstAndTellAlarms()
{
    LiveWindow w;
    QVERIFY(w.queryLogs());
    QCOMPARE(w.logMessage(0), QStringLiteral("alarm %1").arg(FixtureAlarms - 1));
    const QString queriedEnd = w.logEnd->text();
    w.logLive->click();

    StationWriter station(m_db->path(), StationWriter::Flush::Never, StationWriter::Stamp::Now);
    station.start();
    QTRY_COMPARE_WITH_TIMEOUT(w.logMessage(0), QStringLiteral("station"), LiveTimeoutMs);
    QTRY_VERIFY_WITH_TIMEOUT(
        w.window.statusBar()->currentMessage().startsWith(QStringLiteral("新报警：station")),
        LiveTimeoutMs);
    station.finish();

    QTRY_VERIFY_WITH_TIMEOUT(w.logTitle->text().endsWith(titleCount(alarms())), LiveTimeoutMs);
    QVERIFY(w.logEnd->text() > queriedEnd);
    QVERIFY(w.logLive->isChecked());
}

// Every alarm written while the log page follows counts on the status bar's
// badge, whichever page is shown, and no other log record does; clicking
// the badge opens the log page on those alarms and clears the count.
void tst_Live::alarmBadgeCountsUntilAcknowledged()
{
    LiveWindow w;
    QVERIFY(w.queryLogs());
    w.logLive->click();
    auto *badge = w.window.findChild<QPushButton *>("alarmBadge");
    QVERIFY(badge);
    QVERIFY(badge->isHidden());
    w.window.findChild<QListWidget *>("check_listWidget")->setCurrentRow(0);
    const auto addLog = [this](int logClass, const QString &message) {
        m_db->addLog(logClass, message, TimeText::of(QDateTime::currentDateTime()));
    };
    // Alarms written before following's first look are not new to it.
    QVERIFY(QTest::qWaitFor([&] {
        addLog(1, QStringLiteral("early"));
        return QTest::qWaitFor([badge] { return !badge->isHidden(); }, 300);
    }, LiveTimeoutMs));
    const auto counted = [badge] {
        return badge->text().section(QStringLiteral("："), 1).toInt();
    };
    const int before = counted();
    QVERIFY(before > 0);
    for (int i = 0; i < 3; ++i) {
        addLog(1, QStringLiteral("alarm now %1").arg(i));
        addLog(4, QStringLiteral("running now %1").arg(i));
    }
    // The last early alarm may have been written just after the look that
    // showed the badge; the next look then counts it with the three.
    QTRY_VERIFY_WITH_TIMEOUT(counted() >= before + 3, LiveTimeoutMs);
    QVERIFY2(counted() <= before + 4, qPrintable(badge->text()));
    QVERIFY(badge->text().startsWith(QStringLiteral("未确认报警：")));

    w.logTitle->clear();
    badge->click();
    QVERIFY(badge->isHidden());
    const auto *pages = w.window.findChild<QStackedWidget *>("stackedWidget");
    QCOMPARE(pages->currentWidget(), w.window.findChild<LogPage *>());
    QTRY_VERIFY_WITH_TIMEOUT(w.logTitle->text().endsWith(QStringLiteral("条")), LiveTimeoutMs);
    const int shown = w.logTitle->text().section(QStringLiteral("共"), -1).chopped(1).toInt();
    QVERIFY2(shown >= before + 3 && shown <= alarms() - FixtureAlarms, qPrintable(w.logTitle->text()));
    QCOMPARE(w.logMessage(0), QStringLiteral("alarm now 2"));
    QVERIFY(w.logLive->isChecked());
}

void tst_Live::endsOnAFilterOrPageChange_data()
{
    QTest::addColumn<QString>("widget");
    QTest::addColumn<bool>("onProductionPage");

    QTest::newRow("model") << "comboBox_Model" << true;
    QTest::newRow("shift") << "comboBox_Banci" << true;
    QTest::newRow("next page") << "Next_checkShengchang" << true;
    QTest::newRow("last page") << "Last_checkShengchang" << true;
    QTest::newRow("time") << "GoTo_checkShengchang" << true;
    QTest::newRow("log kind") << "comboBox_Wandring_Log" << false;
    QTest::newRow("next log page") << "Next_checklog" << false;
    QTest::newRow("previous log page") << "Prev_checklog" << false;
}

// The operator's change ends following on its own page only.
void tst_Live::endsOnAFilterOrPageChange()
{
    QFETCH(QString, widget);
    QFETCH(bool, onProductionPage);
    LiveWindow w;
    QVERIFY(w.production.runQuery());
    QVERIFY(w.turnTo(2));
    QVERIFY(w.queryLogs());
    QVERIFY(w.followProduction());
    w.logLive->click();

    if (auto *box = w.window.findChild<QComboBox *>(widget))
        box->setCurrentIndex(1);
    else
        w.window.findChild<QPushButton *>(widget)->click();
    QCOMPARE(w.productionLive->isChecked(), !onProductionPage);
    QCOMPARE(w.logLive->isChecked(), onProductionPage);
}

void tst_Live::endsOnAPeriodChange_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QTime>("bound");   // invalid: the bound confirmed as it is
    QTest::addColumn<bool>("productionLive");
    QTest::addColumn<bool>("logLive");

    QTest::newRow("production start") << "pushButton_Set1_History" << QTime(0, 5) << false << true;
    QTest::newRow("production end") << "pushButton_Set2_History" << QTime(23, 30) << false << true;
    QTest::newRow("log start") << "pushButton_Set1_Warning" << QTime(0, 5) << true << false;
    QTest::newRow("log end") << "pushButton_Set2_Warning" << QTime(23, 30) << true << false;
    QTest::newRow("production end unchanged") << "pushButton_Set2_History" << QTime() << true << true;
}

void tst_Live::endsOnAPeriodChange()
{
    QFETCH(QString, button);
    QFETCH(QTime, bound);
    QFETCH(bool, productionLive);
    QFETCH(bool, logLive);
    LiveWindow w;
    w.productionLive->click();
    w.logLive->click();

    auto *setButton = w.window.findChild<QPushButton *>(button);
    if (bound.isValid()) {
        ModalAnswer answer;
        pickBound(answer, setButton, QDateTime(QDate::currentDate(), bound));
        QCOMPARE(answer.pending(), 0);
    } else {
        confirmBound(setButton);
    }
    QCOMPARE(w.productionLive->isChecked(), productionLive);
    QCOMPARE(w.logLive->isChecked(), logLive);
}

void tst_Live::endsWhenTheDatabaseIsUnreadable_data()
{
    QTest::addColumn<bool>("deleted");
    QTest::newRow("file deleted") << true;
    QTest::newRow("tables gone") << false;
}

// Following ends with the warning that the database could not be read; the
// result shown stays.
void tst_Live::endsWhenTheDatabaseIsUnreadable()
{
    QFETCH(bool, deleted);
    LiveWindow w;
    QVERIFY(w.production.runQuery());
    QVERIFY(w.followProduction());
    const QStringList shown = w.production.column(ProductionTableModel::Time);

    ModalAnswer answer;
    if (deleted) {
        QVERIFY(QFile::remove(m_db->path()));
    } else {
        QSqlQuery query(m_db->database());
        QVERIFY(query.exec("alter table wftable rename to wftable_gone"));
    }
    QTRY_COMPARE_WITH_TIMEOUT(answer.seen().size(), 1, LiveTimeoutMs);
    QVERIFY2(answer.seen().first().text.startsWith(QStringLiteral("无法读取数据库：")),
             qPrintable(answer.seen().first().text));
    QVERIFY(!w.productionLive->isChecked());
    QCOMPARE(w.production.count->text(), QString::number(FixtureRecords));
    QCOMPARE(w.production.column(ProductionTableModel::Time), shown);
}

QTEST_MAIN(tst_Live)
#include "tst_live.moc"
