#pragma once

#include "export/xlsxbook.h"

#include <QByteArray>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVector>

#include <string>
#include <string_view>

// A table of a workbook: a bold header row, frozen and with an autofilter,
// then one row after the other. A table longer than a sheet continues on
// further sheets, each with the header row again; column widths fit the
// longest value of each column.
class XlsxTable
{
public:
    // The most rows a sheet has, its header row included.
    static constexpr int SheetRows = 1048576;
    // The longest text a cell holds, in characters.
    static constexpr int CellText = 32767;

    // `sheetRows`: the rows a sheet may have; tests make it small.
    XlsxTable(XlsxBook &book, const QString &sheetName, const QStringList &titles,
              int sheetRows = SheetRows);

    // Starts the next row, on a new sheet when this one is full.
    void nextRow();
    void writeNumber(int column, double value, XlsxBook::Style style);
    // A string cell, never a formula, whatever it begins with; a text longer
    // than a cell holds is cut with a note saying so.
    void writeText(int column, std::string_view utf8);
    // A date-time cell for a stored time ("yyyy-MM-dd hh:mm:ss"); anything
    // else stays as the text it is.
    void writeTime(int column, std::string_view text);
    // A picture (PNG of `size` pixels) in the cell, the row and the column
    // made big enough for it. Needs a book whose rows are held.
    void writeImage(int column, const QByteArray &png, const QSize &size);
    // Sets the filters and widths of every sheet; the last call.
    void finish();

private:
    void startSheet();
    void closeSheet();
    void widen(int column, int width);

    XlsxBook &m_book;
    QString m_strName;
    QStringList m_titles;
    int m_nSheetRows;
    QVector<lxw_worksheet *> m_sheets;
    QVector<int> m_widths;   // the widest value of each column, in characters
    int m_nRow = 0;          // of the current sheet; 0: the header row
    std::string m_cell;      // a text's room, NUL-terminated for the library
};
