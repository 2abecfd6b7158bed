/*
 * Writes exported records to a CSV file in three stages: open() puts down the title lines,
 * writeRecord() adds a line per record, and commit() adds the closing lines and makes the file
 * final. The record kind and the heading's linesNamed choose the columns in both open() and
 * writeRecord(), so the two must change together.
 */
#include "export/csvrecordwriter.h"

#include "export/csvrecord.h"

CsvRecordWriter::CsvRecordWriter(RecordColumns::Kind kind, const QString &path,
                                 const Heading &heading)
    : m_kind(kind)
    , m_heading(heading)
    , m_writer(path, CsvWriter::Mode::Replace)
{
}

bool CsvRecordWriter::open()
{
    // Must succeed before any row is written, as the writer creates its text encoder here.
    if (!m_writer.open())
        return false;
    m_writer.writeRow({m_heading.title});
    QStringList titles{QStringLiteral("序号"), QStringLiteral("时间")};
    if (m_heading.linesNamed)
        titles << QStringLiteral("产线");
    if (m_kind == RecordColumns::Production)
        titles << QStringLiteral("匹配型号") << QStringLiteral("相似度")
               << QStringLiteral("消耗时间") << QStringLiteral("直径") << QStringLiteral("厚度");
    else
        titles << QStringLiteral("信息");
    m_writer.writeRow(titles);
    return true;
}

// The described format has no channel column: a record's line holds the
// fields it always held, and the plant's line beside its time only where the
// file holds several lines.
void CsvRecordWriter::writeRecord(const ResultRow &row, int number)
{
    CsvRecord record(m_writer, row);
    record.addNumber(number);
    record.addText(RecordColumns::Time);
    // Same place as in the titles: after the time, before the kind's own fields.
    if (m_heading.linesNamed)
        record.addText(RecordColumns::lineColumn(m_kind));
    if (m_kind == RecordColumns::Production) {
        record.addText(RecordColumns::Model);
        record.addPercent(RecordColumns::Correlate);
        record.addDecimal(RecordColumns::DetectTime);
        record.addDecimal(RecordColumns::Diameter);
        record.addDecimal(RecordColumns::Height);
    } else {
        // The empty field after the message leaves a trailing comma, as in "7,time,message,".
        record.addText(RecordColumns::Message);
        record.addEmpty();
    }
    record.end();
}

bool CsvRecordWriter::isOk() const
{
    return m_writer.isOk();
}

bool CsvRecordWriter::commit(int count)
{
    // The count is the caller's; nothing here tallies records. An earlier failed write makes the
    // final commit() return false.
    m_writer.writeRow({QStringLiteral("总数"), QString::number(count)});
    m_writer.writeTimeStamp(m_kind == RecordColumns::Production ? QStringLiteral("时间:")
                                                                 : QStringLiteral("保存时间:"));
    m_writer.writeRow({QStringLiteral("用户:"), m_heading.user, QString()});
    return m_writer.commit();
}
