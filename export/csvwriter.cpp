#include "export/csvwriter.h"

#include <QDateTime>
#include <QFileInfo>
#include <QTextCodec>
#include <QTextEncoder>

#include <algorithm>
#include <cstring>

namespace {

// Lines are written once this much has gathered: large writes, flat memory.
constexpr int BlockBytes = 256 * 1024;

constexpr int Utf8Mib = 106;

// Only a regular file can be replaced by a new one; anything else (a device
// such as /dev/full, a pipe) is written in place.
CsvWriter::Mode modeFor(const QString &path, CsvWriter::Mode mode)
{
    const QFileInfo target(path);
    if (mode == CsvWriter::Mode::Replace && target.exists() && !target.isFile())
        return CsvWriter::Mode::Append;
    return mode;
}

bool isSeparatorOrQuote(char c)
{
    return c == ',' || c == '"' || c == '\r' || c == '\n';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isAllDigits(std::string_view text)
{
    return !text.empty() && std::all_of(text.cbegin(), text.cend(), isDigit);
}

// What spreadsheets put before a text so that they show it instead of
// evaluating it.
constexpr char FormulaGuard = '\'';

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
    m_strError.clear();
    if (m_mode == Mode::Replace) {
        m_bOpen = m_replacement.open(QIODevice::WriteOnly | QIODevice::Text);
    } else {
        m_bOpen = m_appended.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text);
        m_nSizeBefore = m_appended.size();
    }
    if (m_bOpen) {
        const QTextCodec *codec = QTextCodec::codecForLocale();
        m_encoder.reset(codec->makeEncoder(QTextCodec::IgnoreHeader));
        m_bUtf8 = codec->mibEnum() == Utf8Mib;
        m_nBlockUsed = 0;
        resizeBlock(BlockBytes + BlockBytes / 4);
        m_bWriteFailed = false;
    } else {
        noteError();
    }
    return m_bOpen;
}

void CsvWriter::writeRow(const QStringList &fields)
{
    for (const QString &text : fields)
        addField(text);
    endRow();
}

void CsvWriter::writeTimeStamp(const QString &label)
{
    const QDateTime now = QDateTime::currentDateTime();
    writeRow({label, now.toString(QStringLiteral("yyyy-MM-dd")),
              now.toString(QStringLiteral("hh:mm:ss"))});
}

void CsvWriter::resizeBlock(int size)
{
    m_block.resize(size);
    m_pBlock = m_block.data();
}

// Copies into the block, which grows only for a line longer than it.
inline void CsvWriter::append(const char *data, int size)
{
    if (size == 0)
        return;   // an empty field may come without any data
    if (m_nBlockUsed + size > m_block.size())
        resizeBlock(2 * (m_nBlockUsed + size));
    std::memcpy(m_pBlock + m_nBlockUsed, data, size_t(size));
    m_nBlockUsed += size;
}

inline void CsvWriter::append(char c)
{
    append(&c, 1);
}

void CsvWriter::startField()
{
    if (m_bLineStarted)
        append(',');
    m_bLineStarted = true;
}

void CsvWriter::addField(const QString &text)
{
    startField();
    const QByteArray encoded = m_encoder->fromUnicode(field(text));
    append(encoded.constData(), encoded.size());
}

void CsvWriter::addUtf8Field(std::string_view text)
{
    if (!m_bUtf8) {
        addField(QString::fromUtf8(text.data(), int(text.size())));
        return;
    }
    startField();
    const bool quoted = std::any_of(text.cbegin(), text.cend(), isSeparatorOrQuote);
    if (quoted)
        append('"');
    if (readsAsFormula(text))
        append(FormulaGuard);
    if (!quoted) {
        append(text.data(), int(text.size()));
        return;
    }
    for (char c : text) {
        if (c == '"')
            append('"');
        append(c);
    }
    append('"');
}

void CsvWriter::addPlainField(std::string_view text)
{
    startField();
    append(text.data(), int(text.size()));
}

void CsvWriter::endRow()
{
    append('\n');
    m_bLineStarted = false;
    if (m_nBlockUsed >= BlockBytes)
        writeBlock();
}

// A short write (the disk filling up) is followed by another for the rest,
// which fails with the system's reason.
void CsvWriter::writeBlock()
{
    for (int written = 0; !m_bWriteFailed && written < m_nBlockUsed;) {
        const qint64 wrote = device().write(m_block.constData() + written, m_nBlockUsed - written);
        if (wrote > 0) {
            written += int(wrote);
        } else {
            m_bWriteFailed = true;
            noteError();
        }
    }
    m_nBlockUsed = 0;
}

// The first failure is the one that says why.
void CsvWriter::noteError()
{
    if (m_strError.isEmpty())
        m_strError = device().errorString();
}

bool CsvWriter::isOk() const
{
    return m_bOpen && !m_bWriteFailed;
}

bool CsvWriter::commit()
{
    if (!m_bOpen)
        return false;
    writeBlock();
    if (!isOk()) {
        discard();
        return false;
    }
    m_bOpen = false;
    if (m_mode == Mode::Replace) {
        if (m_replacement.commit())
            return true;
        noteError();
        return false;
    }
    if (m_appended.flush()) {
        m_appended.close();
        return true;
    }
    noteError();
    cutAppended();
    return false;
}

void CsvWriter::discard()
{
    if (!m_bOpen)
        return;
    m_bOpen = false;
    m_block.clear();
    m_pBlock = nullptr;
    m_nBlockUsed = 0;
    if (m_mode == Mode::Replace) {
        m_replacement.cancelWriting();
        m_replacement.commit();   // cancelled: removes the temporary file only
        return;
    }
    cutAppended();
}

// Lines appended to a file are cut off again; a device keeps what it got.
void CsvWriter::cutAppended()
{
    if (!m_appended.isSequential())
        m_appended.resize(m_nSizeBefore);
    m_appended.close();
}

// Text that reads as a formula gets the apostrophe first. A field holding a
// separator, a quote or a line break is quoted, inner quotes doubled, so that
// it stays one field; every other field is unchanged.
QString CsvWriter::field(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    const bool formula = readsAsFormula(std::string_view(utf8.constData(), size_t(utf8.size())));
    const QString shown = formula ? QChar(FormulaGuard) + text : text;
    const bool plain = std::none_of(shown.cbegin(), shown.cend(), [](QChar c) {
        return c.unicode() < 0x80 && isSeparatorOrQuote(char(c.unicode()));
    });
    if (plain)
        return shown;
    QString quoted = shown;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// A spreadsheet evaluates a field that begins so (a tab or a carriage return
// may hide such a start); the apostrophe makes it show the text as it is.
bool CsvWriter::readsAsFormula(std::string_view utf8)
{
    if (utf8.empty() || std::string_view("=+-@\t\r").find(utf8.front()) == std::string_view::npos)
        return false;
    return !isPlainNumber(utf8);
}

bool CsvWriter::isPlainNumber(std::string_view text)
{
    const std::string_view digits = text.substr(!text.empty() && text.front() == '-' ? 1 : 0);
    const size_t point = digits.find('.');
    if (point == std::string_view::npos)
        return isAllDigits(digits);
    return isAllDigits(digits.substr(0, point)) && isAllDigits(digits.substr(point + 1));
}
