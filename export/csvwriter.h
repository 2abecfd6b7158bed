#pragma once

#include <QFile>
#include <QStringList>
#include <QTextStream>

// Writes one CSV file line by line: fields joined by ",", each line ended by
// "\n" in text mode, in the locale's encoding without a byte-order mark.
//
// A write error (the file cannot be opened, a full disk) is remembered, so
// the caller learns at close() whether the whole file reached the disk.
class CsvWriter
{
public:
    enum class Mode { Truncate, Append };

    explicit CsvWriter(const QString &path);

    bool open(Mode mode);
    void writeRow(const QStringList &fields);
    // A closing line: the label, then the current local date and time.
    void writeTimeStamp(const QString &label);
    // True while everything written so far has reached the file.
    bool isOk() const;
    // Flushes and closes the file; true when the whole file was written.
    bool close();

    // A field as written: quoted only when it would otherwise split the line.
    static QString field(const QString &text);

private:
    QFile m_file;
    QTextStream m_stream;
    bool m_bOpen = false;
};
