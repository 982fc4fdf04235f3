/*
 * Writes bytes as text, passing through those that the caller's keep function accepts and turning
 * the rest into hex between a prefix and a suffix.
 */
#include "text/HexEscape.h"

namespace kanalino {

void appendHex(QByteArray& out, unsigned char byte) {
    static const char kDigits[] = "0123456789ABCDEF";
    out.append(kDigits[byte >> 4]);
    out.append(kDigits[byte & 0x0F]);
}

QByteArray escapeBytes(QByteArrayView bytes, bool (*keep)(unsigned char), const char* prefix,
                       const char* suffix) {
    QByteArray out;
    out.reserve(bytes.size());
    for (char ch : bytes) {
        // Where char is signed, 0xE4 would be negative; as 228 it gives the digits E and 4.
        const auto byte = static_cast<unsigned char>(ch);
        if (keep(byte)) {
            out.append(ch);
        } else {
            out.append(prefix);
            appendHex(out, byte);
            out.append(suffix);
        }
    }
    return out;
}

} // namespace kanalino
