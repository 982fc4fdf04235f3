// Popup texts as typed: any text, halves of surrogate pairs included. Both encodings keep the
// unreserved characters, write every other byte as "%" and two upper-case hex digits, and
// decode back to the message: in Windows-1252 with one "?" for each character it lacks, in
// UTF-8 with "?" for each half of a pair.

#include "FuzzCheck.h"
#include "box/PopupText.h"
#include "box/kinds/telnet/PopupSender.h"
#include "text/Windows1252.h"

#include <QString>
#include <QStringDecoder>

#include <cstdint>
#include <cstring>
#include <unordered_map>

using namespace kanalino;

namespace {

bool isUnreserved(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1; // lower case is not written
}

// The bytes behind the encoded text; every byte that needs no escape must not have one.
QByteArray decoded(const QByteArray& encoded) {
    QByteArray bytes;
    for (qsizetype i = 0; i < encoded.size(); ++i) {
        const char c = encoded[i];
        if (c != '%') {
            FUZZ_CHECK(isUnreserved(c));
            bytes.append(c);
            continue;
        }
        FUZZ_CHECK(i + 2 < encoded.size());
        const int high = hexDigit(encoded[i + 1]);
        const int low = hexDigit(encoded[i + 2]);
        FUZZ_CHECK(high >= 0 && low >= 0);
        const char byte = char(high << 4 | low);
        FUZZ_CHECK(!isUnreserved(byte));
        bytes.append(byte);
        i += 2;
    }
    return bytes;
}

// The Windows-1252 byte of one character (a code point), '?' when the code page lacks it.
char windows1252Of(char32_t character) {
    static const std::unordered_map<char32_t, char> bytes = [] {
        std::unordered_map<char32_t, char> table;
        for (int byte = 0; byte < 256; ++byte) {
            const QString back = fromWindows1252(QByteArray(1, char(byte)));
            FUZZ_CHECK(back.size() == 1);
            table.emplace(back.front().unicode(), char(byte));
        }
        return table;
    }();
    const auto found = bytes.find(character);
    return found == bytes.end() ? '?' : found->second;
}

void checkWindows1252(const QString& message) {
    const QByteArray bytes = decoded(encodePopupText(message));
    QByteArray expected;
    for (qsizetype i = 0; i < message.size(); ++i) {
        char32_t character = message[i].unicode();
        if (message[i].isHighSurrogate() && i + 1 < message.size() &&
            message[i + 1].isLowSurrogate()) {
            character = QChar::surrogateToUcs4(message[i], message[i + 1]);
            ++i;
        }
        expected.append(windows1252Of(character));
    }
    FUZZ_CHECK(bytes == expected);
}

void checkUtf8(const QString& message) {
    const QByteArray bytes = decoded(encodePopupTextUtf8(message));
    QString expected = message;
    for (qsizetype i = 0; i < expected.size(); ++i) {
        if (expected[i].isHighSurrogate() && i + 1 < expected.size() &&
            expected[i + 1].isLowSurrogate())
            ++i;
        else if (expected[i].isSurrogate())
            expected[i] = u'?';
    }
    // A leading U+FEFF is part of the message, not a byte-order mark.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    const QString back = utf8(bytes);
    FUZZ_CHECK(back == expected);
    FUZZ_CHECK(back.toUtf8() == bytes); // well-formed UTF-8
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The same bytes as UTF-8 (what a keyboard gives) and as UTF-16 units (any text at all).
    const QString typed = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    QString units(qsizetype(size / 2), Qt::Uninitialized);
    std::memcpy(units.data(), data, std::size_t(units.size()) * 2);
    for (const QString& message : {typed, units}) {
        checkWindows1252(message);
        checkUtf8(message);
    }
    return 0;
}
