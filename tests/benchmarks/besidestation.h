#pragma once

#include "tests/support/stationwriter.h"

#include <QString>

#include <functional>

// A read timed beside a station writing `rowsPerSecond` into the file at
// `path`, with the station's longest write (its wait for the lock
// included) and its failed writes during the read.
struct BesideStation
{
    qint64 ms = 0;
    qint64 stationWriteMs = 0;
    int stationFailures = 0;

    static BesideStation run(const QString &path, int rowsPerSecond,
                             const std::function<void()> &read,
                             StationWriter::Flush flush = StationWriter::Flush::ToDisk);
};
