/*
 * Turns a map of counts per model into a report, as CSV lines or an Excel workbook, depending on
 * the path's format. Both forms take their title from heading() and their sum from total(), and
 * both show an "NG" row even when the map has none. A failure to open or commit ends in failed(),
 * which fills the caller's reason and supplies the false that is returned.
 */
#include "export/countfile.h"

#include "export/csvwriter.h"
#include "export/exportfailure.h"
#include "export/recordwriter.h"
#include "export/xlsxbook.h"
#include "export/xlsxtable.h"

#include <QDateTime>

namespace {

const QString NoGood = QStringLiteral("NG");

// Gives `reason`, when asked for, why the file at `path` failed; always false.
bool failed(const QString &path, const QString &systemReason, QString *reason)
{
    if (reason)
        *reason = ExportFailure::ofTarget(path, systemReason);
    return false;
}

} // namespace

CountFile::CountFile(const Period &period, const QString &shiftName,
                     const QMap<QString, int> &counts)
    : m_period(period)
    , m_strShift(period.hours().caption(shiftName))
    , m_counts(counts)
{
}

bool CountFile::write(const QString &path, QString *reason) const
{
    return RecordWriter::formatOf(path) == RecordWriter::Format::Xlsx ? writeXlsx(path, reason)
                                                                       : writeCsv(path, reason);
}

// The bounds are those of the run counted, each with its own time of day,
// and a shift's hours are said, as they narrow each day.
QString CountFile::heading() const
{
    // The multi-argument arg() fills all places in one pass, so a "%1" inside a caption is not
    // taken for a place marker.
    return m_strShift.isEmpty()
        ? tr("从%1到%2统计的数据如下").arg(m_period.startText(), m_period.endText())
        : tr("从%1到%2每天%3统计的数据如下")
              .arg(m_period.startText(), m_period.endText(), m_strShift);
}

QMap<QString, int> CountFile::rows() const
{
    // Works on a copy, so m_counts keeps only what was counted. QMap sorts by key, so an added
    // "NG" stands between "A1" and "Z9", not at the end.
    QMap<QString, int> rows = m_counts;
    if (!rows.contains(NoGood))
        rows.insert(NoGood, 0);
    return rows;
}

int CountFile::total() const
{
    // A counted "NG" is part of the sum; an empty map gives 0.
    int sum = 0;
    for (const int count : m_counts)
        sum += count;
    return sum;
}

bool CountFile::writeCsv(const QString &path, QString *reason) const
{
    CsvWriter writer(path, CsvWriter::Mode::Append);
    if (!writer.open())
        return failed(path, writer.error(), reason);
    // Rows are not checked one by one: the writer remembers a failed write, and commit() then
    // returns false and cuts the appended lines off again.
    writer.writeRow({heading()});
    writer.writeRow({tr("序号"), tr("型号"), tr("数量")});
    int number = 0;
    // The empty last field ends each model's line with a comma. Counts A=3 and B=2 give "1,A,3,",
    // "2,B,2,", then "3,NG,0" and a total line numbered 4 with 5.
    for (auto it = m_counts.cbegin(); it != m_counts.cend(); ++it)
        writer.writeRow({QString::number(++number), it.key(), QString::number(it.value()),
                         QString()});
    if (!m_counts.contains(NoGood))
        writer.writeRow({QString::number(++number), NoGood, QStringLiteral("0")});
    writer.writeRow({QString::number(++number), tr("总数"), QString::number(total())});
    writer.writeTimeStamp(tr("时间:"));
    writer.writeRow({tr("用户:"), CsvWriter::user(), QString()});
    return writer.commit() || failed(path, writer.error(), reason);
}

bool CountFile::writeXlsx(const QString &path, QString *reason) const
{
    XlsxBook book(path);
    if (!book.open())
        return failed(path, book.error(), reason);
    XlsxTable table(book, tr("生产统计"), {tr("序号"), tr("型号"), tr("数量")});
    const QMap<QString, int> counted = rows();
    int number = 0;
    for (auto it = counted.cbegin(); it != counted.cend(); ++it) {
        table.nextRow();
        table.writeNumber(0, ++number, XlsxBook::Style::Integer);
        // Holds the UTF-8 bytes that the view in the next call points into, so it must outlive
        // that call.
        const QByteArray model = it.key().toUtf8();
        table.writeText(1, std::string_view(model.constData(), size_t(model.size())));
        table.writeNumber(2, it.value(), XlsxBook::Style::Integer);
    }
    table.finish();
    // A caption that is empty or only spaces is listed as the whole day.
    const QString shift = m_strShift.trimmed();
    book.addSummarySheet(tr("筛选条件"), {{tr("标题"), heading()},
                                         {tr("开始时间"), m_period.start()},
                                         {tr("结束时间"), m_period.end()},
                                         {tr("班次"), shift.isEmpty() ? tr("全天") : shift},
                                         {tr("总数"), qint64(total())},
                                         {tr("导出时间"), QDateTime::currentDateTime()},
                                         {tr("用户"), CsvWriter::user()}});
    return book.commit() || failed(path, book.error(), reason);
}
