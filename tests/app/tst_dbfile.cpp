// One file, one truth: a database file deleted while the window runs is
// reported and never replaced by an empty one; a file replaced by another is
// reopened by every thread before the next job, so all pages read the same.
#include "app/zrreport.h"
#include "browse/recordcount.h"
#include "db/detectdatadb.h"
#include "jobs/jobrunner.h"
#include "jobs/jobthread.h"
#include "browse/productionpage.h"
#include "stats/statisticspage.h"
#include "tests/support/pageperiod.h"
#include "tests/support/fixturedb.h"
#include "tests/support/fixtureperiod.h"
#include "tests/support/integritycheck.h"
#include "tests/support/modalanswer.h"
#include "tests/support/waiting.h"

#include <QtTest>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>

#include <cstdio>

using namespace FixturePeriod;

namespace {

bool addRecords(FixtureDb &db, int count)
{
    return db.addRecords(count, [](int i) { return FixtureDb::Record(timeAt(i)); });
}

struct Window
{
    Window()
    {
        setPagePeriod<ProductionPage>(window, PeriodStart, PeriodEnd);
        setPagePeriod<StatisticsPage>(window, PeriodStart, PeriodEnd);
    }
    QLabel *label(const char *name) const { return window.findChild<QLabel *>(name); }
    void press(const char *button) const
    {
        window.findChild<QPushButton *>(button)->click();
        waitForWaitedJobs();
    }
    QString productionCell(int row, int column) const
    {
        const QAbstractItemModel *model =
            window.findChild<QTableView *>("tableView_checkShengchang")->model();
        return model && row < model->rowCount() ? model->index(row, column).data().toString()
                                                : QString();
    }
    // The statistics' last row: the total.
    QString statisticsTotal() const
    {
        const QAbstractItemModel *model =
            window.findChild<QWidget *>("scrollArea")->findChild<QTableView *>()->model();
        return model && model->rowCount() > 0 ? model->index(model->rowCount() - 1, 1).data().toString()
                                              : QString();
    }

    zrReport window;
};

// Puts the file of `from` in place of that of `to`: another file at the same path.
bool moveOver(const FixtureDb &from, const FixtureDb &to)
{
    return std::rename(QFile::encodeName(from.path()).constData(),
                       QFile::encodeName(to.path()).constData())
        == 0;
}

} // namespace

class tst_DbFile : public QObject
{
    Q_OBJECT
private slots:
    void deletedFileIsReported_data();
    void deletedFileIsReported();
    void replacedFileIsReadByEveryPage();
    void pageStepsFollowAReplacedFile();
    void threadConnectionCreatesNoFile();
};

void tst_DbFile::deletedFileIsReported_data()
{
    QTest::addColumn<QString>("button");
    QTest::newRow("production query") << "pushButton_Checkdata";
    QTest::newRow("next page") << "Next_checkShengchang";
    QTest::newRow("statistics") << "pushButton_Checkdata_Calculate";
    QTest::newRow("log query") << "pushButton_Wandring";
    QTest::newRow("production export") << "pushButton_SaveHistory";
}

void tst_DbFile::deletedFileIsReported()
{
    QFETCH(QString, button);
    FixtureDb db(QCoreApplication::applicationDirPath());
    QVERIFY(addRecords(db, 120));
    Window w;
    w.press("pushButton_Checkdata");
    QCOMPARE(w.label("label_Number")->text(), QStringLiteral("120"));

    QVERIFY(QFile::remove(db.path()));
    ModalAnswer answer;
    w.window.findChild<QPushButton *>(button)->click();
    QTRY_COMPARE(answer.seen().size(), 1);
    QCOMPARE(answer.seen().first().text, QStringLiteral("找不到数据库文件：%1").arg(db.path()));
    QCOMPARE(answer.seen().first().icon, QMessageBox::Warning);
    QVERIFY(!waitingDialogVisible());
    QVERIFY(!QFileInfo::exists(db.path()));
    QCOMPARE(w.label("label_Number")->text(), QStringLiteral("120"));
}

void tst_DbFile::replacedFileIsReadByEveryPage()
{
    FixtureDb db(QCoreApplication::applicationDirPath());
    QVERIFY(addRecords(db, 5));
    Window w;
    w.press("pushButton_Checkdata");
    w.press("pushButton_Checkdata_Calculate");
    QCOMPARE(w.label("label_Number")->text(), QStringLiteral("5"));
    QCOMPARE(w.statisticsTotal(), QStringLiteral("5"));

    // A copy restored over the file: another file at the same path.
    FixtureDb other;
    QVERIFY(addRecords(other, 3));
    QVERIFY(moveOver(other, db));
    w.press("pushButton_Checkdata");
    QCOMPARE(w.window.statusBar()->currentMessage(), QStringLiteral("数据库文件已更换，已重新打开"));
    QCOMPARE(w.label("label_Number")->text(), QStringLiteral("3"));
    w.press("pushButton_Checkdata_Calculate");
    QTRY_COMPARE(w.statisticsTotal(), QStringLiteral("3"));
    QCOMPARE(integrityCheck(db.path()), QStringLiteral("ok"));
}

// The page steps' thread keeps its connection between steps: once the file
// is replaced, the next step reads the new file, not the old one it had open.
void tst_DbFile::pageStepsFollowAReplacedFile()
{
    FixtureDb db(QCoreApplication::applicationDirPath());
    QVERIFY(addRecords(db, 120));
    Window w;
    w.press("pushButton_Checkdata");
    w.press("Next_checkShengchang");
    QTRY_COMPARE(w.productionCell(0, 0), timeAt(50));
    QCOMPARE(w.productionCell(0, 1), QStringLiteral("A"));

    FixtureDb other;
    QVERIFY(other.addRecords(120, [](int i) { return FixtureDb::Record(timeAt(i), QStringLiteral("B")); }));
    QVERIFY(moveOver(other, db));
    w.press("Prev_checkShengchang");
    QTRY_COMPARE(w.productionCell(0, 1), QStringLiteral("B"));
    QCOMPARE(w.productionCell(0, 0), timeAt(0));
    QCOMPARE(w.window.statusBar()->currentMessage(), QStringLiteral("数据库文件已更换，已重新打开"));
}

void tst_DbFile::threadConnectionCreatesNoFile()
{
    FixtureDb fixture;
    QVERIFY(addRecords(fixture, 2));
    DetectDataDB db(fixture.path(), QStringLiteral("QSQLITE"));
    QVERIFY(db.openDataBase());
    QVERIFY(QFile::remove(fixture.path()));

    JobRunner jobs(&db);
    JobThread counter(&db, &jobs, QStringLiteral("counter"));
    QStringList failed;
    counter.run(JobSpec{QStringLiteral("count"), QString(), false, 0},
                RecordCount(QStringLiteral("select count(*) from wftable"), QVariantMap()),
                [](int) {}, [&failed](const QString &reason) { failed << reason; });
    QTRY_VERIFY_WITH_TIMEOUT(!counter.isBusy(), 10000);
    QCOMPARE(failed.size(), 1);
    QCOMPARE(failed.first(), QStringLiteral("数据库文件不存在或无法打开"));
    QVERIFY(!QFileInfo::exists(fixture.path()));
}

QTEST_MAIN(tst_DbFile)
#include "tst_dbfile.moc"
