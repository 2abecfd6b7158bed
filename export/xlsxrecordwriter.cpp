/*
 * Lays result rows out as rows of a workbook table. open() makes the book and then the table,
 * writeRecord() fills one table row per record, and commit() finishes the table, adds the summary
 * sheet and has the book put in place. Results of the library's calls are gathered in the book, so
 * isOk() answers for the table's writes as well. The column order is fixed in titles(),
 * sheetColumn() and writeRecord() together, and a change to one has to be made in the others.
 */
#include "export/xlsxrecordwriter.h"

#include "db/period.h"
#include "db/resultrow.h"
#include "export/csvrecord.h"
#include "export/exportthumbnail.h"

#include <QDateTime>

#include <cmath>

// The book's row mode is taken from m_pictures, not from the argument, so m_pictures has to stay
// declared before m_book. A log asked for `With` pictures gets none and keeps its rows streamed.
XlsxRecordWriter::XlsxRecordWriter(RecordColumns::Kind kind, const QString &path,
                                   const Heading &heading, int sheetRows,
                                   RecordColumns::Pictures pictures)
    : m_kind(kind)
    , m_heading(heading)
    , m_nSheetRows(sheetRows)
    , m_pictures(kind == RecordColumns::Production ? pictures : RecordColumns::Pictures::Without)
    , m_book(path, m_pictures == RecordColumns::Pictures::With ? XlsxBook::Rows::Held
                                                               : XlsxBook::Rows::Streamed)
{
}

XlsxRecordWriter::~XlsxRecordWriter() = default;

bool XlsxRecordWriter::open()
{
    if (!m_book.open())
        return false;
    const QString name = m_kind == RecordColumns::Production ? tr("生产记录") : tr("日志记录");
    // Constructing the table already adds the first sheet and writes its titles, so the book has
    // to be open by now, and isOk() below covers those writes too.
    m_table = std::make_unique<XlsxTable>(m_book, name, titles(), m_nSheetRows);
    return m_book.isOk();
}

QStringList XlsxRecordWriter::titles() const
{
    QStringList titles{tr("序号"), tr("时间")};
    if (m_heading.linesNamed)
        titles << tr("产线");
    if (m_kind == RecordColumns::Log)
        return titles << tr("信息");
    titles << tr("匹配型号") << tr("相似度") << tr("消耗时间 (s)") << tr("直径 (mm)")
           << tr("厚度 (mm)") << tr("通道");
    if (m_pictures == RecordColumns::Pictures::With)
        titles << tr("缩略图");
    return titles;
}

// A chunk's column is the sheet's column of the same place: `uid` gives way
// to the number, and a named line stands after the time.
int XlsxRecordWriter::sheetColumn(int column) const
{
    if (!m_heading.linesNamed || column <= RecordColumns::Time)
        return column;
    // The line moves forward to column 2, so what stood there and after it shifts one to the
    // right: the model, at 2 when no line is named, lands at 3.
    return column == RecordColumns::lineColumn(m_kind, m_pictures) ? RecordColumns::Time + 1
                                                                    : column + 1;
}

void XlsxRecordWriter::writeRecord(const ResultRow &row, int number)
{
    m_table->nextRow();
    m_table->writeNumber(0, number, XlsxBook::Style::Integer);
    // A stored text that is no valid time still becomes a text cell inside writeTime(); the other
    // kinds go through writeText(), which leaves a null empty.
    if (row.kind(RecordColumns::Time) == ResultRow::Kind::Text)
        m_table->writeTime(1, row.text(RecordColumns::Time));
    else
        writeText(row, RecordColumns::Time);
    if (m_heading.linesNamed)
        writeText(row, RecordColumns::lineColumn(m_kind, m_pictures));
    // A log's message stands at the same chunk column as a production record's model, so this call
    // serves both kinds and completes a log row.
    writeText(row, RecordColumns::Model);
    if (m_kind == RecordColumns::Log)
        return;
    writeMeasure(row, RecordColumns::Correlate, XlsxBook::Style::Percent);
    writeMeasure(row, RecordColumns::DetectTime, XlsxBook::Style::Decimal);
    writeMeasure(row, RecordColumns::Diameter, XlsxBook::Style::Decimal);
    writeMeasure(row, RecordColumns::Height, XlsxBook::Style::Decimal);
    writeMeasure(row, RecordColumns::Channel, XlsxBook::Style::Integer);
    if (m_pictures == RecordColumns::Pictures::With)
        writeThumbnail(row);
}

// A record without a picture, or with bytes that are none, leaves its cell empty.
void XlsxRecordWriter::writeThumbnail(const ResultRow &row)
{
    if (row.kind(RecordColumns::Picture) != ResultRow::Kind::Blob)
        return;
    QSize size;
    const QByteArray png = ExportThumbnail::png(row.blob(RecordColumns::Picture), &size);
    // An empty array needs no check here, as writeImage() returns on one before it reads `size`.
    m_table->writeImage(sheetColumn(RecordColumns::Picture), png, size);
}

void XlsxRecordWriter::writeText(const ResultRow &row, int column)
{
    if (row.kind(column) == ResultRow::Kind::Null)
        return;
    // Text that passes isPlainUtf8() goes to the cell without a conversion; other text and other
    // kinds pass through QString and come out as UTF-8.
    if (row.kind(column) == ResultRow::Kind::Text && CsvRecord::isPlainUtf8(row.text(column))) {
        m_table->writeText(sheetColumn(column), row.text(column));
        return;
    }
    const QByteArray text = row.value(column).toString().toUtf8();
    // The view only points into `text`, which has to live until the call returns.
    m_table->writeText(sheetColumn(column), std::string_view(text.constData(), size_t(text.size())));
}

// A measure is a number cell; a stored text that is no number stays text,
// and NaN or an infinity, which no cell holds, is left empty and counted.
void XlsxRecordWriter::writeMeasure(const ResultRow &row, int column, XlsxBook::Style style)
{
    double value = 0;
    switch (row.kind(column)) {
    case ResultRow::Kind::Null:
        return;
    case ResultRow::Kind::Integer:
        // A double holds whole numbers exactly up to 2^53; a larger integer may be rounded.
        value = double(row.integer(column));
        break;
    case ResultRow::Kind::Real:
        value = row.real(column);
        break;
    case ResultRow::Kind::Text:
        if (!CsvRecord::parsePlainNumber(row.text(column), &value)) {
            writeText(row, column);
            return;
        }
        break;
    case ResultRow::Kind::Blob:
        writeText(row, column);
        return;
    }
    // Parsed text is tested here as well as stored reals. A null has returned above uncounted, so
    // the summary's figure covers just the values dropped here.
    if (!std::isfinite(value)) {
        ++m_nNotNumbers;
        return;
    }
    m_table->writeNumber(sheetColumn(column), value, style);
}

bool XlsxRecordWriter::isOk() const
{
    return m_book.isOk();
}

bool XlsxRecordWriter::commit(int count)
{
    if (!m_table)
        return false;
    // The filters and widths set by finish() have to be in the workbook before m_book.commit()
    // writes it out.
    m_table->finish();
    m_book.addSummarySheet(tr("筛选条件"), summary(count));
    return m_book.commit();
}

QVector<QPair<QString, QVariant>> XlsxRecordWriter::summary(int count) const
{
    const Period &period = m_heading.selection.period();
    const QString shift = period.hours().caption(QString()).trimmed();
    // The type of each variant decides its cell in addSummarySheet(), so times stay date-times and
    // counts are made qint64 rather than text.
    QVector<QPair<QString, QVariant>> lines{
        {tr("标题"), m_heading.title},
        {tr("开始时间"), period.start()},
        {tr("结束时间"), period.end()},
        {tr("班次"), shift.isEmpty() ? tr("全天") : shift},
    };
    if (m_kind == RecordColumns::Production)
        lines.append({tr("型号"), m_heading.selection.model().value_or(tr("全部型号"))});
    lines.append({tr("记录数"), qint64(count)});
    lines.append({tr("非数值（留空）"), qint64(m_nNotNumbers)});
    lines.append({tr("导出时间"), QDateTime::currentDateTime()});
    lines.append({tr("用户"), m_heading.user});
    return lines;
}
