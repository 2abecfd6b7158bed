/*
 * Times a read while a station writer works on the same file, and returns that time with the
 * station's own figures.
 */
#include "tests/benchmarks/besidestation.h"

#include <QElapsedTimer>
#include <QThread>

BesideStation BesideStation::run(const QString &path, int rowsPerSecond,
                                 const std::function<void()> &read, StationWriter::Flush flush)
{
    StationWriter station(path, flush);
    station.setRowsPerSecond(rowsPerSecond);
    station.start();
    // The station settles into its pace before the read starts.
    QThread::msleep(200);
    // Taken before and after the read, so that commits of the settling time are left out: 4 before
    // and 19 after give 15.
    const int commitsBefore = station.written();
    const double committedBefore = station.committedMs();
    QElapsedTimer clock;
    clock.start();
    read();
    BesideStation figure;
    figure.ms = clock.elapsed();
    figure.stationCommits = station.written() - commitsBefore;
    figure.stationCommitMs = station.committedMs() - committedBefore;
    station.finish();
    figure.stationWriteMs = station.longestWriteMs();
    figure.stationFailures = station.failures();
    return figure;
}
