#pragma once

#include <QString>

// Reads an exported CSV file for comparison with an expected text.
namespace ExportedFile {

// The file's text with the date and time of its closing stamp line replaced
// by "<date>" and "<time>". The bytes must be the locale encoding of that
// text, without a byte-order mark and with bare "\n" line ends; otherwise a
// marker text says what is wrong.
QString masked(const QString &path);

// The file's bytes; empty when it cannot be read.
QByteArray bytes(const QString &path);

// Writes `bytes` as the whole file, as an earlier export would have left it;
// false when it cannot be written.
bool write(const QString &path, const QByteArray &bytes);

} // namespace ExportedFile
