/*
 * Reads and writes whole files as bytes; only masked() decodes them, to hide the stamps that
 * differ from run to run.
 */
#include "tests/support/exportedfile.h"

#include <QFile>
#include <QRegularExpression>
#include <QTextCodec>

namespace ExportedFile {

QString masked(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("<unreadable>");
    const QByteArray bytes = file.readAll();
    QTextCodec *codec = QTextCodec::codecForLocale();
    const QString text = codec->toUnicode(bytes);
    // Decoding replaces invalid bytes, so the text encodes back to the same bytes only if they
    // were valid in the locale encoding.
    if (codec->fromUnicode(text) != bytes || bytes.startsWith("\xEF\xBB\xBF"))
        return QStringLiteral("<not plain locale text>");
    // "时间:,2024-01-02,08:00:00" becomes "时间:,<date>,<time>"; a line with more text after the
    // seconds is left alone.
    static const QRegularExpression stamp(
        QStringLiteral("^(时间:|保存时间:),\\d{4}-\\d{2}-\\d{2},\\d{2}:\\d{2}:\\d{2}$"),
        QRegularExpression::MultilineOption);
    return QString(text).replace(stamp, QStringLiteral("\\1,<date>,<time>"));
}

QByteArray bytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace ExportedFile
