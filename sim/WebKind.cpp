/*
 * Takes a request's target apart and supplies the status phrases and the date for answers. Nothing
 * is cached: each parameter lookup parses the query again from the target.
 */
#include "WebKind.h"

#include <QDateTime>
#include <QLocale>

namespace boxsim {

// Names are compared byte for byte, so a name with capitals does not match the stored lower-case
// ones.
QByteArray HttpRequest::header(const QByteArray& name) const {
    for (const auto& [key, value] : headers) {
        if (key == name)
            return value;
    }
    return {};
}

QByteArray HttpRequest::path() const {
    const qsizetype mark = target.indexOf('?');
    return mark >= 0 ? target.left(mark) : target;
}

// A target without '?' and one that ends in '?' both give an empty query.
QByteArray HttpRequest::query() const {
    const qsizetype mark = target.indexOf('?');
    return mark >= 0 ? target.mid(mark + 1) : QByteArray();
}

QList<std::pair<QByteArray, QByteArray>> HttpRequest::parameters() const {
    QList<std::pair<QByteArray, QByteArray>> out;
    const QByteArray all = query();
    // Splitting an empty array would give one empty item, and so a nameless parameter.
    if (all.isEmpty())
        return out;
    for (QByteArray item : all.split('&')) {
        // Plus signs are replaced before percent-decoding, so that an escaped one survives:
        // a%2Bb+c becomes "a+b c".
        item.replace('+', ' ');
        // The first '=' divides the item, still undecoded: a=b=c has the value b=c, and a %3D in
        // the name does not split it.
        const qsizetype equals = item.indexOf('=');
        if (equals < 0)
            out.append({QByteArray::fromPercentEncoding(item), QByteArray()});
        else
            out.append({QByteArray::fromPercentEncoding(item.left(equals)),
                        QByteArray::fromPercentEncoding(item.mid(equals + 1))});
    }
    return out;
}

QByteArray HttpRequest::parameter(const QByteArray& name, bool* found) const {
    for (const auto& [key, value] : parameters()) {
        if (key == name) {
            if (found)
                *found = true;
            return value;
        }
    }
    if (found)
        *found = false;
    return {};
}

QByteArray reasonPhrase(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 500:
        return "Internal Server Error";
    case 501:
        return "Not Implemented";
    case 503:
        return "Service Unavailable";
    default:
        return "Status";
    }
}

QByteArray httpDate() {
    // The C locale keeps day and month names English on every system. GMT is added afterwards,
    // since the M in a format string would be read as the month.
    return QLocale::c()
               .toString(QDateTime::currentDateTimeUtc(),
                         QStringLiteral("ddd, dd MMM yyyy hh:mm:ss"))
               .toLatin1() +
           " GMT";
}

} // namespace boxsim
