#pragma once

#include <QByteArray>
#include <QByteArrayView>

namespace kanalino {

// Appends a byte as two upper-case hex digits.
void appendHex(QByteArray& out, unsigned char byte);

// The bytes with every byte that `keep` refuses written as prefix, two upper-case hex digits
// and suffix: "%XX" in a URL, "<XX>" in the connection log.
QByteArray escapeBytes(QByteArrayView bytes, bool (*keep)(unsigned char), const char* prefix,
                       const char* suffix = "");

} // namespace kanalino
