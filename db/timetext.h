#pragma once

#include <QDateTime>
#include <QString>

#include <string_view>

// Every time the station stores, and every bound the viewer compares with it,
// is text in this form; it sorts like the moments it stands for.
namespace TimeText {

inline QString format()
{
    return QStringLiteral("yyyy-MM-dd hh:mm:ss");
}

inline QString of(const QDateTime &dateTime)
{
    return dateTime.toString(format());
}

// The first `count` characters of a stamp's UTF-8 text as SQLite's substr()
// counts them (its day, its hour), so that rows grouped in C++ fall where
// the same grouping in SQL puts them: a byte from 0xc0 up starts a
// character that takes the continuation bytes (0x80 to 0xbf) after it, any
// other byte is a character of its own.
inline std::string_view firstCharacters(std::string_view text, int count)
{
    size_t end = 0;
    for (int character = 0; character < count && end < text.size(); ++character) {
        const auto lead = static_cast<unsigned char>(text[end++]);
        while (lead >= 0xc0 && end < text.size()
               && (static_cast<unsigned char>(text[end]) & 0xc0) == 0x80)
            ++end;
    }
    return text.substr(0, end);
}

} // namespace TimeText
