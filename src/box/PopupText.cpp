/*
 * Encodes a popup's text as bytes for a URL query, first by character set, then by escaping.
 */
#include "box/PopupText.h"

#include "text/HexEscape.h"
#include "text/Windows1252.h"

namespace kanalino {

namespace {

bool isUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

} // namespace

// "ä" becomes "%E4" here, but "%C3%A4" in the UTF-8 variant.
QByteArray encodePopupText(const QString& message) {
    return escapeBytes(toWindows1252(message), isUnreserved, "%");
}

QByteArray encodePopupTextUtf8(const QString& message) {
    return escapeBytes(message.toUtf8(), isUnreserved, "%");
}

} // namespace kanalino
