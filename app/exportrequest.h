#pragma once

#include "quality/qualitymeasure.h"

#include <QDateTime>
#include <QString>

#include <optional>

// What a headless run of the command line writes: one page's result of a
// period into one file.
struct ExportRequest
{
    enum class Target { Production, Logs, Statistics, Report, Quality };
    enum class Format { Csv, Xlsx, Pdf };

    Target target = Target::Production;
    QDateTime from;
    QDateTime to;
    QString shift;                   // empty: the whole day
    std::optional<QString> model;    // production records or quality of one model
    std::optional<int> logClass;     // log records of one kind
    std::optional<QString> line;     // over the plant, one line; all lines when none
    QualityMeasure measure;          // the measure of a quality export
    Format format = Format::Csv;
    QString out;
};
