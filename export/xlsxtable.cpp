/*
 * Writes a table row by row through libxlsxwriter, going on to a new sheet when one is full.
 * nextRow() moves m_nRow on, and the write methods put their cells into that row of the last
 * sheet, so it has to be called before the cells of each record. Column widths are gathered over
 * all sheets as cells are written and applied in finish(). While no sheet could be added, the
 * write methods do nothing, and failed library calls are noted in the book.
 */
#include "export/xlsxtable.h"

#include <QDate>

#include <xlsxwriter.h>

#include <cmath>

namespace {

// Widths in characters: a column is never narrower than a short number nor
// wider than a long message is worth.
constexpr int NarrowestColumn = 6;
constexpr int WidestColumn = 80;
// Room beside the text for the filter's button.
constexpr int FilterButtonRoom = 3;
// A date-time cell shows "yyyy-mm-dd hh:mm:ss".
constexpr int DateTimeWidth = 19;
// A picture's room around it in its cell, in pixels; and what a character
// of the default font and a point of a row's height are in pixels.
constexpr int ImageMargin = 2;
constexpr double PixelsPerCharacter = 7;
constexpr double PixelsPerPoint = 4.0 / 3;
// The oldest date a workbook counts its days from.
constexpr int FirstYear = 1900;

// The width of UTF-8 text in characters, a wide (non-ASCII) one counting two.
int displayWidth(std::string_view utf8)
{
    int width = 0;
    for (const char c : utf8) {
        // Only the first byte of a character counts; continuation bytes, 0x80 to 0xbf, add
        // nothing. "厚度 (mm)" gives 2 + 2 + 5 = 9.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80)
            ++width;
        else if (byte >= 0xc0)
            width += 2;
        // Stopping at the widest column also keeps a very long text from being read to its end.
        if (width >= WidestColumn)
            return WidestColumn;
    }
    return width;
}

// The number of characters of UTF-8 text, and where the `limit`th ends.
size_t characterCount(std::string_view utf8, size_t limit, size_t *cut)
{
    size_t count = 0;
    *cut = utf8.size();
    for (size_t i = 0; i < utf8.size(); ++i) {
        if ((static_cast<unsigned char>(utf8[i]) & 0xc0) == 0x80)
            continue;
        // The cut falls on the first byte of the character after the `limit`th, so no character is
        // split. For "ab厚c" and a limit of 3 it is 5; with 4 or more it stays at the full size, 6.
        if (count == limit)
            *cut = i;
        ++count;
    }
    return count;
}

// The caller makes sure that `at + length` lies within the text. Signs and blanks are refused, so
// a value read is never negative.
bool readDigits(std::string_view text, size_t at, size_t length, int *value)
{
    *value = 0;
    for (size_t i = at; i < at + length; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        *value = *value * 10 + (text[i] - '0');
    }
    return true;
}

// A stored time "yyyy-MM-dd hh:mm:ss" that names a moment a sheet can show.
bool parseTime(std::string_view text, lxw_datetime *moment)
{
    int second = 0;
    // The length is tested first, as the indexing and readDigits() after it rely on all 19 bytes
    // being there.
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != ' '
        || text[13] != ':' || text[16] != ':' || !readDigits(text, 0, 4, &moment->year)
        || !readDigits(text, 5, 2, &moment->month) || !readDigits(text, 8, 2, &moment->day)
        || !readDigits(text, 11, 2, &moment->hour) || !readDigits(text, 14, 2, &moment->min)
        || !readDigits(text, 17, 2, &second))
        return false;
    moment->sec = second;
    // The digits cannot give a negative number, so upper bounds are enough for the clock:
    // "24:00:00" is refused and stays text.
    return moment->year >= FirstYear && QDate::isValid(moment->year, moment->month, moment->day)
        && moment->hour < 24 && moment->min < 60 && second < 60;
}

} // namespace

XlsxTable::XlsxTable(XlsxBook &book, const QString &sheetName, const QStringList &titles,
                     int sheetRows)
    : m_book(book)
    , m_strName(sheetName)
    , m_titles(titles)
    , m_nSheetRows(qMax(2, sheetRows))
    , m_widths(titles.size(), NarrowestColumn)
{
    // A title sets the first width of its column: "相似度" takes 6 characters and 3 for the button,
    // so that column starts at 9.
    for (int column = 0; column < titles.size(); ++column)
        widen(column, displayWidth(titles.at(column).toStdString()) + FilterButtonRoom);
    startSheet();
}

void XlsxTable::startSheet()
{
    // The count is read before the new sheet is appended, so the second sheet of "生产记录" is named
    // "生产记录 (2)".
    const QString name = m_sheets.isEmpty()
        ? m_strName
        : QStringLiteral("%1 (%2)").arg(m_strName).arg(m_sheets.size() + 1);
    lxw_worksheet *sheet = m_book.addSheet(name);
    if (!sheet)
        return;
    m_sheets.append(sheet);
    m_nRow = 0;
    // The header has to be written before any record, since a streamed row cannot be filled once a
    // later one has begun.
    for (int column = 0; column < m_titles.size(); ++column)
        m_book.check(worksheet_write_string(sheet, 0, lxw_col_t(column),
                                            m_titles.at(column).toUtf8().constData(),
                                            m_book.format(XlsxBook::Style::Header)));
    worksheet_freeze_panes(sheet, 1, 0);
}

// Has to run while m_nRow and the last sheet are still those of the sheet being closed, because
// the filter spans from the header to m_nRow.
void XlsxTable::closeSheet()
{
    if (m_sheets.isEmpty())
        return;
    m_book.checkRows(m_sheets.last());
    m_book.check(worksheet_autofilter(m_sheets.last(), 0, 0, lxw_row_t(m_nRow),
                                      lxw_col_t(m_titles.size() - 1)));
}

void XlsxTable::nextRow()
{
    // Row indexes start at 0 with the header. With 3 rows a sheet, records take rows 1 and 2; the
    // next call finds 2 + 1 >= 3 and starts a sheet whose first record is again at row 1.
    if (m_nRow + 1 >= m_nSheetRows) {
        closeSheet();
        startSheet();
    }
    ++m_nRow;
}

void XlsxTable::writeNumber(int column, double value, XlsxBook::Style style)
{
    if (m_sheets.isEmpty())
        return;
    m_book.check(worksheet_write_number(m_sheets.last(), lxw_row_t(m_nRow), lxw_col_t(column),
                                        value, m_book.format(style)));
    // A number's width goes by its style, not its digits: 6 characters for an integer, 10 for the
    // others.
    widen(column, style == XlsxBook::Style::Integer ? NarrowestColumn : NarrowestColumn + 4);
}

void XlsxTable::writeText(int column, std::string_view utf8)
{
    if (m_sheets.isEmpty())
        return;
    m_cell.assign(utf8.data(), utf8.size());
    // More bytes than a cell's characters may still be few enough characters.
    if (utf8.size() > size_t(CellText)) {
        size_t cut = 0;
        // This pass only counts; its cut is not used, as the length of the note depends on the
        // count.
        const size_t whole = characterCount(utf8, 0, &cut);
        if (whole > size_t(CellText)) {
            const QString note =
                QCoreApplication::translate("XlsxTable", "…（已截断，原文共 %1 个字符）").arg(whole);
            // The note takes its room out of the cell's limit. For 40000 characters the
            // untranslated note is 20 long, so 32747 characters of the text are kept.
            characterCount(utf8, size_t(CellText - note.size()), &cut);
            m_cell.assign(utf8.data(), cut);
            m_cell += note.toStdString();
        }
    }
    m_book.check(worksheet_write_string(m_sheets.last(), lxw_row_t(m_nRow), lxw_col_t(column),
                                        m_cell.c_str(), nullptr));
    widen(column, displayWidth(utf8));
}

void XlsxTable::writeTime(int column, std::string_view text)
{
    lxw_datetime moment {};
    // A moment left half filled by a failed parse is dropped here, and without a sheet writeText()
    // returns by itself.
    if (m_sheets.isEmpty() || !parseTime(text, &moment)) {
        writeText(column, text);
        return;
    }
    m_book.check(worksheet_write_datetime(m_sheets.last(), lxw_row_t(m_nRow), lxw_col_t(column),
                                          &moment, m_book.format(XlsxBook::Style::DateTime)));
    widen(column, DateTimeWidth);
}

void XlsxTable::writeImage(int column, const QByteArray &png, const QSize &size)
{
    if (m_sheets.isEmpty() || png.isEmpty())
        return;
    lxw_worksheet *sheet = m_sheets.last();
    lxw_image_options options {};
    options.x_offset = ImageMargin;
    options.y_offset = ImageMargin;
    m_book.check(worksheet_insert_image_buffer_opt(
        sheet, lxw_row_t(m_nRow), lxw_col_t(column),
        reinterpret_cast<const unsigned char *>(png.constData()), size_t(png.size()), &options));
    // Row heights are in points and column widths in characters: a picture of 120 by 80 pixels
    // needs (80 + 4) / (4 / 3) = 63 points and 124 / 7, rounded up to 18 characters.
    const double height = (size.height() + 2 * ImageMargin) / PixelsPerPoint;
    m_book.check(worksheet_set_row(sheet, lxw_row_t(m_nRow), height, nullptr));
    widen(column, int(std::ceil((size.width() + 2 * ImageMargin) / PixelsPerCharacter)));
}

// nextRow() has closed the earlier sheets, so only the last is closed here. Widths wait until now
// because a later row may still widen a column on every sheet.
void XlsxTable::finish()
{
    closeSheet();
    for (lxw_worksheet *sheet : qAsConst(m_sheets)) {
        for (int column = 0; column < m_widths.size(); ++column)
            m_book.check(worksheet_set_column(sheet, lxw_col_t(column), lxw_col_t(column),
                                              m_widths.at(column) + 1, nullptr));
    }
}

// Widths only grow, up to WidestColumn. `column` has to be one of the titled columns, as m_widths
// has one entry for each title.
void XlsxTable::widen(int column, int width)
{
    if (width > m_widths.at(column))
        m_widths[column] = qMin(width, WidestColumn);
}
