/*
 * Puts socket errors, failed HTTP transfers and HTTP statuses into sentences that name the
 * address, and logs warnings. Each of the two error types has its own table, and both go through
 * lookup, which falls back to the system's text for an error without a row. The tables only mark
 * their texts for translation; lookup translates them at the time of use, so both have to name the
 * same context, "FailureText".
 */
#include "box/FailureText.h"

#include "text/Windows1252.h"

#include <QCoreApplication>

#include <algorithm>
#include <iterator>

namespace kanalino {

// The one definition of the category the header declares; a second one elsewhere would break the
// link.
Q_LOGGING_CATEGORY(lcBox, "kanalino.box")

namespace {

// %1 is the address and port.
struct SocketFailure {
    QAbstractSocket::SocketError error;
    const char* text;
};

// Each text here needs its %1, since lookup fills in nothing else for a row that was found.
constexpr SocketFailure kSocketFailures[] = {
    {QAbstractSocket::ConnectionRefusedError,
     QT_TRANSLATE_NOOP("FailureText", "connection refused by %1")},
    {QAbstractSocket::RemoteHostClosedError,
     QT_TRANSLATE_NOOP("FailureText", "connection closed by %1")},
    {QAbstractSocket::HostNotFoundError, QT_TRANSLATE_NOOP("FailureText", "host not found: %1")},
    // The system reports "no route to host" and "network unreachable" as this one.
    {QAbstractSocket::NetworkError, QT_TRANSLATE_NOOP("FailureText", "no route to %1")},
    {QAbstractSocket::SocketTimeoutError,
     QT_TRANSLATE_NOOP("FailureText", "connection to %1 timed out")},
    {QAbstractSocket::SocketAccessError,
     QT_TRANSLATE_NOOP("FailureText", "not allowed to connect to %1")},
    {QAbstractSocket::SocketResourceError,
     QT_TRANSLATE_NOOP("FailureText", "out of resources connecting to %1")},
};

struct ReplyFailure {
    QNetworkReply::NetworkError error;
    const char* text;
};

constexpr ReplyFailure kReplyFailures[] = {
    {QNetworkReply::ConnectionRefusedError,
     QT_TRANSLATE_NOOP("FailureText", "connection refused by %1")},
    {QNetworkReply::RemoteHostClosedError,
     QT_TRANSLATE_NOOP("FailureText", "connection closed by %1")},
    {QNetworkReply::HostNotFoundError, QT_TRANSLATE_NOOP("FailureText", "host not found: %1")},
    {QNetworkReply::TimeoutError, QT_TRANSLATE_NOOP("FailureText", "no answer from %1 in time")},
    // The transfer's own bounds end it by cancelling it.
    {QNetworkReply::OperationCanceledError,
     QT_TRANSLATE_NOOP("FailureText", "no answer from %1 in time")},
};

// The table comes by reference as an array, so std::end knows its length and a new row needs no
// count changed.
template <typename Table, typename Error>
QString lookup(const Table& table, Error error, const QString& hostAndPort, const QString& detail) {
    const auto found = std::find_if(std::begin(table), std::end(table),
                                    [error](const auto& row) { return row.error == error; });
    if (found != std::end(table))
        return QCoreApplication::translate("FailureText", found->text).arg(hostAndPort);
    // Both values go in with one arg call, which replaces them in a single pass: a "%2" inside an
    // address such as "fe80::1%2" is left alone instead of being filled with `detail`.
    return QCoreApplication::translate("FailureText", "connection to %1 failed: %2")
        .arg(hostAndPort, detail);
}

} // namespace

QString hostAndPort(const QString& host, quint16 port) {
    // A colon in the host means IPv6. "::1" with port 80 becomes "[::1]:80", and a host already in
    // brackets does not get a second pair.
    const bool ipv6 = host.contains(QLatin1Char(':')) && !host.startsWith(QLatin1Char('['));
    return (ipv6 ? QLatin1Char('[') + host + QLatin1Char(']') : host) + QLatin1Char(':') +
           QString::number(port);
}

QString connectionFailureText(QAbstractSocket::SocketError error, const QString& hostAndPort,
                              const QString& detail) {
    return lookup(kSocketFailures, error, hostAndPort, detail);
}

QString transferFailureText(QNetworkReply::NetworkError error, const QString& hostAndPort,
                            const QString& detail) {
    return lookup(kReplyFailures, error, hostAndPort, detail);
}

QString answeredText(const QNetworkReply& reply, const QString& hostAndPort) {
    // An answer may come without a reason phrase; trimmed() then takes off the blank left after
    // the status. A reply without a status shows 0.
    return QStringLiteral("%1 answered %2 %3")
        .arg(hostAndPort)
        .arg(reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt())
        .arg(QString::fromLatin1(
            reply.attribute(QNetworkRequest::HttpReasonPhraseAttribute).toByteArray()))
        .trimmed();
}

QString loginAskedText(const QString& hostAndPort) {
    return QCoreApplication::translate("FailureText", "%1 asks for a user name and password")
        .arg(hostAndPort);
}

QByteArray warningLine(const QString& text) {
    // noquote keeps Qt from putting quotes around the text and escaping it. The log gets the full
    // Unicode text, the returned line its Windows-1252 form.
    qCWarning(lcBox).noquote() << text;
    return toWindows1252(text) + QByteArrayLiteral("\r\n");
}

} // namespace kanalino
