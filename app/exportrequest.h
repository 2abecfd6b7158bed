#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// What a headless run of the command line writes: one page's result of a
// period into one file.
struct ExportRequest
{
    enum class Target { Production, Logs, Statistics, Report };
    enum class Format { Csv, Xlsx, Pdf };

    Target target = Target::Production;
    QDateTime from;
    QDateTime to;
    QString shift;                   // empty: the whole day
    std::optional<QString> model;    // production records of one model
    std::optional<int> logClass;     // log records of one kind
    Format format = Format::Csv;
    QString out;
};
