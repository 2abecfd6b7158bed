#pragma once

#include <QByteArray>
#include <QSize>

// A record's picture made small for a workbook cell: decoded at its reduced
// size straight away (the reader scales as it decodes), encoded as PNG.
namespace ExportThumbnail {

// The box a thumbnail fits, its aspect kept; in pixels.
constexpr QSize Box(96, 72);

// The PNG of `picture` fitted into Box, and its size in `size`; empty when
// the bytes are no picture.
QByteArray png(const QByteArray &picture, QSize *size);

} // namespace ExportThumbnail
