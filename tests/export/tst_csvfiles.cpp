// The production and log CSV files an export writes, byte for byte:
// headings, numbering, decimals, quoting, record order across chunks, and
// the outcome reported for files that cannot be written or read.
#include "db/detectdatadb.h"
#include "db/recordselection.h"
#include "db/timetext.h"
#include "export/csvwriter.h"
#include "export/exportquery.h"
#include "jobs/jobrunner.h"
#include "export/recordfileexport.h"
#include "jobs/jobthread.h"
#include "tests/support/exportcase.h"
#include "tests/support/exportedfile.h"
#include "tests/support/faultydb.h"
#include "tests/support/fixturedb.h"
#include "tests/support/fixtureperiod.h"

#include <QtTest>
#include <QSqlError>

#include <limits>

namespace {

using Record = FixtureDb::Record;

const QString Day = QStringLiteral("2024-05-06");
using namespace FixturePeriod;

QString at(const QString &timeOfDay)
{
    return Day + QLatin1Char(' ') + timeOfDay;
}

// The defaults print as 98.760%, 1.250, 560.000 and 230.500 in the expected files, so a test sets
// only the fields it is about. timeOfDay is the time alone; the day is put in front here.
Record record(const QString &timeOfDay, const QVariant &model, const QVariant &correlate = 0.9876)
{
    Record r;
    r.time = at(timeOfDay);
    r.model = model;
    r.correlate = correlate;
    r.detecttime = 1.25;
    r.diameter = 560;
    r.hight = 230.5;
    return r;
}

// The period runs from 08:00:00 to 20:00:00 on Day. The expected files include records on both
// bounds and leave out those one second beyond.
Period fixturePeriod()
{
    return Period(QDateTime::fromString(PeriodStart, TimeText::format()),
                  QDateTime::fromString(PeriodEnd, TimeText::format()));
}

// An empty model means no restriction on the model and takes the overload without one; it does not
// look for records whose model is empty.
RecordSelection productionCondition(const QString &model = QString())
{
    if (model.isEmpty())
        return RecordSelection::production(fixturePeriod());
    return RecordSelection::production(fixturePeriod(), model);
}

RecordSelection logCondition(int logType)
{
    return RecordSelection::log(fixturePeriod(), logType);
}

// What an export run as the window runs it, a job on a job thread, answered.
struct Answers
{
    QList<bool> written;   // the values handed to the export's owner
    QList<Job::Outcome> outcomes;
    // Counted on every jobEnded signal, so a job that ended twice would be noticed as well as one
    // that never ended.
    int ended = 0;
};

// Runs one export on a job thread and waits until the runner reports its end. Type 0 is the
// production file and 1 the log file, cast straight to RecordFileExport::Kind. The two ways of
// answering are kept apart: outcomes come from the runner's signal, written from the callback
// given to run().
Answers exportAnswers(DataBaseSql *db, const RecordSelection &condition, int type,
                      const QString &path, const QString &heading)
{
    JobRunner jobs(db);
    JobThread thread(db, &jobs, QStringLiteral("export"));
    RecordFileExport csv(RecordFileExport::Kind(type), condition, path);
    csv.setText(heading, QStringLiteral("username"));
    Answers answers;
    // The connection is made before run(), so that the end of even a very short job is not missed.
    QObject::connect(&jobs, &JobRunner::jobEnded, &jobs, [&answers](Job *, Job::Outcome outcome) {
        answers.outcomes << outcome;
        ++answers.ended;
    });
    thread.run(JobSpec{QStringLiteral("export"), QString(), false, 0}, csv,
               [&answers](bool written) { answers.written << written; });
    // qWaitFor() keeps processing events while it waits, which lets answers posted from the job's
    // thread arrive. After 120 seconds it gives up with ended still 0, which runExport() turns
    // into false.
    if (!QTest::qWaitFor([&answers] { return answers.ended > 0; }, 120000))
        qWarning("the export did not end");
    return answers;
}

} // namespace

// Most tests fill the fixture, run an export through runExport() and compare the file's bytes or
// lines with an expected text. init() makes a new ExportCase for each data row, holding the
// fixture, an open connection and the target folder's names, so no record or file carries over.
// unwritableTarget() calls exportAnswers() itself, because it needs the job's outcome and not just
// true or false.
class tst_CsvFiles : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void fieldQuoting_data();
    void fieldQuoting();
    void productionFile();
    void productionFileOfOneModel();
    void logFile();
    void emptyPeriod();
    void secondExportReplacesTheFirst();
    void recordOrderAcrossChunks_data();
    void recordOrderAcrossChunks();
    void unwritableTarget_data();
    void unwritableTarget();
    void incompleteRead_data();
    void incompleteRead();
    void exactChunkBoundaries_data();
    void exactChunkBoundaries();
    void storedValues_data();
    void storedValues();

private:
    // Runs an export to its end; the outcome it reported, or false when it
    // reported none.
    bool runExport(DataBaseSql *db, const RecordSelection &condition, int type,
                   const QString &path, const QString &heading = QStringLiteral("标题"));
    QString target(const QString &name) const { return m_case->target(name); }

    std::unique_ptr<ExportCase> m_case;
};

void tst_CsvFiles::init()
{
    m_case = std::make_unique<ExportCase>();
    QVERIFY(m_case->isValid());
}

void tst_CsvFiles::cleanup()
{
    m_case.reset();
}

bool tst_CsvFiles::runExport(DataBaseSql *db, const RecordSelection &condition, int type,
                             const QString &path, const QString &heading)
{
    const Answers answers = exportAnswers(db, condition, type, path, heading);
    // A run counts only if the job ended exactly once and handed over at most one value. A second
    // end or a second answer is a failure even if the file is right.
    if (answers.ended != 1 || answers.written.size() > 1)
        return false;
    // An empty list gives false, so an export that ended without calling back is taken as not
    // written.
    return answers.written.value(0, false);
}

void tst_CsvFiles::fieldQuoting_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("written");

    QTest::newRow("plain") << "A123" << "A123";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("blank and colon") << "用户: x y" << "用户: x y";
    QTest::newRow("single quote") << "it's" << "it's";
    QTest::newRow("comma") << "a,b" << "\"a,b\"";
    // A field with a quote is enclosed in quotes and each inner quote is doubled, so say "hi" ends
    // in three quotes: two for the inner one and one that closes the field.
    QTest::newRow("double quote") << "say \"hi\"" << "\"say \"\"hi\"\"\"";
    QTest::newRow("line feed") << "one\ntwo" << "\"one\ntwo\"";
    QTest::newRow("carriage return") << "one\rtwo" << "\"one\rtwo\"";
    QTest::newRow("only a quote") << "\"" << "\"\"\"\"";
    // A spreadsheet evaluates these; the apostrophe makes it show them as text.
    QTest::newRow("equals sign") << "=cmd|' /C calc'!A0" << "'=cmd|' /C calc'!A0";
    QTest::newRow("plus sign") << "+1+2" << "'+1+2";
    QTest::newRow("minus before text") << "-A1" << "'-A1";
    QTest::newRow("minus alone") << "-" << "'-";
    QTest::newRow("at sign") << "@SUM(A1)" << "'@SUM(A1)";
    QTest::newRow("tab first") << "\t=1" << "'\t=1";
    // The apostrophe goes in first and the quoting follows, so it stands inside the quotes. The
    // carriage return forces the quoting; the tab in the row above gets the apostrophe alone.
    QTest::newRow("carriage return first") << "\r=1" << "\"'\r=1\"";
    QTest::newRow("formula with a comma") << "=1,2" << "\"'=1,2\"";
    QTest::newRow("formula with quotes") << "=HYPERLINK(\"x\")" << "\"'=HYPERLINK(\"\"x\"\")\"";
    // A minus is left alone when the whole text is a plain number, or every negative value would
    // turn into text in the spreadsheet. "-A1" and a lone "-" fail that test.
    QTest::newRow("signed number stays a number") << "-3.5" << "-3.5";
    QTest::newRow("negative whole number") << "-12" << "-12";
    // The exception covers only the minus sign: "+5" gets the apostrophe although it could be read
    // as a number.
    QTest::newRow("sign before no plain number") << "+5" << "'+5";
    QTest::newRow("formula sign inside") << "A=B+1" << "A=B+1";
    // Only the first character decides, so an equals sign after a blank is left as it is.
    QTest::newRow("blank before the sign") << " =1" << " =1";
}

void tst_CsvFiles::fieldQuoting()
{
    QFETCH(QString, text);
    QFETCH(QString, written);
    QCOMPARE(CsvWriter::field(text), written);
}

void tst_CsvFiles::productionFile()
{
    // Inserted out of time order, with records on and outside the bounds.
    m_case->fixture.addRecord(record(QStringLiteral("09:00:00"), QStringLiteral("B,1"), 0.5));
    m_case->fixture.addRecord(record(QStringLiteral("08:15:02"), QStringLiteral("A123")));
    m_case->fixture.addRecord(record(QStringLiteral("08:00:00"), QStringLiteral("on the start")));
    m_case->fixture.addRecord(record(QStringLiteral("20:00:00"), QStringLiteral("on the end")));
    // This record and the next lie one second outside the period. Of the nine records added seven
    // remain, which is the total in the file.
    m_case->fixture.addRecord(record(QStringLiteral("07:59:59"), QStringLiteral("before")));
    m_case->fixture.addRecord(record(QStringLiteral("20:00:01"), QStringLiteral("after")));
    // An infinite correlate must come out as 0.000% and not as "inf".
    m_case->fixture.addRecord(
        record(QStringLiteral("10:00:00"), QStringLiteral("say \"hi\""),
               std::numeric_limits<double>::infinity()));
    // One record for the odd cases: the null model becomes an empty field, the null detecttime
    // 0.000, 559.9996 rounds to 560.000, and the text "12.3456" is read as a number and rounds to
    // 12.346.
    Record odd = record(QStringLiteral("11:00:00"), QVariant(QVariant::String), 0.0);
    odd.detecttime = QVariant(QVariant::String);
    odd.diameter = 559.9996;
    odd.hight = QStringLiteral("12.3456");
    m_case->fixture.addRecord(odd);
    m_case->fixture.addRecord(record(QStringLiteral("12:00:00"), QStringLiteral("two\nlines"), 1.0));

    const QString path = target(QStringLiteral("History.csv"));
    QVERIFY(runExport(m_case->db.get(), productionCondition(), 0, path,
                      QStringLiteral("起始时间:2024-05-06 08:00:00 到 结束时间:2024-05-06 20:00:00 的历史记录")));
    // The file ends with the moment of saving, which differs on each run; masked() puts <date> and
    // <time> in its place so that the rest can be compared exactly. The line feed inside
    // "two\nlines" stays in its quoted field, so record 6 covers two lines of the file.
    QCOMPARE(ExportedFile::masked(path), QStringLiteral(
        "起始时间:2024-05-06 08:00:00 到 结束时间:2024-05-06 20:00:00 的历史记录\n"
        "序号,时间,匹配型号,相似度,消耗时间,直径,厚度\n"
        "1,2024-05-06 08:00:00,on the start,98.760%,1.250,560.000,230.500\n"
        "2,2024-05-06 08:15:02,A123,98.760%,1.250,560.000,230.500\n"
        "3,2024-05-06 09:00:00,\"B,1\",50.000%,1.250,560.000,230.500\n"
        "4,2024-05-06 10:00:00,\"say \"\"hi\"\"\",0.000%,1.250,560.000,230.500\n"
        "5,2024-05-06 11:00:00,,0.000%,0.000,560.000,12.346\n"
        "6,2024-05-06 12:00:00,\"two\nlines\",100.000%,1.250,560.000,230.500\n"
        "7,2024-05-06 20:00:00,on the end,98.760%,1.250,560.000,230.500\n"
        "总数,7\n"
        "时间:,<date>,<time>\n"
        "用户:,username,\n"));
}

void tst_CsvFiles::productionFileOfOneModel()
{
    m_case->fixture.addRecord(record(QStringLiteral("09:00:00"), QStringLiteral("A'1")));
    m_case->fixture.addRecord(record(QStringLiteral("09:30:00"), QStringLiteral("B")));
    m_case->fixture.addRecord(record(QStringLiteral("10:00:00"), QStringLiteral("A'1")));

    const QString path = target(QStringLiteral("History.csv"));
    // The apostrophe in the model would end an SQL literal early if it were pasted in as it is.
    // The heading goes through the same quoting as a field, so its comma puts the whole line in
    // quotes.
    QVERIFY(runExport(m_case->db.get(), productionCondition(QStringLiteral("A'1")), 0, path,
                      QStringLiteral("a heading, with a comma")));
    QCOMPARE(ExportedFile::masked(path), QStringLiteral(
        "\"a heading, with a comma\"\n"
        "序号,时间,匹配型号,相似度,消耗时间,直径,厚度\n"
        "1,2024-05-06 09:00:00,A'1,98.760%,1.250,560.000,230.500\n"
        "2,2024-05-06 10:00:00,A'1,98.760%,1.250,560.000,230.500\n"
        "总数,2\n"
        "时间:,<date>,<time>\n"
        "用户:,username,\n"));
}

void tst_CsvFiles::logFile()
{
    m_case->fixture.addLog(1, QStringLiteral("气压低"), at(QStringLiteral("09:00:00")));
    m_case->fixture.addLog(1, QStringLiteral("门开, 停机"), at(QStringLiteral("11:00:00")));
    m_case->fixture.addLog(4, QStringLiteral("运行"), at(QStringLiteral("10:00:00")));
    // This message needs everything at once: its quotes are doubled, the field is enclosed, and
    // the CR LF inside is kept byte for byte, while the file's own lines end in a single line
    // feed.
    m_case->fixture.addLog(1, QStringLiteral("\"急停\"\r\n复位"), at(QStringLiteral("10:00:00")));
    m_case->fixture.addLog(1, QStringLiteral("on the end"), PeriodEnd);
    m_case->fixture.addLog(1, QStringLiteral("on the start"), PeriodStart);
    m_case->fixture.addLog(1, QStringLiteral("too late"), at(QStringLiteral("20:00:01")));
    m_case->fixture.addLog(1, QString(), at(QStringLiteral("08:30:00")));

    const QString path = target(QStringLiteral("WarnMessage.csv"));
    // Of the eight entries six are expected: one has class 4 and one is a second too late. Unlike
    // production records they are listed newest first, and each line ends with a comma after the
    // message.
    QVERIFY(runExport(m_case->db.get(), logCondition(1), 1, path, QStringLiteral("从A 到 B 的记录 共6条")));
    QCOMPARE(ExportedFile::masked(path), QStringLiteral(
        "从A 到 B 的记录 共6条\n"
        "序号,时间,信息\n"
        "1,2024-05-06 20:00:00,on the end,\n"
        "2,2024-05-06 11:00:00,\"门开, 停机\",\n"
        "3,2024-05-06 10:00:00,\"\"\"急停\"\"\r\n复位\",\n"
        "4,2024-05-06 09:00:00,气压低,\n"
        "5,2024-05-06 08:30:00,,\n"
        "6,2024-05-06 08:00:00,on the start,\n"
        "总数,6\n"
        "保存时间:,<date>,<time>\n"
        "用户:,username,\n"));
}

// No record in the period is still a success: the file gets its heading, titles, a total of 0 and
// the closing lines. The records at 21:00 make sure the tables are not simply empty.
void tst_CsvFiles::emptyPeriod()
{
    m_case->fixture.addRecord(record(QStringLiteral("21:00:00"), QStringLiteral("A")));
    m_case->fixture.addLog(1, QStringLiteral("later"), at(QStringLiteral("21:00:00")));

    const QString history = target(QStringLiteral("History.csv"));
    QVERIFY(runExport(m_case->db.get(), productionCondition(), 0, history));
    QCOMPARE(ExportedFile::masked(history), QStringLiteral(
        "标题\n"
        "序号,时间,匹配型号,相似度,消耗时间,直径,厚度\n"
        "总数,0\n"
        "时间:,<date>,<time>\n"
        "用户:,username,\n"));

    const QString log = target(QStringLiteral("WarnMessage.csv"));
    QVERIFY(runExport(m_case->db.get(), logCondition(1), 1, log));
    QCOMPARE(ExportedFile::masked(log), QStringLiteral(
        "标题\n"
        "序号,时间,信息\n"
        "总数,0\n"
        "保存时间:,<date>,<time>\n"
        "用户:,username,\n"));
}

void tst_CsvFiles::secondExportReplacesTheFirst()
{
    m_case->fixture.addRecord(record(QStringLiteral("09:00:00"), QStringLiteral("A")));
    m_case->fixture.addRecord(record(QStringLiteral("10:00:00"), QStringLiteral("B")));
    m_case->fixture.addLog(1, QStringLiteral("first"), at(QStringLiteral("09:00:00")));
    m_case->fixture.addLog(5, QStringLiteral("usage"), at(QStringLiteral("09:00:00")));

    const QString path = target(QStringLiteral("twice.csv"));
    QVERIFY(runExport(m_case->db.get(), productionCondition(), 0, path, QStringLiteral("first")));
    // The second file is shorter than the first, so appending, or writing over the old bytes
    // without cutting the file, would leave a tail that the comparison finds.
    QVERIFY(runExport(m_case->db.get(), productionCondition(QStringLiteral("B")), 0, path,
                      QStringLiteral("second")));
    QCOMPARE(ExportedFile::masked(path), QStringLiteral(
        "second\n"
        "序号,时间,匹配型号,相似度,消耗时间,直径,厚度\n"
        "1,2024-05-06 10:00:00,B,98.760%,1.250,560.000,230.500\n"
        "总数,1\n"
        "时间:,<date>,<time>\n"
        "用户:,username,\n"));

    // The same path now takes the other kind of file, with its own titles and closing lines. Class
    // 5 picks "usage" and leaves out the class 1 entry at the same time.
    QVERIFY(runExport(m_case->db.get(), logCondition(5), 1, path, QStringLiteral("log")));
    QCOMPARE(ExportedFile::masked(path), QStringLiteral(
        "log\n"
        "序号,时间,信息\n"
        "1,2024-05-06 09:00:00,usage,\n"
        "总数,1\n"
        "保存时间:,<date>,<time>\n"
        "用户:,username,\n"));
}

void tst_CsvFiles::recordOrderAcrossChunks_data()
{
    QTest::addColumn<int>("type");
    QTest::newRow("production") << 0;
    QTest::newRow("log") << 1;
}

// Records sharing a time straddle every chunk boundary, and keys run against
// time order: the file still lists the records exactly as the unpaged
// statement of the page returns them.
void tst_CsvFiles::recordOrderAcrossChunks()
{
    QFETCH(int, type);
    // Two full chunks and a third of 7 records, so the read crosses two boundaries and ends in a
    // chunk that is not full.
    const int records = 2 * RecordFileExport::ChunkSize + 7;
    // Thirteen records in a row share each second: i from 0 to 12 gives 09:00:00, and i = 13 gives
    // 09:00:01.
    const auto timeOf = [](int i) {
        return at(QTime(9, 0).addSecs(i / 13).toString(QStringLiteral("hh:mm:ss")));
    };
    // One transaction around all the inserts saves SQLite a commit for each of them.
    QVERIFY(m_case->fixture.transaction([&] {
        // Counting down gives the latest time the lowest key, so an order by key is the reverse of
        // the order by time.
        for (int i = records - 1; i >= 0; --i) {
            // The markers follow neither time nor key: i = 96 gives r96096, i = 97 gives r97 and i
            // = 100 gives r3100. They are still unique, so each line can be traced to one record.
            const QString marker = QStringLiteral("r%1").arg(i % 97 * 1000 + i);
            // record() adds the day itself, so mid(11) cuts the ten characters of the date and the
            // blank; addLog() takes the full time.
            if (type == 0)
                m_case->fixture.addRecord(record(timeOf(i).mid(11), marker));
            else
                m_case->fixture.addLog(1, marker, timeOf(i));
        }
    }));
    const RecordSelection condition = type == 0 ? productionCondition() : logCondition(1);

    QStringList expected;
    QSqlQuery unpaged;
    // The page's unpaged statement: production records by the time index,
    // log records newest first.
    m_case->db->execSql(QStringLiteral("select * from %1 where %2%3")
                      .arg(condition.table(), condition.condition(),
                           type == 0 ? QString() : QStringLiteral(" order by time desc")),
                  condition.boundValues(), unpaged);
    const QString markerColumn = type == 0 ? QStringLiteral("model") : QStringLiteral("message");
    while (unpaged.next())
        expected << unpaged.value(QStringLiteral("time")).toString() + QLatin1Char(',')
                + unpaged.value(markerColumn).toString();
    // Ends the comparison statement before the export reads through the same connection.
    unpaged.finish();
    QCOMPARE(expected.size(), records);

    const QString path = target(QStringLiteral("order.csv"));
    QVERIFY(runExport(m_case->db.get(), condition, type, path));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    QStringList exported;
    for (int i = 0; i < records; ++i) {
        // The heading and the titles take the first two lines, so record i is on line i + 2.
        // Splitting at commas is enough, since neither the times nor the markers contain one;
        // field 2 is the model or the message.
        const QStringList fields = lines.value(i + 2).split(QLatin1Char(','));
        QCOMPARE(fields.value(0), QString::number(i + 1));
        exported << fields.value(1) + QLatin1Char(',') + fields.value(2);
    }
    QCOMPARE(exported, expected);
    QCOMPARE(lines.value(records + 2), QStringLiteral("总数,%1").arg(records));
}

void tst_CsvFiles::unwritableTarget_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("path");

    const QString missing = QStringLiteral("/no/such/folder/out.csv");
    QTest::newRow("production, no folder") << 0 << missing;
    QTest::newRow("log, no folder") << 1 << missing;
    // /dev/full is a Linux device that opens normally and fails writes for lack of space. That
    // tests an error after the file was opened, which the missing folder cannot, and the rows are
    // left out where the device does not exist.
    if (QFileInfo::exists(QStringLiteral("/dev/full"))) {
        QTest::newRow("production, full disk") << 0 << QStringLiteral("/dev/full");
        QTest::newRow("log, full disk") << 1 << QStringLiteral("/dev/full");
    }
}

void tst_CsvFiles::unwritableTarget()
{
    QFETCH(int, type);
    QFETCH(QString, path);
    m_case->fixture.addRecord(record(QStringLiteral("09:00:00"), QStringLiteral("A")));
    m_case->fixture.addLog(1, QStringLiteral("alarm"), at(QStringLiteral("09:00:00")));

    // runExport() would return false both for a reported failure and for no answer at all, so the
    // outcomes are looked at directly: exactly one Failed, and no value handed over.
    const Answers answers = exportAnswers(m_case->db.get(), type == 0 ? productionCondition()
                                                                : logCondition(1),
                                          type, path, QStringLiteral("标题"));
    QCOMPARE(answers.outcomes, QList<Job::Outcome>{Job::Outcome::Failed});
    QVERIFY(answers.written.isEmpty());
    // The window's wait still ends.
    QCOMPARE(answers.ended, 1);
}

void tst_CsvFiles::incompleteRead_data()
{
    QTest::addColumn<int>("fault");
    QTest::addColumn<int>("healthyStatements");

    QTest::newRow("asked to stop after the first chunk") << int(FaultyDb::Fault::Interrupt) << 0;
    QTest::newRow("first chunk fails") << int(FaultyDb::Fault::BrokenStatement) << 0;
    // healthyStatements is how many statements still succeed once the fault is set. With 1 the
    // first chunk is read in full and the failure meets an export that already has records.
    QTest::newRow("second chunk fails") << int(FaultyDb::Fault::BrokenStatement) << 1;
}

// A file whose records could not all be read is never reported as written.
void tst_CsvFiles::incompleteRead()
{
    QFETCH(int, fault);
    QFETCH(int, healthyStatements);
    // One record more than a chunk holds, so that a second chunk has to be read.
    QVERIFY(m_case->fixture.addRecords(RecordFileExport::ChunkSize + 1, [](int i) {
        return record(QTime(9, 0).addSecs(i).toString(QStringLiteral("hh:mm:ss")),
                      QStringLiteral("A"));
    }));
    // The case's own connection is closed first; from here on the file is read through the
    // FaultyDb.
    m_case->db.reset();
    FaultyDb db(m_case->fixture.path(), QStringLiteral("QSQLITE"));
    QVERIFY(db.openDataBase());

    const QString path = target(QStringLiteral("History.csv"));
    QVERIFY(runExport(&db, productionCondition(), 0, path));   // the faultless run
    const QByteArray complete = ExportedFile::bytes(path);
    // The fault is set only after the good run, which shows that the same records export correctly
    // and leaves a complete file for the failed run to spare.
    db.fault = FaultyDb::Fault(fault);
    db.healthyStatements = healthyStatements;
    QVERIFY(!runExport(&db, productionCondition(), 0, path));
    QCOMPARE(ExportedFile::bytes(path), complete);   // the file before stays whole
}

void tst_CsvFiles::exactChunkBoundaries_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QByteArray>("time");   // stored bytes; a digit of i % 7 follows
    QTest::addColumn<int>("records");

    // With only seven different times for this many records, each time is shared by a seventh of
    // them and the chunks end in the middle of such a group.
    const int across = 2 * RecordFileExport::ChunkSize + 7;
    for (int type : {0, 1}) {
        const QByteArray kind = type == 0 ? "production: " : "log: ";
        QTest::newRow(kind + "bytes that are not UTF-8")
            << type << QByteArray("2024-05-06 09:\xff\xfe") << 1500;
        // The length 20 covers the 18 visible characters, the NUL written out and the literal's
        // own terminator, so two NUL bytes stand before the digit.
        QTest::newRow(kind + "NUL inside") << type << QByteArray("2024-05-06 10:00:0\0", 20) << 1500;
        QTest::newRow(kind + "equal times across chunks") << type << QByteArray("2024-05-06 11:00:0")
                                                          << across;
    }
}

// Every record is written exactly once, whatever bytes its time holds and
// however many records share a time across a chunk's end.
void tst_CsvFiles::exactChunkBoundaries()
{
    QFETCH(int, type);
    QFETCH(QByteArray, time);
    QFETCH(int, records);
    QSqlQuery insert(m_case->fixture.database());
    QVERIFY(m_case->fixture.transaction([&] {
        for (int i = 0; i < records; ++i) {
            // The bytes go into the statement as a hex literal cast to text, so they are stored
            // exactly, with no conversion from QString on the way. Record 8 gets the digit 1, as 8
            // % 7 is 1.
            const QString bytes = QString::fromLatin1((time + QByteArray::number(i % 7)).toHex());
            const QString sql = type == 0
                ? QStringLiteral("insert into wftable (time, model) values (cast(X'%1' as text), 'M%2')")
                : QStringLiteral("insert into warningtable (time, message, class) "
                                 "values (cast(X'%1' as text), 'M%2', '1')");
            // The hex text has no percent sign in it, so the second arg() finds only the %2 of the
            // marker; record 8 becomes 'M8'.
            QVERIFY2(insert.exec(sql.arg(bytes).arg(i)), qPrintable(insert.lastError().text()));
        }
    }));
    const RecordSelection condition = type == 0 ? productionCondition() : logCondition(1);
    const QString path = target(QStringLiteral("export.csv"));
    QVERIFY(runExport(m_case->db.get(), condition, type, path));

    const QByteArray file = ExportedFile::bytes(path);   // a NUL stays in its field
    // The size is passed along because the bytes may contain NULs, where a plain C string would
    // end. Skipping empty parts drops the piece after the last line feed, which would upset the
    // line count below.
    const QStringList lines = QString::fromUtf8(file.constData(), file.size()).split('\n', Qt::SkipEmptyParts);
    QSet<QString> written;
    for (const QString &line : lines) {
        const QString field = line.section(',', 2, 2);
        if (field.startsWith('M'))
            written.insert(field);
    }
    // The set counts different markers, so a lost record makes it too small. A record written
    // twice does not change it; the line count below catches that.
    QCOMPARE(written.size(), records);
    QVERIFY(lines.contains(QStringLiteral("总数,%1").arg(records)));
    QCOMPARE(lines.size(), records + 5);   // heading, titles, then total, time and user
}

void tst_CsvFiles::storedValues_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("values");   // SQL values of the exported columns
    QTest::addColumn<QByteArray>("line");   // the record's line after its number and time

    // model, correlate, detecttime, diameter, hight, as the station may store them
    QTest::newRow("plain numbers")
        << 0 << "'A', 0.9876, '1.25', 560, 230.5" << QByteArray("A,98.760%,1.250,560.000,230.500");
    // Halves go away from zero: 1.0625 becomes 1.063 and -0.0625 becomes -0.063, where rounding to
    // even would give 1.062 and -0.062. The correlate is multiplied by 100 first, so 0.000625 is
    // 0.0625 and prints as 0.063%.
    QTest::newRow("halves round up, also below zero")
        << 0 << "'A', 0.000625, '1.0625', -0.0625, 123456789012.0625"
        << QByteArray("A,0.063%,1.063,-0.063,123456789012.063");
    // A small negative value keeps its sign after rounding, -0.0001 giving -0.000, while '-0' and
    // -0.0 are written without one.
    QTest::newRow("zero and values just below it")
        << 0 << "'A', 0, '-0', -0.0001, -0.0"
        << QByteArray("A,0.000%,0.000,-0.000,0.000");
    QTest::newRow("text numbers")
        << 0 << "'A', '0.5', '007.5', '12', '-3.25'" << QByteArray("A,50.000%,7.500,12.000,-3.250");
    // Text counts as a number only as a whole: '12abc' gives 0.000 and not 12.000. Blanks around
    // the number and an exponent are accepted.
    QTest::newRow("text that is no plain number")
        << 0 << "'A', 'x', ' 2.5 ', '12abc', '1e3'" << QByteArray("A,0.000%,2.500,0.000,1000.000");
    // Bytes that spell a number are read as one, and an empty blob or NULL gives 0.000. A model of
    // bytes ends at its first NUL, so the byte after it is not written.
    QTest::newRow("blobs and NULL")
        << 0 << "X'41420043', X'302e35', X'', X'313233', NULL"
        << QByteArray("AB,50.000%,0.000,123.000,0.000");
    // Three bad bytes follow the A but only two replacement characters come out, because SQLite
    // takes the ff together with the 80 after it as one character. The detecttime with a bad byte
    // is no number and gives 0.000.
    QTest::newRow("text that is not UTF-8")
        << 0 << "cast(X'41ff80c3' as text), 1, cast(X'32ff' as text), 1, 1"
        << QByteArray("A\xef\xbf\xbd\xef\xbf\xbd,100.000%,0.000,1.000,1.000");
    // 1e300 in fixed-point: the exact value of the double nearest to it
    const QByteArray e300 = "1000000000000000052504760255204420248704468581108159154915854115511802"
        "457988908195786371375080447864043704443832883878176942523235360430575644792184786706982"
        "848387200926575803737830233794788090059368953234970799945081119038967640880074652742780"
        "142494579258788820056842838115669472196386865459400540160";
    // Infinity is treated by column: in correlate it becomes 0.000%, in diameter it is written as
    // -inf. A very large finite value is written out in full and never with an exponent.
    QTest::newRow("extremes")
        << 0 << "'A', 9e999, '1e16', -9e999, 1e300"
        << "A,0.000%,10000000000000000.000,-inf," + e300 + ".000";
    // 9007199254740993 is 2^53 + 1, which has no double, so it prints as ...992 whether stored as
    // text or as an integer: these columns are read as doubles. The first number only gains the
    // factor 100 of the percentage.
    QTest::newRow("large integers")
        << 0 << "'A', 1234567890123, '9007199254740993', 9007199254740993, -5"
        << QByteArray("A,123456789012300.000%,9007199254740992.000,9007199254740992.000,-5.000");
    QTest::newRow("formula model, negative numbers")
        << 0 << "'=cmd|calc', 0.5, '-1', -3.5, '-3.5'"
        << QByteArray("'=cmd|calc,50.000%,-1.000,-3.500,-3.500");
    QTest::newRow("model of negative numbers")
        << 0 << "'-3.5', 1, 1, 1, 1" << QByteArray("-3.5,100.000%,1.000,1.000,1.000");
    // A model stored as an integer is written as its digits and follows the same rule as text: -5
    // is a plain number and gets no apostrophe.
    QTest::newRow("model stored as a negative integer")
        << 0 << "-5, 1, 1, 1, 1" << QByteArray("-5,100.000%,1.000,1.000,1.000");
    // The apostrophe depends on the text the bytes give, so a model stored as a blob is guarded
    // just like one stored as text.
    QTest::newRow("formula model of bytes")
        << 0 << "X'2b31', 1, 1, 1, 1" << QByteArray("'+1,100.000%,1.000,1.000,1.000");
    QTest::newRow("formula model that is not UTF-8")
        << 0 << "cast(X'3dff' as text), 1, 1, 1, 1"
        << QByteArray("'=\xef\xbf\xbd,100.000%,1.000,1.000,1.000");
    QTest::newRow("log: plain message") << 1 << "'气压低'" << QByteArray("气压低,");
    QTest::newRow("log: formula message") << 1 << "'@SUM(1+1)'" << QByteArray("'@SUM(1+1),");
    QTest::newRow("log: formula message with a comma")
        << 1 << "'-2+3,cmd'" << QByteArray("\"'-2+3,cmd\",");
    QTest::newRow("log: message after a tab") << 1 << "char(9) || '=1'" << QByteArray("'\t=1,");
    QTest::newRow("log: message of bytes") << 1 << "X'61626300'" << QByteArray("abc,");
    // SQLite's decoder accepts the cut-off sequence e4 b8: 4 * 64 + 56 is 312, or U+0138, which is
    // c4 b8 in UTF-8. Only the ff becomes a replacement character.
    QTest::newRow("log: message that is not UTF-8")
        << 1 << "cast(X'e4b8ff' as text)" << QByteArray("\xc4\xb8\xef\xbf\xbd,");
    QTest::newRow("log: NULL message") << 1 << "NULL" << QByteArray(",");
}

// Each field is written as the stored value reads through Qt's SQLite
// driver, whatever storage class the station gave it; text that is not
// UTF-8 is read as SQLite decodes it.
void tst_CsvFiles::storedValues()
{
    QFETCH(int, type);
    QFETCH(QString, values);
    QFETCH(QByteArray, line);
    // The values are pasted in as SQL and not bound, so that each row can choose the storage class
    // itself, with a quoted text, a blob literal or a cast.
    const QString sql = type == 0
        ? QStringLiteral("insert into wftable (time, model, correlate, detecttime, diameter, hight) "
                         "values ('2024-05-06 09:00:00', %1)")
        : QStringLiteral("insert into warningtable (time, class, message) "
                         "values ('2024-05-06 09:00:00', '1', %1)");
    QSqlQuery insert(m_case->fixture.database());
    // Twice: the first row of a statement is read otherwise than the others.
    for (int i = 0; i < 2; ++i)
        QVERIFY2(insert.exec(sql.arg(values)), qPrintable(insert.lastError().text()));

    const QString path = target(QStringLiteral("values.csv"));
    QVERIFY(runExport(m_case->db.get(), type == 0 ? productionCondition() : logCondition(1), type, path));
    // The file is split as raw bytes, so that replacement characters and signs are compared
    // exactly as written. This works because no value in the table contains a line feed.
    const QList<QByteArray> lines = ExportedFile::bytes(path).split('\n');
    QCOMPARE(lines.value(2), "1,2024-05-06 09:00:00," + line);
    QCOMPARE(lines.value(3), "2,2024-05-06 09:00:00," + line);
}

QTEST_GUILESS_MAIN(tst_CsvFiles)
#include "tst_csvfiles.moc"
