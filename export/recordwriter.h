#pragma once

#include "db/recordselection.h"
#include "export/recordcolumns.h"

#include <QString>

#include <memory>

class ResultRow;

// The file an export writes its records into, one record at a time from the
// current row of a chunk (columns as RecordColumns gives them): a CSV file
// or an Excel workbook. Nothing written counts until commit(): a file that
// is replaced keeps its old content unless the whole new one is written.
class RecordWriter
{
public:
    enum class Format { Csv, Xlsx };

    // What a file says about the records it holds.
    struct Heading
    {
        QString title;   // the page's title line
        QString user;
        RecordSelection selection;
        // The records are of several of the plant's lines: each names its
        // line (RecordColumns::lineColumn()) beside its time.
        bool linesNamed = false;
    };

    virtual ~RecordWriter() = default;

    // The format a file name asks for: ".xlsx" an Excel workbook, else CSV.
    static Format formatOf(const QString &path);
    // A workbook `With` pictures gets each record's thumbnail; a CSV file never.
    static std::unique_ptr<RecordWriter>
    create(Format format, RecordColumns::Kind kind, const QString &path, const Heading &heading,
           RecordColumns::Pictures pictures = RecordColumns::Pictures::Without);

    // Starts the file with its heading and column titles; false when it
    // cannot be written.
    virtual bool open() = 0;
    // Writes the record of the chunk's current row as the `number`th.
    virtual void writeRecord(const ResultRow &row, int number) = 0;
    // True while everything written so far could be written.
    virtual bool isOk() const = 0;
    // What the system or the writer said when the file could not be made or
    // written; empty while nothing failed.
    virtual QString error() const = 0;
    // Closes the file after `count` records; true when all of it is on disk.
    virtual bool commit(int count) = 0;
};
