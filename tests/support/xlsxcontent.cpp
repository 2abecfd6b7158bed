/*
 * Reads an .xlsx package by having an external unzip process print each XML part and pulling the
 * wanted elements out with a stream reader. The constructor collects the sheet names, then the
 * style formats and shared strings, and last the cells, because parsing a sheet resolves both
 * lookups on the spot. Cell and row queries are answered from the stored hashes. The frozen pane
 * and the filter range are read from the archive anew at each call, so the file must still be
 * there then.
 */
#include "tests/support/xlsxcontent.h"

#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QXmlStreamReader>

namespace {

// The number formats a workbook may use without naming them.
QString builtInFormat(int id)
{
    static const QHash<int, QString> formats{
        {0, QString()}, {1, QStringLiteral("0")}, {2, QStringLiteral("0.00")},
        {9, QStringLiteral("0%")}, {10, QStringLiteral("0.00%")}, {49, QStringLiteral("@")}};
    // An id outside the table gives a visible marker, so 14 becomes "builtin 14" and cannot pass
    // for General's empty code.
    return formats.value(id, QStringLiteral("builtin %1").arg(id));
}

} // namespace

XlsxContent::XlsxContent(const QString &path)
    : m_strPath(path)
{
    QXmlStreamReader workbook(part(QStringLiteral("xl/workbook.xml")));
    while (!workbook.atEnd()) {
        if (workbook.readNext() == QXmlStreamReader::StartElement
            && workbook.name() == QLatin1String("sheet"))
            m_sheetNames << workbook.attributes().value(QStringLiteral("name")).toString();
    }
    m_styleFormats = readFormats();
    m_sharedStrings = readSharedStrings();
    // readSheet() writes through m_cells[sheet], so the vector needs its full size first.
    m_cells.resize(m_sheetNames.size());
    for (int sheet = 0; sheet < m_sheetNames.size(); ++sheet)
        readSheet(sheet);
}

QByteArray XlsxContent::part(const QString &name) const
{
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), m_strPath, name});
    // A program that does not start, a timeout and a failing exit code all end as an empty array,
    // on which the XML loops stop at once and find nothing.
    if (!unzip.waitForFinished(60000) || unzip.exitCode() != 0)
        return QByteArray();
    return unzip.readAllStandardOutput();
}

QStringList XlsxContent::readFormats() const
{
    QHash<int, QString> named;
    QStringList styles;
    bool inCellStyles = false;
    QXmlStreamReader xml(part(QStringLiteral("xl/styles.xml")));
    while (!xml.atEnd()) {
        xml.readNext();
        // Other lists in the styles part, such as cellStyleXfs, hold xf elements too. A cell's
        // style number counts only those inside cellXfs, so taking others would shift every index.
        if (xml.isEndElement() && xml.name() == QLatin1String("cellXfs"))
            inCellStyles = false;
        if (!xml.isStartElement())
            continue;
        const QXmlStreamAttributes attributes = xml.attributes();
        const int id = attributes.value(QStringLiteral("numFmtId")).toInt();
        if (xml.name() == QLatin1String("numFmt"))
            named.insert(id, attributes.value(QStringLiteral("formatCode")).toString());
        else if (xml.name() == QLatin1String("cellXfs"))
            inCellStyles = true;
        else if (inCellStyles && xml.name() == QLatin1String("xf"))
            styles << named.value(id, builtInFormat(id));
    }
    return styles;
}

// A workbook written in memory keeps its texts in one table, a cell naming its entry.
QStringList XlsxContent::readSharedStrings() const
{
    QStringList strings;
    QXmlStreamReader xml(part(QStringLiteral("xl/sharedStrings.xml")));
    while (!xml.atEnd()) {
        xml.readNext();
        // Each si adds an entry even without text, which keeps the indexes right. A text split
        // into runs has several t elements: "ab" and "cd" join to "abcd".
        if (xml.isStartElement() && xml.name() == QLatin1String("si"))
            strings << QString();
        else if (xml.isStartElement() && xml.name() == QLatin1String("t") && !strings.isEmpty())
            strings.last() += xml.readElementText();
    }
    return strings;
}

void XlsxContent::readSheet(int sheet)
{
    // Relies on the sheet parts being numbered in workbook order: index 0 reads sheet1.xml.
    QXmlStreamReader xml(part(QStringLiteral("xl/worksheets/sheet%1.xml").arg(sheet + 1)));
    QString reference;
    Cell cell;
    while (!xml.atEnd()) {
        xml.readNext();
        // The cell is stored at its end tag, once its value is known. For type "s" that value is
        // still an index, so "3" is replaced by the fourth shared string.
        if (xml.isEndElement() && xml.name() == QLatin1String("c")) {
            if (cell.type == QLatin1String("s"))
                cell.value = m_sharedStrings.value(cell.value.toInt());
            m_cells[sheet].insert(reference, cell);
        }
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("c")) {
            const QXmlStreamAttributes attributes = xml.attributes();
            reference = attributes.value(QStringLiteral("r")).toString();
            // A fresh Cell drops the previous value, so a cell with only a style stays empty.
            // Without an `s` attribute toInt() gives 0, the first style.
            cell = Cell{attributes.value(QStringLiteral("t")).toString(), QString(),
                        m_styleFormats.value(attributes.value(QStringLiteral("s")).toInt())};
        } else if (xml.name() == QLatin1String("v") || xml.name() == QLatin1String("t")) {
            cell.value = xml.readElementText();
        }
    }
}

XlsxContent::Cell XlsxContent::cell(int sheet, const QString &reference) const
{
    return m_cells.value(sheet).value(reference);
}

int XlsxContent::rowCount(int sheet) const
{
    // The key from its first digit on is the row: "B12" and "C12" both leave "12" and count once.
    QSet<QString> rows;
    for (auto it = m_cells.value(sheet).cbegin(); it != m_cells.value(sheet).cend(); ++it)
        rows.insert(it.key().mid(it.key().indexOf(QRegularExpression(QStringLiteral("[0-9]")))));
    return rows.size();
}

QString XlsxContent::frozenAt(int sheet) const
{
    QXmlStreamReader xml(part(QStringLiteral("xl/worksheets/sheet%1.xml").arg(sheet + 1)));
    while (!xml.atEnd()) {
        // A pane that is merely split has another state and leaves the result empty.
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("pane")
            && xml.attributes().value(QStringLiteral("state")) == QLatin1String("frozen"))
            return xml.attributes().value(QStringLiteral("topLeftCell")).toString();
    }
    return QString();
}

QString XlsxContent::autoFilter(int sheet) const
{
    QXmlStreamReader xml(part(QStringLiteral("xl/worksheets/sheet%1.xml").arg(sheet + 1)));
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement
            && xml.name() == QLatin1String("autoFilter"))
            return xml.attributes().value(QStringLiteral("ref")).toString();
    }
    return QString();
}
