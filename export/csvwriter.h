#pragma once

#include <QByteArray>
#include <QFile>
#include <QSaveFile>
#include <QStringList>

#include <memory>
#include <string_view>

class QTextEncoder;

// Writes one CSV file line by line: fields joined by ",", each line ended by
// "\n" in text mode, in the locale's encoding without a byte-order mark.
// Lines are gathered and written in large blocks.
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

    // A line field by field, ended by endRow(). A field is quoted where
    // field() quotes it.
    void addField(const QString &text);
    // Text given as valid UTF-8, guarded and quoted as field() does.
    void addUtf8Field(std::string_view text);
    // ASCII text that never needs quotes, such as a number.
    void addPlainField(std::string_view text);
    void endRow();

    // True while everything written so far has reached the file.
    bool isOk() const;
    // What the system said when the file could not be opened or written;
    // empty while nothing failed.
    QString error() const { return m_strError; }
    // Makes what was written part of the file; true when all of it reached
    // the disk. When it did not, the file is left as it was before open().
    bool commit();
    // Leaves the file as it was before open().
    void discard();

    // A field as written: text that a spreadsheet would evaluate as a formula
    // gets a leading apostrophe, and a field is quoted only when it would
    // otherwise split the line.
    static QString field(const QString &text);
    // Text that begins with "=", "+", "-", "@", a tab or a carriage return and
    // is no plain number ("-3.5" stays a number).
    static bool readsAsFormula(std::string_view utf8);
    // Digits with an optional leading minus and decimal point, as "-12.5".
    static bool isPlainNumber(std::string_view text);
    // The user every export names on its closing line.
    static QString user() { return QStringLiteral("username"); }

private:
    QIODevice &device();
    void startField();
    void append(const char *data, int size);
    void append(char c);
    void resizeBlock(int size);
    void writeBlock();
    void noteError();
    void cutAppended();

    Mode m_mode;
    QSaveFile m_replacement;
    QFile m_appended;
    qint64 m_nSizeBefore = 0;
    std::unique_ptr<QTextEncoder> m_encoder;
    bool m_bUtf8 = false;   // whether the locale's encoding is UTF-8
    QByteArray m_block;   // lines not yet written, in its first m_nBlockUsed bytes
    char *m_pBlock = nullptr;
    int m_nBlockUsed = 0;
    bool m_bLineStarted = false;
    bool m_bOpen = false;
    bool m_bWriteFailed = false;
    QString m_strError;
};
