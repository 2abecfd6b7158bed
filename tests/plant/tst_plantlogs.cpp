// The window's log page over the plant's PostgreSQL against a real server:
// for a line shipped there, the same count and pages of one kind or all
// kinds, with or without a search, as the window over that line's file;
// all lines together.
#include "app/zrreport.h"
#include "browse/logpage.h"
#include "jobs/jobrunner.h"
#include "tests/browse/boundpicker.h"
#include "tests/support/fixturedb.h"
#include "tests/support/fixtureperiod.h"
#include "tests/support/inifile.h"
#include "tests/support/modalanswer.h"
#include "tests/support/pageperiod.h"
#include "tests/support/plantcluster.h"
#include "tests/support/shippedlines.h"
#include "tests/support/startupread.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

#include <memory>

using namespace FixturePeriod;

namespace {

// The title, then the first, next, last, previous and first page as the
// table shows them, a row a text; and what the window told meanwhile.
struct Walk
{
    QString title;
    QList<QStringList> pages;
    QStringList told;
};

// The message of line `name`'s record `index`: every fifth holds "50%",
// which a LIKE pattern would read as a wildcard.
QString messageOf(const QString &name, int index)
{
    return index % 5 == 0 ? QStringLiteral("%1 压力 50% 超限 %2").arg(name).arg(index)
                          : QStringLiteral("%1 门开 %2").arg(name).arg(index);
}

// Alarms, running states and usage records in turn, two of them in each
// minute, so that pages part records of one time.
QString timeOf(int index)
{
    return timeAt(index / 2 * 60);
}

bool fillLogs(FixtureDb &line, const QString &name, int records)
{
    return line.transaction([&] {
        const int classes[] = {1, 4, 5};
        for (int index = 0; index < records; ++index)
            line.addLog(classes[index % 3], messageOf(name, index), timeOf(index));
    });
}

QByteArray settingsFor(const QString &database)
{
    return "[General]\ndatabase=" + database.toUtf8() + '\n';
}

// The log page's widgets.
struct LogControls
{
    explicit LogControls(zrReport &window)
        : query(window.findChild<QPushButton *>("pushButton_Wandring"))
        , next(window.findChild<QPushButton *>("Next_checklog"))
        , previous(window.findChild<QPushButton *>("Prev_checklog"))
        , first(window.findChild<QPushButton *>("First_checklog"))
        , last(window.findChild<QPushButton *>("Last_checklog"))
        , pageSize(window.findChild<QLineEdit *>("LineNumber_log"))
        , kind(window.findChild<QComboBox *>("comboBox_Wandring_Log"))
        , title(window.findChild<QLabel *>("label_Tab3_Title"))
        , view(window.findChild<QTableView *>("tableView_TWarning"))
        , search(window.findChild<QLineEdit *>("lineEdit_LogSearch"))
    {
        // A job is named by what it does; it is deleted once its result has
        // been handled.
        QObject::connect(window.findChild<JobRunner *>(), &JobRunner::jobEnded, &window,
                         [this](Job *job) {
                             if (job->name() == QStringLiteral("翻页"))
                                 QObject::connect(job, &QObject::destroyed, [this] { ++pagesRead; });
                         });
        startupRead(window);
        confirmBound(window.findChild<QPushButton *>("pushButton_Set2_Warning"));
        setPagePeriod<LogPage>(window, PeriodStart, PeriodEnd);
    }

    // Presses `button` and waits until the page it asks for is shown.
    bool press(QPushButton *button)
    {
        const int before = pagesRead;
        button->click();
        return QTest::qWaitFor([&] { return pagesRead > before; }, 20000);
    }

    // The rows shown but for the plant's line column, which lines() gives.
    QStringList shown() const
    {
        QStringList rows;
        const QAbstractItemModel *model = view->model();
        for (int row = 0; model && row < model->rowCount(); ++row) {
            QStringList cells;
            for (int column = 0; column < model->columnCount(); ++column) {
                if (column != lineColumn())
                    cells << model->index(row, column).data().toString();
            }
            rows << cells.join(QLatin1Char(' '));
        }
        return rows;
    }

    QStringList lines() const
    {
        QStringList lines;
        const QAbstractItemModel *model = view->model();
        for (int row = 0; model && lineColumn() >= 0 && row < model->rowCount(); ++row)
            lines << model->index(row, lineColumn()).data().toString();
        return lines;
    }

    int lineColumn() const
    {
        const QAbstractItemModel *model = view->model();
        for (int column = 0; model && column < model->columnCount(); ++column) {
            if (model->headerData(column, Qt::Horizontal).toString() == QStringLiteral("产线"))
                return column;
        }
        return -1;
    }

    QPushButton *query;
    QPushButton *next;
    QPushButton *previous;
    QPushButton *first;
    QPushButton *last;
    QLineEdit *pageSize;
    QComboBox *kind;
    QLabel *title;
    QTableView *view;
    QLineEdit *search;
    int pagesRead = 0;
};

} // namespace

class tst_PlantLogs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void lineAsItsFile_data();
    void lineAsItsFile();
    void allLinesHoldTheSum();

private:
    // The log page's walk through a result of the window over `database`.
    Walk walk(const QString &database, const QString &line, const QVariant &logClass,
              const QString &search) const;

    std::unique_ptr<PlantCluster> m_cluster;
    ShippedLines m_lines;
};

void tst_PlantLogs::initTestCase()
{
    m_cluster = std::make_unique<PlantCluster>();
    QVERIFY2(m_cluster->isValid(), "run through scripts/pgcluster.sh run");
    qRegisterMetaType<Job::Outcome>();
}

void tst_PlantLogs::init()
{
    QString problem;
    QVERIFY2(m_lines.ship(*m_cluster,
                          [](FixtureDb &line) { return fillLogs(line, QStringLiteral("A"), 40); },
                          [](FixtureDb &line) { return fillLogs(line, QStringLiteral("B"), 25); }, problem),
             qPrintable(problem));
}

Walk tst_PlantLogs::walk(const QString &database, const QString &line,
                         const QVariant &logClass, const QString &search) const
{
    const IniFile ini(settingsFor(database));
    zrReport window;
    LogControls page(window);
    ModalAnswer answer;
    // Every result has at least three pages, and pages part records of one time.
    page.pageSize->setText(QStringLiteral("3"));
    page.kind->setCurrentIndex(page.kind->findData(logClass));
    page.search->setText(search);
    if (!line.isEmpty()) {
        auto *lines = window.findChild<QComboBox *>(QStringLiteral("comboBox_Line_Log"));
        if (!lines || !QTest::qWaitFor([&] { return lines->findData(line) > 0; }, 20000))
            return {};
        lines->setCurrentIndex(lines->findData(line));
    }
    Walk walked;
    if (!page.press(page.query))
        return walked;
    walked.title = page.title->text();
    walked.pages << page.shown();
    for (QPushButton *step : {page.next, page.last, page.previous, page.first}) {
        if (!page.press(step))
            return walked;
        walked.pages << page.shown();
    }
    for (const ModalAnswer::Seen &seen : answer.seen())
        walked.told << seen.text;
    return walked;
}

void tst_PlantLogs::lineAsItsFile_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QVariant>("logClass");
    QTest::addColumn<QString>("search");

    QTest::newRow("line A, all kinds") << QStringLiteral("A") << QVariant() << QString();
    QTest::newRow("line B, alarms") << QStringLiteral("B") << QVariant(1) << QString();
    QTest::newRow("line A, usage") << QStringLiteral("A") << QVariant(5) << QString();
    QTest::newRow("line A, a text with %") << QStringLiteral("A") << QVariant() << QStringLiteral("50%");
    QTest::newRow("line B, alarms with a text")
        << QStringLiteral("B") << QVariant(1) << QStringLiteral("门开");
}

// The window over the plant, one line chosen, shows that line's log records
// as the window over the line's own file shows them.
void tst_PlantLogs::lineAsItsFile()
{
    QFETCH(QString, line);
    QFETCH(QVariant, logClass);
    QFETCH(QString, search);
    const Walk plant = walk(m_lines.address(), line, logClass, search);
    const FixtureDb &file = line == QLatin1String("A") ? m_lines.a() : m_lines.b();
    const Walk lineFile = walk(file.path(), QString(), logClass, search);
    QCOMPARE(plant.told, QStringList());
    QCOMPARE(lineFile.told, QStringList());
    QCOMPARE(lineFile.pages.size(), 5);
    QVERIFY(!lineFile.pages.first().isEmpty());
    QCOMPARE(plant.title, QStringLiteral("产线:%1 ").arg(line) + lineFile.title);
    QCOMPARE(plant.pages, lineFile.pages);
}

// All lines: the sum of the lines' records of the kind chosen, newest
// first, the lines' records of one second by line; stepping page by page
// shows each of them once.
void tst_PlantLogs::allLinesHoldTheSum()
{
    const IniFile ini(settingsFor(m_lines.address()));
    zrReport window;
    LogControls page(window);
    page.kind->setCurrentIndex(page.kind->findData(4));
    page.pageSize->setText(QStringLiteral("30"));
    QVERIFY(page.press(page.query));
    // Of 40 and 25 records every third from the second is a running state.
    QCOMPARE(page.title->text(),
             QStringLiteral("从%1 到 %2 的记录 共%3条").arg(PeriodStart, PeriodEnd).arg(13 + 8));
    QStringList expected;
    QStringList expectedLines;
    for (int index = 37; index >= 1; index -= 3) {
        for (const QString &line : {QStringLiteral("B"), QStringLiteral("A")}) {
            if (line == QLatin1String("A") || index < 25) {
                expected << QStringList{timeOf(index), messageOf(line, index),
                                        QStringLiteral("运行状态")}
                                .join(QLatin1Char(' '));
                expectedLines << line;
            }
        }
    }
    QCOMPARE(page.shown(), expected);
    QCOMPARE(page.lines(), expectedLines);

    page.pageSize->setText(QStringLiteral("4"));
    QVERIFY(page.press(page.query));
    QStringList stepped = page.shown();
    while (stepped.size() < expected.size() && page.press(page.next))
        stepped << page.shown();
    QCOMPARE(stepped, expected);
}

QTEST_MAIN(tst_PlantLogs)
#include "tst_plantlogs.moc"
