/*
 * Overloads that GoogleTest finds by argument type, because they stand in the same namespace as
 * the Qt types.
 */
#pragma once

#include <QByteArray>
#include <QRect>
#include <QString>
#include <ostream>

// Readable GoogleTest failure messages for Qt strings and rectangles.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}
// Control and non-ASCII bytes appear percent-encoded: a line end prints as %0D%0A, and a literal
// percent sign as %25.
inline void PrintTo(const QByteArray& bytes, std::ostream* os) {
    *os << '"' << bytes.toPercentEncoding(" !\"#$&'()*+,/:;<=>?@[\\]^`{|}").toStdString() << '"';
}
inline void PrintTo(const QRect& rect, std::ostream* os) {
    *os << rect.width() << 'x' << rect.height() << '+' << rect.x() << '+' << rect.y();
}
QT_END_NAMESPACE
