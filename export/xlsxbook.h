#pragma once

#include <QCoreApplication>
#include <QPair>
#include <QString>
#include <QVariant>
#include <QVector>
#include <QTemporaryFile>

#include <array>

struct lxw_format;
struct lxw_workbook;
struct lxw_worksheet;

// An Excel workbook (.xlsx) written through libxlsxwriter, by default in its
// constant memory mode: each row goes to a temporary file once the next one
// starts, so memory stays flat however many rows the sheets get. That mode
// takes no pictures: a book with pictures holds its rows until commit().
//
// The workbook is written into a temporary file beside the target and put
// in its place by commit(), so a file that is replaced keeps its old content
// unless the whole new one is on disk; a book not committed leaves nothing.
class XlsxBook
{
    Q_DECLARE_TR_FUNCTIONS(XlsxBook)

public:
    // The cell formats every sheet of the book shares.
    enum class Style { Header, Integer, Decimal, Percent, DateTime, Count };

    // Where the rows wait until the book is written.
    enum class Rows { Streamed, Held };

    explicit XlsxBook(const QString &path, Rows rows = Rows::Streamed);
    ~XlsxBook();

    XlsxBook(const XlsxBook &) = delete;
    XlsxBook &operator=(const XlsxBook &) = delete;

    // False, with error() saying why, when the file cannot be made or the
    // path names something else than a file (a folder, a device).
    bool open();
    // A new sheet after the others, named `name` (cut to the 31 characters a
    // sheet name may have); null when it cannot be added.
    lxw_worksheet *addSheet(const QString &name);
    lxw_format *format(Style style) const { return m_formats[size_t(style)]; }
    // A sheet of two columns, a label and its value a line: a number, a
    // date-time or a text cell as the value is one.
    void addSummarySheet(const QString &name, const QVector<QPair<QString, QVariant>> &lines);

    // Notes the result of a libxlsxwriter call; the first failure sticks.
    void check(int result);
    // Notes whether the rows of `sheet` streamed so far reached its
    // temporary file.
    void checkRows(lxw_worksheet *sheet);
    bool isOk() const { return m_error.isEmpty(); }
    QString error() const { return m_error; }

    // Writes the workbook and puts it at the path; true when it is there.
    bool commit();

private:
    void addFormats();
    void writeValue(lxw_worksheet *sheet, quint32 row, const QVariant &value);
    void fail(const QString &reason);

    QString m_strPath;
    Rows m_rows;
    QTemporaryFile m_file;
    QByteArray m_tempFolder;   // where the library keeps streamed rows until commit()
    lxw_workbook *m_pBook = nullptr;
    std::array<lxw_format *, size_t(Style::Count)> m_formats {};
    QString m_error;
};
