#ifndef COMMANDLINE_H
#define COMMANDLINE_H

#include "app/exportrequest.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>

class QCommandLineParser;

// The viewer's command line: what it asks for, and the text that answers a
// request for no window (help, version, or what is wrong with it).
class CommandLine
{
    Q_DECLARE_TR_FUNCTIONS(CommandLine)

public:
    // Invalid: a command line that may hold Qt's GUI options, read again
    // once they are taken out; RefusedExport: an export whose values are
    // wrong, answered at once.
    enum class Request { Window, Help, Version, Invalid, Export, RefusedExport, DueReports };

    // arguments: the program's name first, as QCoreApplication::arguments().
    explicit CommandLine(const QStringList &arguments);

    Request request() const { return m_request; }
    // The help or version text on stdout, or the reason on stderr.
    QString answer() const { return m_answer; }
    // Writes the answer where it belongs and gives the exit code.
    int respond() const;
    // The file a headless run writes; valid for Request::Export.
    const ExportRequest &exportRequest() const { return m_export; }

    // The exit codes of a headless run beside 0 (written): input refused
    // before anything was read, and a database or file that failed.
    static constexpr int Refused = 1;
    static constexpr int Failed = 2;

private:
    void readExport(const QCommandLineParser &parser);
    QString exportProblem(const QCommandLineParser &parser);
    QString readFilters(const QCommandLineParser &parser);
    QString readModel(const QCommandLineParser &parser);
    QString readFormat(const QCommandLineParser &parser);
    static QString helpHint();

    Request m_request = Request::Window;
    QString m_answer;
    ExportRequest m_export;
};

#endif // COMMANDLINE_H
