#pragma once

#include <QByteArray>
#include <QString>

namespace kanalino {

// A popup's text as it goes into a request's query: unreserved characters kept, every other
// byte as %XX.

// For a box that reads it in Windows-1252.
QByteArray encodePopupText(const QString& message);
// For a box that reads it as UTF-8: every character is kept, as its UTF-8 bytes; half of a
// surrogate pair, which is no character, becomes "?" as in Windows-1252.
QByteArray encodePopupTextUtf8(const QString& message);
// Any value of a query, the same way (a service reference: "1%3A0%3A19%3A...").
inline QByteArray percentEncoded(const QString& value) {
    return encodePopupTextUtf8(value);
}

} // namespace kanalino
