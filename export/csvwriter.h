#pragma once

#include <QFile>
#include <QSaveFile>
#include <QStringList>
#include <QTextStream>

// Writes one CSV file line by line: fields joined by ",", each line ended by
// "\n" in text mode, in the locale's encoding without a byte-order mark.
//
// Nothing written counts until commit(): a file that is replaced keeps its
// old content until the whole new one is on disk (QSaveFile), and lines
// appended to a file are cut off again when the writing fails or is
// discarded, so the file is either complete or as it was before.
class CsvWriter
{
public:
    enum class Mode { Replace, Append };

    CsvWriter(const QString &path, Mode mode);
    ~CsvWriter();

    bool open();
    void writeRow(const QStringList &fields);
    // A closing line: the label, then the current local date and time.
    void writeTimeStamp(const QString &label);
    // True while everything written so far has reached the file.
    bool isOk() const;
    // Makes what was written part of the file; true when all of it reached
    // the disk. When it did not, the file is left as it was before open().
    bool commit();
    // Leaves the file as it was before open().
    void discard();

    // A field as written: quoted only when it would otherwise split the line.
    static QString field(const QString &text);
    // The user every export names on its closing line.
    static QString user() { return QStringLiteral("username"); }

private:
    QIODevice &device();

    Mode m_mode;
    QSaveFile m_replacement;
    QFile m_appended;
    qint64 m_nSizeBefore = 0;
    QTextStream m_stream;
    bool m_bOpen = false;
};
