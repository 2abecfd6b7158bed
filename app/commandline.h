#ifndef COMMANDLINE_H
#define COMMANDLINE_H

#include <QCoreApplication>
#include <QString>
#include <QStringList>

// The viewer's command line: what it asks for, and the text that answers a
// request for no window (help, version, or what is wrong with it).
class CommandLine
{
    Q_DECLARE_TR_FUNCTIONS(CommandLine)

public:
    enum class Request { Window, Help, Version, Invalid };

    // arguments: the program's name first, as QCoreApplication::arguments().
    explicit CommandLine(const QStringList &arguments);

    Request request() const { return m_request; }
    // The help or version text on stdout, or the reason on stderr.
    QString answer() const { return m_answer; }
    // Writes the answer where it belongs and gives the exit code.
    int respond() const;

private:
    static QString helpHint();

    Request m_request = Request::Window;
    QString m_answer;
};

#endif // COMMANDLINE_H
