#include "export/xlsxbook.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <xlsxwriter.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

constexpr int SheetNameLength = LXW_SHEETNAME_MAX;
// The summary sheet's columns, in characters.
constexpr double SummaryLabelWidth = 22;
constexpr double SummaryValueWidth = 60;

// A sheet name holds none of the characters Excel refuses in one.
QString sheetName(const QString &name)
{
    QString cleaned = name.left(SheetNameLength);
    for (QChar &c : cleaned) {
        if (QStringLiteral("[]:*?/\\").contains(c))
            c = QLatin1Char('_');
    }
    return cleaned;
}

} // namespace

XlsxBook::XlsxBook(const QString &path, Rows rows)
    : m_strPath(path)
    , m_rows(rows)
    , m_file(QFileInfo(path).absoluteDir().filePath(QFileInfo(path).fileName()
                                                        + QStringLiteral(".XXXXXX")))
    , m_tempFolder(QFile::encodeName(QDir::tempPath()))
{
}

XlsxBook::~XlsxBook()
{
    // A book not committed is dropped unwritten; the temporary file goes with it.
    if (m_pBook)
        lxw_workbook_free(m_pBook);
}

bool XlsxBook::open()
{
    // The finished book is renamed into place, which would put it where a
    // folder or a device (/dev/null, say) stands: only a file is replaced.
    const QFileInfo target(m_strPath);
    if (target.exists() && !target.isFile()) {
        fail(tr("不是普通文件"));
        return false;
    }
    if (!m_file.open()) {
        fail(m_file.errorString());
        return false;
    }
    m_file.close();
    // Readable as any exported file, not only by its writer as a temporary one.
    m_file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner
                          | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    lxw_workbook_options options {};
    options.constant_memory = m_rows == Rows::Streamed ? LXW_TRUE : LXW_FALSE;
    // Streamed rows wait in the system's folder for temporary files (TMPDIR),
    // not beside a target that may be slow to write twice (a stick, a share).
    options.tmpdir = m_tempFolder.data();
    // Sheets of a million rows may outgrow the plain zip format's 4 GB.
    options.use_zip64 = LXW_TRUE;
    m_pBook = workbook_new_opt(QFile::encodeName(m_file.fileName()).constData(), &options);
    if (!m_pBook) {
        fail(QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    addFormats();
    return true;
}

void XlsxBook::addFormats()
{
    const auto add = [this](Style style, const char *numberFormat) {
        lxw_format *format = workbook_add_format(m_pBook);
        if (numberFormat)
            format_set_num_format(format, numberFormat);
        m_formats[size_t(style)] = format;
        return format;
    };
    format_set_bold(add(Style::Header, nullptr));
    add(Style::Integer, "0");
    add(Style::Decimal, "0.000");
    add(Style::Percent, "0.000%");
    add(Style::DateTime, "yyyy-mm-dd hh:mm:ss");
}

lxw_worksheet *XlsxBook::addSheet(const QString &name)
{
    lxw_worksheet *sheet = workbook_add_worksheet(m_pBook, sheetName(name).toUtf8().constData());
    if (!sheet)
        fail(tr("无法添加工作表"));
    return sheet;
}

void XlsxBook::addSummarySheet(const QString &name,
                               const QVector<QPair<QString, QVariant>> &lines)
{
    lxw_worksheet *sheet = addSheet(name);
    if (!sheet)
        return;
    check(worksheet_set_column(sheet, 0, 0, SummaryLabelWidth, nullptr));
    check(worksheet_set_column(sheet, 1, 1, SummaryValueWidth, nullptr));
    lxw_row_t row = 0;
    for (const auto &line : lines) {
        check(worksheet_write_string(sheet, row, 0, line.first.toUtf8().constData(),
                                     format(Style::Header)));
        writeValue(sheet, row++, line.second);
    }
}

void XlsxBook::writeValue(lxw_worksheet *sheet, quint32 row, const QVariant &value)
{
    switch (value.type()) {
    case QVariant::Int:
    case QVariant::LongLong:
        check(worksheet_write_number(sheet, row, 1, value.toDouble(), format(Style::Integer)));
        return;
    case QVariant::DateTime: {
        const QDateTime moment = value.toDateTime();
        lxw_datetime cell {moment.date().year(), moment.date().month(), moment.date().day(),
                           moment.time().hour(), moment.time().minute(),
                           double(moment.time().second())};
        check(worksheet_write_datetime(sheet, row, 1, &cell, format(Style::DateTime)));
        return;
    }
    default:
        check(worksheet_write_string(sheet, row, 1, value.toString().toUtf8().constData(),
                                     nullptr));
    }
}

// The library writes a streamed sheet's rows into a temporary file without
// looking at the result: a failed write would leave the sheet without them.
void XlsxBook::checkRows(lxw_worksheet *sheet)
{
    std::FILE *rows = sheet->optimize_tmpfile;
    errno = 0;
    if (!rows || (std::fflush(rows) == 0 && !std::ferror(rows)))
        return;
    const QString folder = QDir::toNativeSeparators(QFile::decodeName(m_tempFolder));
    fail(errno != 0 ? tr("临时文件夹 %1 中的工作表写入失败：%2")
                          .arg(folder, QString::fromLocal8Bit(std::strerror(errno)))
                    : tr("临时文件夹 %1 中的工作表写入失败").arg(folder));
}

void XlsxBook::check(int result)
{
    if (result != LXW_NO_ERROR)
        fail(QString::fromUtf8(lxw_strerror(lxw_error(result))));
}

void XlsxBook::fail(const QString &reason)
{
    if (m_error.isEmpty())
        m_error = reason;
}

bool XlsxBook::commit()
{
    if (!m_pBook)
        return false;
    errno = 0;
    const lxw_error closed = workbook_close(m_pBook);
    const int closeErrno = errno;
    m_pBook = nullptr;
    // The library's own text ("Error in zip file operation") says little
    // without the system's reason behind it.
    if (closed != LXW_NO_ERROR && closeErrno != 0) {
        QString library = QString::fromUtf8(lxw_strerror(closed));
        if (library.endsWith(QLatin1Char('.')))
            library.chop(1);
        fail(QStringLiteral("%1: %2").arg(library, QString::fromLocal8Bit(std::strerror(closeErrno))));
    }
    check(closed);
    if (!isOk())
        return false;
    // rename() replaces the target in one step: a reader sees the old file
    // or the new one, never a part.
    if (std::rename(QFile::encodeName(m_file.fileName()).constData(),
                    QFile::encodeName(m_strPath).constData())
        != 0) {
        fail(QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    m_file.setAutoRemove(false);
    return true;
}
