#include "app/commandline.h"

#include <QCommandLineParser>

#include <cstdio>

namespace {

void write(std::FILE *stream, const QString &text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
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
    } else if (!parser.positionalArguments().isEmpty()) {
        // The viewer takes no file or word: a mistyped option such as
        // "version" is said, not silently ignored behind an opened window.
        m_request = Request::Invalid;
        m_answer = tr("多余的参数：%1").arg(parser.positionalArguments().join(QLatin1Char(' ')))
            + QLatin1Char('\n') + helpHint();
    }
}

QString CommandLine::helpHint()
{
    return tr("%1 --help 列出可用的选项").arg(QCoreApplication::applicationName())
        + QLatin1Char('\n');
}

int CommandLine::respond() const
{
    switch (m_request) {
    case Request::Help:
    case Request::Version:
        write(stdout, m_answer);
        return 0;
    case Request::Invalid:
        write(stderr, m_answer);
        return 1;
    case Request::Window:
        break;
    }
    return 0;
}
