#pragma once

#include "tests/support/stationwriter.h"

#include <QString>

#include <functional>

// A read timed beside a station writing `rowsPerSecond` into the file at
// `path`, with the station's longest write (its wait for the lock
// included), its failed writes during the read, and its commits during the
// read: how many, and how long they took all told (while one flushes, no
// reader can read).
struct BesideStation
{
    qint64 ms = 0;
    qint64 stationWriteMs = 0;
    int stationFailures = 0;
    int stationCommits = 0;
    double stationCommitMs = 0;

    static BesideStation run(const QString &path, int rowsPerSecond,
                             const std::function<void()> &read,
                             StationWriter::Flush flush = StationWriter::Flush::ToDisk);
};
