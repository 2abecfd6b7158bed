#pragma once

#include <QString>

#include <string_view>

class CsvWriter;
class ResultRow;

// The line of one record in an export, written field by field from the
// current row of a chunk. Each field holds what QSqlQuery::value() would
// have given for the column, in the formats of RecordText; the usual stored
// values (UTF-8 text, numbers, NULL) go to the file without a QVariant or a
// QString, every other one through the same conversions as QVariant.
class CsvRecord
{
public:
    CsvRecord(CsvWriter &writer, const ResultRow &row);

    void addNumber(qint64 number);
    // As value(column).toString().
    void addText(int column);
    // As RecordText::decimal(value(column).toDouble()).
    void addDecimal(int column);
    // As RecordText::percent(value(column).toDouble()).
    void addPercent(int column);
    void addEmpty();
    // Ends the line.
    void end();

    // Stored text that can be written as it stands: well-formed UTF-8 that
    // SQLite's own decoding keeps unchanged.
    static bool isPlainUtf8(std::string_view text);
    // Stored text that is a plain number ("-12.5"), read as QString::toDouble().
    static bool parsePlainNumber(std::string_view text, double *value);

private:
    void addFormatted(double value, int (*writeShort)(double, char *), QString (*format)(double));
    // As value(column).toDouble().
    double number(int column) const;

    CsvWriter &m_writer;
    const ResultRow &m_row;
};
