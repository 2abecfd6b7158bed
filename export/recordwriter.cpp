/*
 * Maps a path to a format by its ending, and a format to the writer that RecordFileExport then
 * drives.
 */
#include "export/recordwriter.h"

#include "export/csvrecordwriter.h"
#include "export/xlsxrecordwriter.h"

RecordWriter::Format RecordWriter::formatOf(const QString &path)
{
    // "a.XLSX" gives a workbook; "a.xls" or a name without an ending gives CSV.
    return path.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive) ? Format::Xlsx
                                                                         : Format::Csv;
}

std::unique_ptr<RecordWriter> RecordWriter::create(Format format, RecordColumns::Kind kind,
                                                   const QString &path, const Heading &heading,
                                                   RecordColumns::Pictures pictures)
{
    if (format == Format::Xlsx)
        return std::make_unique<XlsxRecordWriter>(kind, path, heading, XlsxTable::SheetRows,
                                                  pictures);
    // `pictures` is not passed on, so asking for them with CSV is ignored without an error.
    return std::make_unique<CsvRecordWriter>(kind, path, heading);
}
