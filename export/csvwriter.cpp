#include "export/csvwriter.h"

#include <QDateTime>

#include <algorithm>

CsvWriter::CsvWriter(const QString &path)
    : m_file(path)
{
}

bool CsvWriter::open(Mode mode)
{
    const QIODevice::OpenMode access = mode == Mode::Append
        ? QIODevice::WriteOnly | QIODevice::Append
        : QIODevice::WriteOnly | QIODevice::Truncate;
    m_bOpen = m_file.open(access | QIODevice::Text);
    if (m_bOpen)
        m_stream.setDevice(&m_file);
    return m_bOpen;
}

void CsvWriter::writeRow(const QStringList &fields)
{
    QStringList line;
    line.reserve(fields.size());
    for (const QString &text : fields)
        line << field(text);
    m_stream << line.join(QLatin1Char(',')) << '\n';
}

void CsvWriter::writeTimeStamp(const QString &label)
{
    const QDateTime now = QDateTime::currentDateTime();
    writeRow({label, now.toString(QStringLiteral("yyyy-MM-dd")),
              now.toString(QStringLiteral("hh:mm:ss"))});
}

bool CsvWriter::isOk() const
{
    return m_bOpen && m_stream.status() == QTextStream::Ok;
}

bool CsvWriter::close()
{
    if (!m_bOpen)
        return false;
    m_stream.flush();
    const bool written = isOk() && m_file.flush();
    m_file.close();
    m_bOpen = false;
    return written;
}

// A field holding a separator, a quote or a line break is quoted, inner
// quotes doubled, so that it stays one field; every other field is unchanged.
QString CsvWriter::field(const QString &text)
{
    const bool plain = std::none_of(text.cbegin(), text.cend(), [](QChar c) {
        return c == QLatin1Char(',') || c == QLatin1Char('"') || c == QLatin1Char('\r')
            || c == QLatin1Char('\n');
    });
    if (plain)
        return text;
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}
