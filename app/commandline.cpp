/*
 * Turns the program's arguments into one kind of request, plus either an answer text or a filled
 * export request. The constructor parses and picks the kind; for an export it goes on through
 * readExport(), exportProblem(), readFilters(), readModel() and readFormat(), which fill m_export
 * step by step. Each step returns an empty string to go on, or the text of the first problem,
 * which ends the chain. Later steps rely on earlier ones, above all on the target being known.
 * respond() then writes the answer and gives the exit code.
 */
#include "app/commandline.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QHash>

#include <cstdio>

namespace {

// Converts to the local 8-bit encoding for the console. fputs() adds no line end, so a text has to
// bring its own, as those ending in helpHint() do.
void write(std::FILE *stream, const QString &text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

// The same constants define the options and look them up in the parser, so a name cannot differ
// between the two.
const QString ExportOption = QStringLiteral("export");
const QString FromOption = QStringLiteral("from");
const QString ToOption = QStringLiteral("to");
const QString ShiftOption = QStringLiteral("shift");
const QString ModelOption = QStringLiteral("model");
const QString KindOption = QStringLiteral("kind");
const QString LineOption = QStringLiteral("line");
const QString MeasureOption = QStringLiteral("measure");
const QString FormatOption = QStringLiteral("format");
const QString OutOption = QStringLiteral("out");
const QString DueReportsOption = QStringLiteral("due-reports");

// Serves both to check a name and to translate it. Callers test contains() first, because value()
// on an unknown name would quietly give a default enumerator. The table is built at the first
// call.
const QHash<QString, ExportRequest::Target> &targets()
{
    static const QHash<QString, ExportRequest::Target> names{
        {QStringLiteral("production"), ExportRequest::Target::Production},
        {QStringLiteral("logs"), ExportRequest::Target::Logs},
        {QStringLiteral("statistics"), ExportRequest::Target::Statistics},
        {QStringLiteral("report"), ExportRequest::Target::Report},
        {QStringLiteral("quality"), ExportRequest::Target::Quality}};
    return names;
}

const QHash<QString, ExportRequest::Format> &formats()
{
    static const QHash<QString, ExportRequest::Format> names{
        {QStringLiteral("csv"), ExportRequest::Format::Csv},
        {QStringLiteral("xlsx"), ExportRequest::Format::Xlsx},
        {QStringLiteral("pdf"), ExportRequest::Format::Pdf}};
    return names;
}

// The `class` of alarm, running-state and usage records.
const QHash<QString, int> &logKinds()
{
    static const QHash<QString, int> names{{QStringLiteral("alarm"), 1},
                                           {QStringLiteral("running"), 4},
                                           {QStringLiteral("usage"), 5}};
    return names;
}

// A bound as the stored times are written, with or without its seconds, or
// a day alone: from its first second, or up to its last one for an end.
QDateTime readBound(const QString &text, bool isEnd)
{
    // fromString() must match the whole text, so the patterns are tried in turn: "2024-05-06
    // 14:30" fails the first two and passes the third as 14:30:00, for a start and an end alike.
    for (const char *format : {"yyyy-MM-dd hh:mm:ss", "yyyy-MM-ddThh:mm:ss", "yyyy-MM-dd hh:mm"}) {
        const QDateTime bound = QDateTime::fromString(text, QLatin1String(format));
        if (bound.isValid())
            return bound;
    }
    // Only a day alone depends on isEnd: "2024-05-06" becomes 00:00:00 as a start and 23:59:59 as
    // an end. Anything else gives an invalid time, which exportProblem() turns into a message.
    const QDate day = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
    return day.isValid() ? QDateTime(day, isEnd ? QTime(23, 59, 59) : QTime(0, 0)) : QDateTime();
}

// The format an output file's name asks for; a report is a PDF.
ExportRequest::Format formatOfName(const QString &out, ExportRequest::Target target)
{
    // Lower-cased because the table's keys are: "Day.XLSX" gives Xlsx. An unknown or absent suffix
    // falls back to the target's default, so "day.txt" means Pdf for a report and Csv for the
    // other targets.
    const QString suffix = QFileInfo(out).suffix().toLower();
    if (formats().contains(suffix))
        return formats().value(suffix);
    return target == ExportRequest::Target::Report ? ExportRequest::Format::Pdf
                                                   : ExportRequest::Format::Csv;
}

// An option with a value name, the last string, must be followed by a value, or parse() fails. The
// due-reports option has none and is a plain switch.
QList<QCommandLineOption> exportOptions()
{
    return {
        {ExportOption, CommandLine::tr("不打开窗口，把一页的结果写入文件：production、logs、statistics、report 或 quality"),
         QStringLiteral("what")},
        {FromOption, CommandLine::tr("时段的开始（yyyy-MM-dd 或 yyyy-MM-dd hh:mm:ss）"), QStringLiteral("time")},
        {ToOption, CommandLine::tr("时段的结束（yyyy-MM-dd 为当天的最后一秒）"), QStringLiteral("time")},
        {ShiftOption, CommandLine::tr("班次表中的班次名称；不指定为全天"), QStringLiteral("name")},
        {ModelOption, CommandLine::tr("只导出这个型号的生产记录；quality 必须指定型号"), QStringLiteral("name")},
        {KindOption, CommandLine::tr("只导出这类日志：alarm、running 或 usage"), QStringLiteral("kind")},
        {LineOption, CommandLine::tr("读取工厂数据库时只导出这条产线；不指定为全部产线"),
         QStringLiteral("name")},
        {MeasureOption, CommandLine::tr("quality 分析的测量项：diameter、height、score 或 time"),
         QStringLiteral("measure")},
        {FormatOption, CommandLine::tr("文件格式：csv、xlsx 或 pdf；不指定时按文件名"), QStringLiteral("format")},
        {OutOption, CommandLine::tr("要写入的文件"), QStringLiteral("file")},
        {DueReportsOption, CommandLine::tr("把已结束、尚未写过的班次报告（pdf 和 xlsx）写入设置中的 reportFolder")},
    };
}

} // namespace

CommandLine::CommandLine(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(tr("轮毂检测线的生产记录、统计与日志查看程序"));
    // Options of its own rather than Qt's built-in ones, which process() alone
    // answers (by ending the program) and which list Qt's GUI options only
    // once a display is open.
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help"), QStringLiteral("?")},
                                  tr("列出选项后退出"));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     tr("显示版本后退出"));
    parser.addOptions({help, version});
    parser.addOptions(exportOptions());

    // parse() only reports errors and leaves it to this code to answer them. The order of the
    // branches settles a line with several options: help wins over version, version over due
    // reports, and those over an export. With nothing set and no stray word, m_request keeps its
    // initial Window.
    if (!parser.parse(arguments)) {
        m_request = Request::Invalid;
        m_answer = parser.errorText() + QLatin1Char('\n') + helpHint();
    } else if (parser.isSet(help)) {
        m_request = Request::Help;
        m_answer = parser.helpText();
    } else if (parser.isSet(version)) {
        m_request = Request::Version;
        m_answer = QCoreApplication::applicationName() + QLatin1Char(' ')
            + QCoreApplication::applicationVersion() + QLatin1Char('\n');
    } else if (parser.isSet(DueReportsOption)) {
        m_request = Request::DueReports;
    } else if (parser.isSet(ExportOption)) {
        readExport(parser);
    } else if (!parser.positionalArguments().isEmpty()) {
        // The viewer takes no file or word: a mistyped option such as
        // "version" is said, not silently ignored behind an opened window.
        m_request = Request::Invalid;
        m_answer = tr("多余的参数：%1").arg(parser.positionalArguments().join(QLatin1Char(' ')))
            + QLatin1Char('\n') + helpHint();
    }
}

void CommandLine::readExport(const QCommandLineParser &parser)
{
    // exportProblem() may have filled part of m_export before it met a problem, so the request
    // kind, not the content of m_export, tells whether the export can be used.
    const QString problem = exportProblem(parser);
    m_request = problem.isEmpty() ? Request::Export : Request::RefusedExport;
    if (!problem.isEmpty())
        m_answer = problem + QLatin1Char('\n') + helpHint();
}

// What is wrong with the export asked for; empty when it can run. Fills
// m_export as it goes.
QString CommandLine::exportProblem(const QCommandLineParser &parser)
{
    const QString target = parser.value(ExportOption);
    if (!targets().contains(target))
        return tr("未知的导出内容：%1").arg(target);
    // Set before anything else because readFilters(), readModel() and readFormat() decide by the
    // target which options apply.
    m_export.target = targets().value(target);
    // Presence is checked before the values are read, so that a forgotten option is named as
    // missing and not reported as an unreadable time.
    for (const QString &required : {FromOption, ToOption, OutOption}) {
        if (!parser.isSet(required))
            return tr("缺少 --%1").arg(required);
    }
    m_export.from = readBound(parser.value(FromOption), false);
    m_export.to = readBound(parser.value(ToOption), true);
    if (!m_export.from.isValid())
        return tr("无法识别的时间：%1").arg(parser.value(FromOption));
    if (!m_export.to.isValid())
        return tr("无法识别的时间：%1").arg(parser.value(ToOption));
    // Equal bounds pass. The same day given for both is a full day, since its end is read as
    // 23:59:59.
    if (m_export.to < m_export.from)
        return tr("结束时间早于开始时间");
    m_export.out = parser.value(OutOption);
    // Without the option this is empty, which stands for the whole day. Whether a named shift
    // exists is only known once the database is open, so HeadlessExport::write() checks it; the
    // same goes for the model and the line.
    m_export.shift = parser.value(ShiftOption);
    if (parser.isSet(LineOption))
        m_export.line = parser.value(LineOption);
    return readFilters(parser);
}

// The model, the measure, the kind of log and the format, each only where
// it applies.
QString CommandLine::readFilters(const QCommandLineParser &parser)
{
    const QString problem = readModel(parser);
    if (!problem.isEmpty())
        return problem;
    // An option that does not fit the target is refused rather than ignored, so nobody takes an
    // unfiltered file for a filtered one.
    const bool logs = m_export.target == ExportRequest::Target::Logs;
    if (parser.isSet(KindOption) && !logs)
        return tr("--kind 只用于 logs");
    if (parser.isSet(KindOption)) {
        if (!logKinds().contains(parser.value(KindOption)))
            return tr("未知的日志类别：%1").arg(parser.value(KindOption));
        // "running" stores 4. Without the option logClass stays unset, and the export passes on no
        // class to select by.
        m_export.logClass = logKinds().value(parser.value(KindOption));
    }
    return readFormat(parser);
}

// A quality export needs a model and a measure; production takes a model.
QString CommandLine::readModel(const QCommandLineParser &parser)
{
    const bool quality = m_export.target == ExportRequest::Target::Quality;
    const bool production = m_export.target == ExportRequest::Target::Production;
    if (parser.isSet(ModelOption) && !production && !quality)
        return tr("--model 只用于 production 和 quality");
    if (parser.isSet(MeasureOption) && !quality)
        return tr("--measure 只用于 quality");
    if (parser.isSet(ModelOption))
        m_export.model = parser.value(ModelOption);
    // The other targets are done here; what follows is demanded of a quality export alone.
    if (!quality)
        return QString();
    // The export later dereferences the model without a test, so a quality request must not get
    // past this point without one.
    for (const QString &required : {ModelOption, MeasureOption}) {
        if (!parser.isSet(required))
            return tr("缺少 --%1").arg(required);
    }
    // fromKey() does two jobs: it says whether the key is known and puts the measure into
    // m_export.
    if (!QualityMeasure::fromKey(parser.value(MeasureOption), m_export.measure))
        return tr("未知的测量项：%1").arg(parser.value(MeasureOption));
    return QString();
}

// A report is a PDF, a quality export a CSV or PDF, the records and counts
// a CSV or workbook.
QString CommandLine::readFormat(const QCommandLineParser &parser)
{
    if (parser.isSet(FormatOption) && !formats().contains(parser.value(FormatOption)))
        return tr("未知的文件格式：%1").arg(parser.value(FormatOption));
    // An explicit format wins over the file name: "--format csv --out day.pdf" writes CSV into
    // day.pdf. The file name is used only when the option is absent, so m_export.out must be set
    // by now.
    m_export.format = parser.isSet(FormatOption) ? formats().value(parser.value(FormatOption))
                                                 : formatOfName(m_export.out, m_export.target);
    // The check covers a format taken from the file name too: a report to "day.xlsx" is refused
    // just as one with "--format xlsx".
    const bool pdf = m_export.format == ExportRequest::Format::Pdf;
    switch (m_export.target) {
    case ExportRequest::Target::Report:
        return pdf ? QString() : tr("报告只能写成 pdf");
    case ExportRequest::Target::Quality:
        return m_export.format != ExportRequest::Format::Xlsx ? QString()
                                                               : tr("quality 只能写成 csv 或 pdf");
    case ExportRequest::Target::Production:
    case ExportRequest::Target::Logs:
    case ExportRequest::Target::Statistics:
        break;
    }
    // Reached by the records and counts only, for which CSV and workbook both pass.
    return pdf ? tr("pdf 只用于 report 和 quality") : QString();
}

QString CommandLine::helpHint()
{
    return tr("%1 --help 列出可用的选项").arg(QCoreApplication::applicationName())
        + QLatin1Char('\n');
}

int CommandLine::respond() const
{
    // Requests still to be carried out write nothing here, and their 0 says nothing about how the
    // run will end. There is no default label, so a compiler can point out an enumerator added
    // later.
    switch (m_request) {
    case Request::Help:
    case Request::Version:
        write(stdout, m_answer);
        return 0;
    case Request::Invalid:
    case Request::RefusedExport:
        write(stderr, m_answer);
        return Refused;
    case Request::Window:
    case Request::Export:
    case Request::DueReports:
        break;
    }
    return 0;
}
