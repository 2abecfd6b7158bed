/*
 * Encodes rows as data for PostgreSQL's COPY, each row led by the same two fields, line and
 * generation. encode() tries the binary form first; the first value that does not fit its column's
 * type ends that attempt, and all rows are then encoded as text, so one stream never mixes the two
 * forms. m_binary records which form the bytes have.
 */
#include "ship/copystream.h"

#include <QtEndian>

#include <cstring>
#include <limits>

namespace {

// The binary form's signature, then its flags and the length of its header
// extension, both zero.
const QByteArray BinaryHeader("PGCOPY\n\377\r\n\0\0\0\0\0\0\0\0\0", 19);
// A field count of -1 ends the binary form.
const QByteArray BinaryTrailer("\377\377", 2);
// A length of -1 marks NULL and no bytes follow it; a length of 0 is an empty value.
constexpr qint32 NullLength = -1;

template<typename Number>
void appendNetworkOrder(QByteArray &data, Number number)
{
    char bytes[sizeof number];
    qToBigEndian(number, bytes);
    data.append(bytes, int(sizeof number));
}

// The template argument sets the field's width, so callers name it: qint32 gives 4 length bytes
// and 4 of data, qint64 gives 4 and 8.
template<typename Number>
void appendNumberField(QByteArray &data, Number number)
{
    appendNetworkOrder<qint32>(data, sizeof number);
    appendNetworkOrder(data, number);
}

void appendBytesField(QByteArray &data, const QByteArray &bytes)
{
    appendNetworkOrder<qint32>(data, bytes.size());
    data += bytes;
}

// The line's integers come as 64-bit numbers; other types are no whole number.
bool wholeNumber(const QVariant &value, qint64 &number)
{
    // The stored type is tested, not whether it converts: a QVariant holding the text "12" would
    // convert to a number too.
    if (value.userType() != QMetaType::LongLong && value.userType() != QMetaType::Int)
        return false;
    number = value.toLongLong();
    return true;
}

} // namespace

CopyStream CopyStream::encode(const QString &line, int generation, const QVector<QVariantList> &rows,
                              const QVector<Type> &types)
{
    CopyStream stream;
    if (rows.isEmpty())
        return stream;
    stream.m_binary = encodeBinary(line, generation, rows, types, stream.m_bytes);
    // The assignment replaces the partial binary data that a failed attempt leaves in m_bytes.
    if (!stream.m_binary)
        stream.m_bytes = encodeText(line, generation, rows, types);
    return stream;
}

bool CopyStream::encodeBinary(const QString &line, int generation, const QVector<QVariantList> &rows,
                              const QVector<Type> &types, QByteArray &data)
{
    QByteArray prefix;
    // The field count covers line and generation as well: five types give 7. These leading bytes
    // are equal in each row, so they are built once.
    appendNetworkOrder<qint16>(prefix, qint16(2 + types.size()));
    appendBytesField(prefix, line.toUtf8());
    appendNumberField<qint32>(prefix, generation);
    data = BinaryHeader;
    data.reserve(rows.size() * (prefix.size() + types.size() * 12));
    for (const QVariantList &row : rows) {
        Q_ASSERT(row.size() == types.size());
        data += prefix;
        for (int column = 0; column < row.size(); ++column) {
            if (!appendBinaryField(data, row.at(column), types.at(column)))
                return false;
        }
    }
    data += BinaryTrailer;
    return true;
}

bool CopyStream::appendBinaryField(QByteArray &data, const QVariant &value, Type type)
{
    if (value.isNull()) {
        appendNetworkOrder(data, NullLength);
        return true;
    }
    qint64 number = 0;
    const bool whole = wholeNumber(value, number);
    switch (type) {
    case Type::Text:
        appendBytesField(data, value.toString().toUtf8());
        return true;
    case Type::Bytes:
        appendBytesField(data, value.toByteArray());
        return true;
    case Type::Integer:
        // A number beyond 32 bits is not cut off: 2147483648 returns false here, which sends all
        // the rows to the text form.
        if (!whole || number < std::numeric_limits<qint32>::min() || number > std::numeric_limits<qint32>::max())
            return false;
        appendNumberField<qint32>(data, qint32(number));
        return true;
    case Type::BigInt:
        if (whole)
            appendNumberField<qint64>(data, number);
        return whole;
    case Type::Double: {
        if (!whole && value.userType() != QMetaType::Double)
            return false;
        // A whole number rounds to the nearest double, as the server's input of its digits does.
        const double real = whole ? double(number) : value.toDouble();
        // The bit pattern is copied because a conversion to an integer would turn 1.5 into 1; as
        // an integer it can be put in network byte order.
        quint64 bits = 0;
        std::memcpy(&bits, &real, sizeof bits);
        appendNumberField<quint64>(data, bits);
        return true;
    }
    }
    return false;
}

QByteArray CopyStream::encodeText(const QString &line, int generation, const QVector<QVariantList> &rows,
                                  const QVector<Type> &types)
{
    QByteArray prefix;
    appendEscaped(prefix, line.toUtf8());
    prefix += '\t' + QByteArray::number(generation);
    QByteArray data;
    data.reserve(rows.size() * 64);
    for (const QVariantList &row : rows) {
        data += prefix;
        for (int column = 0; column < row.size(); ++column) {
            data += '\t';
            appendTextField(data, row.at(column), types.at(column));
        }
        data += '\n';
    }
    return data;
}

void CopyStream::appendTextField(QByteArray &data, const QVariant &value, Type type)
{
    // Only NULL is written with a single backslash; a text value \N has its backslash doubled and
    // so stays text.
    if (value.isNull())
        data += "\\N";
    else if (type == Type::Bytes)
        data += "\\\\x" + value.toByteArray().toHex(); // bytea's hex form, its backslash escaped
    else
        appendEscaped(data, value.toString().toUtf8());
}

// A raw tab would start a new column and a raw newline a new row. Going byte by byte is enough,
// since UTF-8 uses no ASCII byte inside a longer character.
void CopyStream::appendEscaped(QByteArray &data, const QByteArray &text)
{
    for (const char c : text) {
        switch (c) {
        case '\\': data += "\\\\"; break;
        case '\t': data += "\\t"; break;
        case '\n': data += "\\n"; break;
        case '\r': data += "\\r"; break;
        default: data += c;
        }
    }
}
