#include "export/csvrecord.h"

#include "db/recordtext.h"
#include "db/resultrow.h"
#include "export/csvwriter.h"

#include <charconv>

namespace {

// Longest text read as a number here; longer ones go through QString.
constexpr size_t PlainNumberLength = 40;

// The length of the UTF-8 sequence that starts at `text`, or 0 when it is
// not a well-formed one (RFC 3629: no overlong forms, no surrogates).
int sequenceLength(const unsigned char *text, const unsigned char *end)
{
    const unsigned char lead = text[0];
    int length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xbf;
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3;
        low = lead == 0xe0 ? 0xa0 : 0x80;
        high = lead == 0xed ? 0x9f : 0xbf;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4;
        low = lead == 0xf0 ? 0x90 : 0x80;
        high = lead == 0xf4 ? 0x8f : 0xbf;
    } else {
        return 0;
    }
    if (end - text < length || text[1] < low || text[1] > high)
        return 0;
    for (int i = 2; i < length; ++i) {
        if ((text[i] & 0xc0) != 0x80)
            return 0;
    }
    return length;
}

} // namespace

CsvRecord::CsvRecord(CsvWriter &writer, const ResultRow &row)
    : m_writer(writer)
    , m_row(row)
{
}

void CsvRecord::addNumber(qint64 number)
{
    char digits[24];
    const char *end = std::to_chars(digits, digits + sizeof digits, number).ptr;
    m_writer.addPlainField(std::string_view(digits, size_t(end - digits)));
}

void CsvRecord::addText(int column)
{
    switch (m_row.kind(column)) {
    case ResultRow::Kind::Null:
        addEmpty();
        return;
    case ResultRow::Kind::Integer:
        addNumber(m_row.integer(column));
        return;
    case ResultRow::Kind::Text: {
        const std::string_view text = m_row.text(column);
        if (isPlainUtf8(text)) {
            m_writer.addUtf8Field(text);
            return;
        }
        break;
    }
    case ResultRow::Kind::Real:
    case ResultRow::Kind::Blob:
        break;
    }
    m_writer.addField(m_row.value(column).toString());
}

void CsvRecord::addDecimal(int column)
{
    addFormatted(number(column), &RecordText::writeDecimal, &RecordText::decimal);
}

void CsvRecord::addPercent(int column)
{
    addFormatted(number(column), &RecordText::writePercent, &RecordText::percent);
}

// The short form where it fits, else the full one (an infinity, a value of
// many digits). Either is ASCII without separators, and a number, never a
// formula to guard: "-inf" stays as it is.
void CsvRecord::addFormatted(double value, int (*writeShort)(double, char *),
                             QString (*format)(double))
{
    char text[RecordText::ShortTextRoom];
    const int length = writeShort(value, text);
    if (length > 0) {
        m_writer.addPlainField(std::string_view(text, size_t(length)));
        return;
    }
    const QByteArray full = format(value).toLatin1();
    m_writer.addPlainField(std::string_view(full.constData(), size_t(full.size())));
}

void CsvRecord::addEmpty()
{
    m_writer.addPlainField(std::string_view());
}

void CsvRecord::end()
{
    m_writer.endRow();
}

double CsvRecord::number(int column) const
{
    switch (m_row.kind(column)) {
    case ResultRow::Kind::Real:
        return m_row.real(column);
    case ResultRow::Kind::Integer:
        return double(m_row.integer(column));
    case ResultRow::Kind::Null:
        return 0;
    case ResultRow::Kind::Text: {
        double value = 0;
        if (parsePlainNumber(m_row.text(column), &value))
            return value;
        break;
    }
    case ResultRow::Kind::Blob:
        break;
    }
    return m_row.value(column).toDouble();
}

// Text that SQLite's own decoding reads as it stands: well-formed UTF-8
// without the two characters it replaces (U+FFFE, U+FFFF).
bool CsvRecord::isPlainUtf8(std::string_view text)
{
    const auto *at = reinterpret_cast<const unsigned char *>(text.data());
    const unsigned char *end = at + text.size();
    while (at < end) {
        if (*at < 0x80) {
            ++at;
            continue;
        }
        const int length = sequenceLength(at, end);
        if (length == 0 || (at[0] == 0xef && at[1] == 0xbf && (at[2] == 0xbe || at[2] == 0xbf)))
            return false;
        at += length;
    }
    return true;
}

// A plain number ("-12.5", as CsvWriter::isPlainNumber): read exactly as
// QString::toDouble() reads it, both rounding to the nearest double.
bool CsvRecord::parsePlainNumber(std::string_view text, double *value)
{
    if (text.size() > PlainNumberLength || !CsvWriter::isPlainNumber(text))
        return false;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), *value);
    return result.ec == std::errc() && result.ptr == text.data() + text.size();
}
