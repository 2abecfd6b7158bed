/*
 * Generates records whose values follow from their index alone, so a test can work out what an
 * export should hold without reading the database back. The selection and the SQL text are built
 * from the same two limits. Separate helpers read the peak memory from /proc and count a file's
 * lines.
 */
#include "tests/support/exportfixture.h"

#include "db/timetext.h"

#include <QDateTime>
#include <QFile>

namespace {

constexpr int Models = 12;

// The wall clock time `text` as if it were UTC.
qint64 utcSecs(const QString &text)
{
    // Changing the time spec keeps the digits: 08:00:00 stays 08:00:00 and is now UTC.
    QDateTime time = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    time.setTimeSpec(Qt::UTC);
    return time.toSecsSinceEpoch();
}

} // namespace

ExportFixture::ExportFixture(const QString &start, const QString &end, int records,
                             int gapSeconds)
    : start(start)
    , end(end)
    , records(records)
    , gapSeconds(gapSeconds)
    , m_startSecs(utcSecs(start))
{
}

// Formatted by hand: a format string parsed for each of 300,000 records
// would take longer than the export.
QString ExportFixture::timeOf(int index) const
{
    // The extra second keeps record 0 inside the exclusive start: from 08:00:00 with a gap of 10,
    // indexes 0 and 2 fall at 08:00:01 and 08:00:21.
    const QDateTime time =
        QDateTime::fromSecsSinceEpoch(m_startSecs + 1 + qint64(index) * gapSeconds, Qt::UTC);
    const QDate day = time.date();
    const QTime clock = time.time();
    return QString::asprintf("%04d-%02d-%02d %02d:%02d:%02d", day.year(), day.month(), day.day(),
                             clock.hour(), clock.minute(), clock.second());
}

QString ExportFixture::modelOf(int index)
{
    return QStringLiteral("M%1").arg(index % Models);
}

bool ExportFixture::addTo(FixtureDb &fixture) const
{
    // Encoded once and shared by all the records, as encoding dominates when done per row.
    const QByteArray picture = FixtureDb::image(QSize(16, 16));
    return fixture.addRecords(records, [&](int i) {
        FixtureDb::Record record(timeOf(i), modelOf(i));
        record.correlate = 0.5 + (i % 500) / 1000.0;
        record.detecttime = 1.0 + (i % 7) / 8.0;
        record.diameter = 400 + i % 90;
        record.hight = 200 + (i % 30) / 4.0;
        record.pic = picture;
        return record;
    });
}

RecordSelection ExportFixture::selection() const
{
    return RecordSelection::production(Period(QDateTime::fromString(start, TimeText::format()),
                                              QDateTime::fromString(end, TimeText::format())));
}

// Times compare as text, which matches time order because every field has a fixed width. All
// records are selected only if start + 1 + (records - 1) * gapSeconds lies before `end`.
QString ExportFixture::selectSql() const
{
    return QStringLiteral("select time, model, correlate, detecttime, diameter, hight "
                          "from wftable where time > '%1' and time < '%2' order by time, uid")
        .arg(start, end);
}

namespace PeakMemory {

qint64 residentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly | QIODevice::Text))
        return -1;
    // A line such as "VmHWM:     2048 kB" gives 2048.
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

bool reset()
{
    // Linux takes a 5 written here as the request to reset the peak that VmHWM reports.
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
}

} // namespace PeakMemory

int lineCount(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    int lines = 0;
    // A last line without a line end still counts, and an empty file has 0 lines.
    while (!file.atEnd()) {
        file.readLine();
        ++lines;
    }
    return lines;
}
