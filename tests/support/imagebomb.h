#pragma once

#include <QByteArray>
#include <QSize>

// Images whose header claims far more pixels than their bytes hold.
namespace ImageBomb {

// A PNG whose header claims `claimed` 8-bit RGB pixels, followed by a few
// bytes of pixel data: its size reads from the header, a decode fails.
QByteArray png(const QSize &claimed);

// A JPEG whose frame header claims `claimed` pixels, followed by the scan of
// an 8 x 8 picture: its size reads from the header, a decode fails.
QByteArray jpeg(const QSize &claimed);

} // namespace ImageBomb
