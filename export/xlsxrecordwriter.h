#pragma once

#include "export/recordwriter.h"
#include "export/xlsxbook.h"
#include "export/xlsxtable.h"

#include <QCoreApplication>

#include <memory>

// The records of an export as an Excel workbook: a sheet of records (more
// where they do not fit one) with column titles in the interface language,
// numbers as number cells, the match score as a percentage and the time as
// a date-time, then a sheet naming the period, the shift, the model, the
// record count, the values that were no numbers and the export time.
class XlsxRecordWriter : public RecordWriter
{
    Q_DECLARE_TR_FUNCTIONS(XlsxRecordWriter)

public:
    // `sheetRows`: the rows a sheet may have, header included. Production
    // records `With` pictures get a last column of thumbnails.
    XlsxRecordWriter(RecordColumns::Kind kind, const QString &path, const Heading &heading,
                     int sheetRows = XlsxTable::SheetRows,
                     RecordColumns::Pictures pictures = RecordColumns::Pictures::Without);
    ~XlsxRecordWriter() override;

    bool open() override;
    void writeRecord(const ResultRow &row, int number) override;
    bool isOk() const override;
    QString error() const override { return m_book.error(); }
    bool commit(int count) override;

private:
    QStringList titles() const;
    int sheetColumn(int column) const;
    QVector<QPair<QString, QVariant>> summary(int count) const;
    void writeText(const ResultRow &row, int column);
    void writeMeasure(const ResultRow &row, int column, XlsxBook::Style style);
    void writeThumbnail(const ResultRow &row);

    RecordColumns::Kind m_kind;
    Heading m_heading;
    int m_nSheetRows;
    RecordColumns::Pictures m_pictures;
    XlsxBook m_book;
    std::unique_ptr<XlsxTable> m_table;
    int m_nNotNumbers = 0;   // NaN and infinities, written as empty cells
};
