#pragma once

#include "tools/demodb/demomodel.h"

#include <QByteArray>
#include <QVector>

class QImage;

// The JPEG pictures of the demo line, drawn once and shared by every record:
// one per model, camera channel and verdict. Small colour drawings, or grey
// pictures of a camera's size and grain.
class WheelPictures
{
public:
    WheelPictures(const QVector<DemoModel> &models, int channels, bool camera = false);

    const QByteArray &picture(int model, int channel, bool rejected) const;

private:
    int index(int model, int channel, bool rejected) const;
    static QByteArray jpeg(const QImage &image, int quality);
    // `image` in grey with a sensor's grain, which JPEG cannot squeeze away.
    static QImage cameraGrey(const QImage &image);

    int m_channels = 0;
    QVector<QByteArray> m_jpegs;
};
