/*
 * Converts between Windows-1252 bytes and UTF-16 text through one table for 0x80..0x9F, the range
 * where the two differ. Decoding indexes the table by byte, encoding searches it for the
 * character. Both treat the undefined bytes alike, so a byte string turned into text and back
 * comes out unchanged.
 */
#include "text/Windows1252.h"

#include <array>

namespace kanalino {

namespace {

// 0x80..0x9F; 0 marks the five undefined bytes, which map to the C1 control of that value.
constexpr std::array<char16_t, 32> kHigh{
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

char16_t decode(unsigned char byte) {
    if (byte >= 0x80 && byte <= 0x9F && kHigh[byte - 0x80] != 0)
        return kHigh[byte - 0x80];
    return byte;
}

} // namespace

QString fromWindows1252(const QByteArray& bytes) {
    QString text;
    text.reserve(bytes.size());
    for (char c : bytes)
        text.append(QChar(decode(static_cast<unsigned char>(c))));
    return text;
}

QByteArray toWindows1252(const QString& text) {
    QByteArray bytes;
    bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A character beyond 16 bits is one character and one '?', as Windows converts it.
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            bytes.append('?');
            ++i;
            continue;
        }
        const char16_t u = text[i].unicode();
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            bytes.append(static_cast<char>(u));
            continue;
        }
        char out = '?';
        for (int i = 0; i < 32; ++i) {
            // U+20AC equals entry 0 and becomes 0x80. U+0081 equals no stored character, but entry
            // 1 is 0, so it becomes 0x81. U+0080 meets neither test, as entry 0 is taken, and
            // stays '?'.
            if (kHigh[i] == u || (kHigh[i] == 0 && u == 0x80 + i)) {
                out = static_cast<char>(0x80 + i);
                break;
            }
        }
        bytes.append(out);
    }
    return bytes;
}

} // namespace kanalino
