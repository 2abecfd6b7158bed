#pragma once

#include <QByteArray>
#include <QString>
#include <QVariantList>
#include <QVector>

// One table's rows of a chunk, encoded for COPY ... FROM STDIN. When every
// value is of its column's type, the rows go in COPY's binary form
// (network-order numbers, texts as UTF-8 bytes, pictures as raw bytes), which
// the server stores without parsing a digit. A value of another type (a text
// in a number column, a number beyond its column's range) sends its rows in
// COPY's text form instead, so that the server judges that value by its own
// input rules, taking what it always took and refusing what it refused.
class CopyStream
{
public:
    // The types of the plant's columns the shipper writes.
    enum class Type { Text, Integer, BigInt, Double, Bytes };

    CopyStream() = default;

    // `rows`, whose columns are of `types`, each row after the `line` and
    // `generation` it belongs to.
    static CopyStream encode(const QString &line, int generation, const QVector<QVariantList> &rows,
                             const QVector<Type> &types);

    bool isEmpty() const { return m_bytes.isEmpty(); }
    bool isBinary() const { return m_binary; }
    const QByteArray &bytes() const { return m_bytes; }

private:
    static bool encodeBinary(const QString &line, int generation, const QVector<QVariantList> &rows,
                             const QVector<Type> &types, QByteArray &data);
    static bool appendBinaryField(QByteArray &data, const QVariant &value, Type type);
    static QByteArray encodeText(const QString &line, int generation, const QVector<QVariantList> &rows,
                                 const QVector<Type> &types);
    static void appendTextField(QByteArray &data, const QVariant &value, Type type);
    static void appendEscaped(QByteArray &data, const QByteArray &text);

    QByteArray m_bytes;
    bool m_binary = false;
};
