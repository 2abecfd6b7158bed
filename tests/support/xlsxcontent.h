#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

// An .xlsx file read back for a test: its parts unzipped with `unzip`, its
// sheets' cells and their number formats parsed from the XML.
class XlsxContent
{
public:
    struct Cell
    {
        QString type;     // the XML's `t`: "inlineStr", "s", "str", or empty for a number
        QString value;    // the text (a shared one looked up), or the number as written
        QString format;   // the cell's number format code; empty for General
    };

    explicit XlsxContent(const QString &path);

    // False when the file is no zip or lacks its workbook.
    bool isValid() const { return !m_sheetNames.isEmpty(); }
    QStringList sheetNames() const { return m_sheetNames; }
    // A part of the package, such as "xl/worksheets/sheet1.xml"; empty when missing.
    QByteArray part(const QString &name) const;
    // The cell at `reference` ("B2") of the `sheet`th sheet (from 0); a
    // missing cell is a default Cell.
    Cell cell(int sheet, const QString &reference) const;
    // The number of rows of the sheet that hold a cell.
    int rowCount(int sheet) const;
    // Of the sheet: the frozen pane's top-left cell and the autofilter's range.
    QString frozenAt(int sheet) const;
    QString autoFilter(int sheet) const;

private:
    void readSheet(int sheet);
    QStringList readFormats() const;
    QStringList readSharedStrings() const;

    QString m_strPath;
    QStringList m_sheetNames;
    QStringList m_styleFormats;   // the format code of each cell style
    QStringList m_sharedStrings;
    QVector<QHash<QString, Cell>> m_cells;
};
