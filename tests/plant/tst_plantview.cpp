// The window's production page over the plant's PostgreSQL against a real
// server: for a line shipped there, the same count, pages and pictures as
// the window over that line's file; all lines together; a server that stops.
#include "app/zrreport.h"
#include "browse/productionpage.h"
#include "browse/productiontablemodel.h"
#include "jobs/jobrunner.h"
#include "tests/browse/productioncontrols.h"
#include "tests/support/fixturedb.h"
#include "tests/support/fixtureperiod.h"
#include "tests/support/inifile.h"
#include "tests/support/modalanswer.h"
#include "tests/support/pageperiod.h"
#include "tests/support/plantcluster.h"
#include "tests/support/shippedlines.h"
#include "tests/support/startupread.h"

#include <QComboBox>
#include <QtTest>

#include <memory>

using namespace FixturePeriod;

namespace {

// What the table shows of each record of a page, and the picture box's size.
struct Page
{
    QStringList rows;
    QSize picture;

    bool operator==(const Page &other) const
    {
        return rows == other.rows && picture == other.picture;
    }
};

char *toString(const Page &page)
{
    return QTest::toString(page.rows.join(QStringLiteral(" | ")) + QStringLiteral(" picture ")
                           + QString::number(page.picture.width()));
}

// The title and the count, then the first, next, last and previous page,
// and the picture of the second row of the last page shown.
struct Walk
{
    QString title;
    QString count;
    QList<Page> pages;
};

// Every fourth record is NG with a picture, which the plant keeps of NG
// records; the lines write some records in the same seconds.
bool fillLine(FixtureDb &line, int records, int secondsApart)
{
    return line.addRecords(records, [secondsApart](int index) {
        FixtureDb::Record record(timeAt(index * secondsApart),
                                 index % 4 == 1 ? QStringLiteral("NG")
                                                : QStringLiteral("M%1").arg(index % 3));
        record.correlate = 0.5 + index / 1000.0;
        if (index % 4 == 1)
            record.pic = FixtureDb::image(QSize(64, 48));
        return record;
    });
}

QByteArray settingsFor(const QString &database)
{
    return "[General]\ndatabase=" + database.toUtf8() + '\n';
}

} // namespace

class tst_PlantView : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void lineAsItsFile_data();
    void lineAsItsFile();
    void allLinesHoldTheSum();
    void stoppedServerSaysWhatToDo();

private:
    // The production page's walk through a result of the window over `database`.
    Walk walk(const QString &database, const QString &line, bool newestFirst,
              const QString &model) const;

    std::unique_ptr<PlantCluster> m_cluster;
    ShippedLines m_lines;
};

void tst_PlantView::initTestCase()
{
    m_cluster = std::make_unique<PlantCluster>();
    QVERIFY2(m_cluster->isValid(), "run through scripts/pgcluster.sh run");
    qRegisterMetaType<Job::Outcome>();
}

void tst_PlantView::init()
{
    QString problem;
    QVERIFY2(m_lines.ship(*m_cluster, [](FixtureDb &line) { return fillLine(line, 40, 60); },
                          [](FixtureDb &line) { return fillLine(line, 25, 120); }, problem),
             qPrintable(problem));
}

Walk tst_PlantView::walk(const QString &database, const QString &line, bool newestFirst,
                         const QString &model) const
{
    const IniFile ini(settingsFor(database));
    zrReport window;
    // The steps below wait for any job's end: the start-up's is over first.
    if (!startupRead(window))
        return {};
    ProductionControls page(window);
    setPagePeriod<ProductionPage>(window, PeriodStart, PeriodEnd);
    page.pageSize->setText(QStringLiteral("3"));
    page.newestFirst->setChecked(newestFirst);
    if (!model.isEmpty())
        page.model->setCurrentIndex(page.model->findData(model));
    if (!line.isEmpty()) {
        auto *lines = window.findChild<QComboBox *>(QStringLiteral("comboBox_Line"));
        if (!lines || !QTest::qWaitFor([&] { return lines->findData(line) > 0; }, 20000))
            return {};
        lines->setCurrentIndex(lines->findData(line));
    }
    Walk walked;
    if (!page.runQuery(20000))
        return walked;
    walked.title = page.title->text();
    walked.count = page.count->text();
    const auto shown = [&page] {
        Page shownPage;
        for (int row = 0; row < page.view->model()->rowCount(); ++row) {
            shownPage.rows << QStringList{page.cell(row, ProductionTableModel::Time),
                                          page.cell(row, ProductionTableModel::Model),
                                          page.cell(row, ProductionTableModel::Correlate),
                                          page.cell(row, ProductionTableModel::Uid)}
                                  .join(QLatin1Char(' '));
        }
        shownPage.picture = page.pictureSize();
        return shownPage;
    };
    walked.pages << shown();
    // Each step and the second row's picture are a job of their own.
    QSignalSpy ended(window.findChild<JobRunner *>(), &JobRunner::jobEnded);
    for (QPushButton *step : {page.next, page.last, page.previous}) {
        ended.clear();
        step->click();
        if (!ended.wait(20000))
            return walked;
        walked.pages << shown();
    }
    ended.clear();
    page.view->selectRow(1);
    if (ended.wait(20000))
        walked.pages.last().picture = page.pictureSize();
    return walked;
}

void tst_PlantView::lineAsItsFile_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("newestFirst");
    QTest::addColumn<QString>("model");

    QTest::newRow("line A") << QStringLiteral("A") << false << QString();
    QTest::newRow("line B, newest first") << QStringLiteral("B") << true << QString();
    QTest::newRow("line A, NG only") << QStringLiteral("A") << false << QStringLiteral("NG");
}

// The window over the plant, one line chosen, shows that line's records as
// the window over the line's own file shows them.
void tst_PlantView::lineAsItsFile()
{
    QFETCH(QString, line);
    QFETCH(bool, newestFirst);
    QFETCH(QString, model);
    ModalAnswer answer;
    const Walk plant = walk(m_lines.address(), line, newestFirst, model);
    const FixtureDb &file = line == QLatin1String("A") ? m_lines.a() : m_lines.b();
    const Walk lineFile = walk(file.path(), QString(), newestFirst, model);
    QVERIFY(answer.seen().isEmpty());
    QVERIFY(!lineFile.count.isEmpty() && lineFile.count != QLatin1String("0"));
    QCOMPARE(plant.count, lineFile.count);
    QCOMPARE(plant.title, QStringLiteral("产线:%1 ").arg(line) + lineFile.title);
    QCOMPARE(plant.pages.size(), 4);
    QCOMPARE(plant.pages, lineFile.pages);
}

// All lines: the sum of the lines' records, and the line box lists the lines.
void tst_PlantView::allLinesHoldTheSum()
{
    const IniFile ini(settingsFor(m_lines.address()));
    zrReport window;
    ProductionControls page(window);
    setPagePeriod<ProductionPage>(window, PeriodStart, PeriodEnd);
    auto *lines = window.findChild<QComboBox *>(QStringLiteral("comboBox_Line"));
    QVERIFY(lines);
    QTRY_COMPARE_WITH_TIMEOUT(lines->count(), 3, 20000);
    QCOMPARE(lines->itemText(0), QStringLiteral("全部产线"));
    QVERIFY(!lines->itemData(0).isValid());
    QCOMPARE(lines->itemText(1), QStringLiteral("A"));
    QCOMPARE(lines->itemText(2), QStringLiteral("B"));
    QVERIFY(page.runQuery(20000));
    QCOMPARE(page.count->text(), QStringLiteral("65"));
}

// A server stopped between two queries: the query says what to do, and the
// one after the server is back reads the plant again.
void tst_PlantView::stoppedServerSaysWhatToDo()
{
    const IniFile ini(settingsFor(m_lines.address()));
    zrReport window;
    ProductionControls page(window);
    setPagePeriod<ProductionPage>(window, PeriodStart, PeriodEnd);
    QVERIFY(page.runQuery(20000));
    QCOMPARE(page.count->text(), QStringLiteral("65"));

    QVERIFY(m_cluster->stopServer());
    ModalAnswer answer;
    page.query->click();
    QTRY_VERIFY_WITH_TIMEOUT(!answer.seen().isEmpty(), 20000);
    const QString told = answer.seen().first().text;
    QVERIFY2(told.contains(QStringLiteral("下一次查询会重新连接"))
                 || told.contains(QStringLiteral("无法连接工厂数据库服务器")),
             qPrintable(told));
    QTRY_VERIFY_WITH_TIMEOUT(!window.findChild<ProductionPage *>()->isQueryRunning(), 20000);

    QVERIFY(m_cluster->startServer());
    QVERIFY(page.runQuery(20000));
    QCOMPARE(page.count->text(), QStringLiteral("65"));
    QCOMPARE(answer.seen().size(), 1);
}

QTEST_MAIN(tst_PlantView)
#include "tst_plantview.moc"
