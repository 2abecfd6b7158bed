#include "export/csvwriter.h"

#include <QDateTime>
#include <QFileInfo>

#include <algorithm>

namespace {

// Only a regular file can be replaced by a new one; anything else (a device
// such as /dev/full, a pipe) is written in place.
CsvWriter::Mode modeFor(const QString &path, CsvWriter::Mode mode)
{
    const QFileInfo target(path);
    if (mode == CsvWriter::Mode::Replace && target.exists() && !target.isFile())
        return CsvWriter::Mode::Append;
    return mode;
}

} // namespace

CsvWriter::CsvWriter(const QString &path, Mode mode)
    : m_mode(modeFor(path, mode))
    , m_replacement(path)
    , m_appended(path)
{
}

CsvWriter::~CsvWriter()
{
    discard();
}

QIODevice &CsvWriter::device()
{
    if (m_mode == Mode::Replace)
        return m_replacement;
    return m_appended;
}

bool CsvWriter::open()
{
    if (m_mode == Mode::Replace) {
        m_bOpen = m_replacement.open(QIODevice::WriteOnly | QIODevice::Text);
    } else {
        m_bOpen = m_appended.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text);
        m_nSizeBefore = m_appended.size();
    }
    if (m_bOpen)
        m_stream.setDevice(&device());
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

bool CsvWriter::commit()
{
    if (!m_bOpen)
        return false;
    m_stream.flush();
    if (!isOk()) {
        discard();
        return false;
    }
    m_bOpen = false;
    if (m_mode == Mode::Replace)
        return m_replacement.commit();
    if (m_appended.flush()) {
        m_appended.close();
        return true;
    }
    m_appended.resize(m_nSizeBefore);
    m_appended.close();
    return false;
}

void CsvWriter::discard()
{
    if (!m_bOpen)
        return;
    m_bOpen = false;
    m_stream.setDevice(nullptr);
    if (m_mode == Mode::Replace) {
        m_replacement.cancelWriting();
        m_replacement.commit();   // cancelled: removes the temporary file only
        return;
    }
    m_appended.resize(m_nSizeBefore);
    m_appended.close();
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
