#pragma once

#include "export/csvwriter.h"
#include "export/recordwriter.h"

// The records of an export as the described CSV file: the title line, the
// column titles, a line a record, then the total, the time and the user.
class CsvRecordWriter : public RecordWriter
{
public:
    CsvRecordWriter(RecordColumns::Kind kind, const QString &path, const Heading &heading);

    bool open() override;
    void writeRecord(const ResultRow &row, int number) override;
    bool isOk() const override;
    QString error() const override { return m_writer.error(); }
    bool commit(int count) override;

private:
    RecordColumns::Kind m_kind;
    Heading m_heading;
    CsvWriter m_writer;
};
