#pragma once

#include <QAbstractSocket>
#include <QByteArray>
#include <QLoggingCategory>
#include <QNetworkReply>
#include <QString>

namespace kanalino {

// Where the box link reports what went wrong, besides the connection log: standard error, by
// way of Qt's logging (QT_LOGGING_RULES="kanalino.box.warning=false" silences it).
Q_DECLARE_LOGGING_CATEGORY(lcBox)

// The status of a box that asks for a user name and password.
inline constexpr int kHttpUnauthorized = 401;

// "host:port", an IPv6 address in brackets, as a person would type it.
QString hostAndPort(const QString& host, quint16 port);

// What a failed telnet connection means, in plain words with the address:
// "connection refused by 192.168.1.20:23". `detail` is the system's own text, used only for
// failures without a text of their own.
QString connectionFailureText(QAbstractSocket::SocketError error, const QString& hostAndPort,
                              const QString& detail);

// The same for a popup's HTTP transfer that ended without an answer.
QString transferFailureText(QNetworkReply::NetworkError error, const QString& hostAndPort,
                            const QString& detail);

// An HTTP answer that is not a success, by its status line: "192.168.1.20:80 answered 404 Not
// Found".
QString answeredText(const QNetworkReply& reply, const QString& hostAndPort);

// A box that answered 401: "192.168.1.20:80 asks for a user name and password".
QString loginAskedText(const QString& hostAndPort);

// A warning's line in the log view: the text, CR LF. The warning also goes to standard error
// (lcBox).
QByteArray warningLine(const QString& text);

} // namespace kanalino
