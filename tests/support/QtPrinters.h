/*
 * Prints Qt strings in quotes, with overloads placed in Qt's own namespace, where GoogleTest's
 * argument-dependent lookup finds them.
 */
#pragma once

#include <QByteArray>
#include <QString>
#include <ostream>

// Readable GoogleTest failure messages for Qt strings.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}
// The listed characters stay readable and other special bytes are escaped, so CR LF shows as
// %0D%0A.
inline void PrintTo(const QByteArray& bytes, std::ostream* os) {
    *os << '"' << bytes.toPercentEncoding(" !\"#$&'()*+,/:;<=>?@[\\]^`{|}").toStdString() << '"';
}
QT_END_NAMESPACE
