#include "HttpConnection.h"

#include "EventLog.h"

#include <QRandomGenerator>
#include <QTcpSocket>

namespace boxsim {

namespace {
// A request (head and body) larger than this ends the connection, and no more than this many
// answers wait at once: a hostile client cannot make the simulator buffer without bound.
constexpr qsizetype kMaxRequest = 16 * 1024;
constexpr qsizetype kMaxPending = 16;
} // namespace

HttpConnection::HttpConnection(QTcpSocket* socket, Box& box, const WebSettings& settings)
    : QObject(socket), socket_(socket), box_(box), settings_(settings) {
    // Qt reads no further ahead than one request; the rest waits in the peer's send queue.
    socket_->setReadBufferSize(kMaxRequest);
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, [this] {
        flush();
        read();
    });
    connect(socket_, &QTcpSocket::readyRead, this, [this] { read(); });
    connect(socket_, &QTcpSocket::disconnected, socket_, &QObject::deleteLater);
    // Under Wine a peer's reset comes as an error, not always followed by disconnected().
    connect(socket_, &QTcpSocket::errorOccurred, socket_, &QObject::deleteLater);
}

void HttpConnection::read() {
    while (!closing_ && pending_.size() < kMaxPending) {
        buffer_ += socket_->read(kMaxRequest - buffer_.size());
        HttpRequest request;
        const Parse parse = takeRequest(request);
        if (parse == Parse::Incomplete)
            return;
        if (parse == Parse::Oversized) {
            printEvent("http oversized");
            closing_ = true;
            pending_.clear();
            // At once, unread bytes and all: a graceful close would wait for a peer that may
            // never stop sending (and under Wine it does not end the connection).
            socket_->abort();
            socket_->deleteLater();
            return;
        }
        handle(request);
    }
    if (closing_)
        socket_->readAll();
}

HttpConnection::Parse HttpConnection::takeRequest(HttpRequest& request) {
    const qsizetype headEnd = buffer_.indexOf("\r\n\r\n");
    if (headEnd < 0)
        return buffer_.size() >= kMaxRequest ? Parse::Oversized : Parse::Incomplete;
    const QList<QByteArray> lines = buffer_.left(headEnd).split('\n');
    const QList<QByteArray> requestLine = lines.first().trimmed().split(' ');
    request.method = requestLine.value(0);
    request.target = requestLine.value(1);
    request.version = requestLine.value(2);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        if (colon > 0)
            request.headers.append(
                {lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed()});
    }
    bool numeric = false;
    const qsizetype bodyLength = request.header("content-length").toLongLong(&numeric);
    const qsizetype total = headEnd + 4 + (numeric ? bodyLength : 0);
    if (bodyLength < 0 || total > kMaxRequest)
        return Parse::Oversized;
    if (buffer_.size() < total)
        return Parse::Incomplete;
    buffer_.remove(0, total);
    return Parse::Complete;
}

void HttpConnection::handle(const HttpRequest& request) {
    printEvent("http " + escapeBytes(request.method) + ' ' + escapeBytes(request.target));
    const QByteArray authorization = request.header("authorization");
    if (!authorization.isEmpty())
        printEvent("http authorization " + escapeBytes(authorization));
    const QByteArray cookie = request.header("cookie");
    if (!cookie.isEmpty())
        printEvent("http cookie " + escapeBytes(cookie));
    // As Twisted does: a request without the session cookie opens a session, and one that
    // logs in marks its session as logged in.
    QByteArray session = sessionOf(request);
    QByteArray newSession;
    if (sessionName() && session.isEmpty()) {
        for (int i = 0; i < 8; ++i)
            session += QByteArray::number(QRandomGenerator::global()->generate(), 16)
                           .rightJustified(8, '0');
        newSession = QByteArray(sessionName()) + '=' + session + "; Path=/";
        if (settings_.tls)
            newSession += "; Secure";
    }
    Reply reply;
    if (settings_.rejectIp && settings_.kind->ipRejected) {
        printEvent("ip rejected");
        reply = settings_.kind->ipRejected();
    } else if (settings_.authenticate && !box_.loggedSessions.contains(session) &&
               !authorized(authorization)) {
        printEvent("auth refused");
        reply = settings_.kind->unauthorized();
    } else {
        if (settings_.authenticate && sessionName() && !box_.loggedSessions.contains(session))
            box_.loggedSessions.insert(session);
        reply = answer(request);
        if (settings_.forcedStatus != 0) {
            reply.status = settings_.forcedStatus;
            reply.body = settings_.kind->forcedBody;
        }
    }
    reply.setCookie = newSession;
    if (settings_.silent)
        return;
    bool keepOpen = false;
    const QByteArray bytes = settings_.kind->frame(reply, request, settings_.server, keepOpen);
    pending_.append({QDeadlineTimer(settings_.delayMs), bytes, keepOpen});
    closing_ = !keepOpen;
    flush();
}

Reply HttpConnection::answer(const HttpRequest& request) {
    const QByteArray path = request.path();
    for (const WebKind::Route& route : settings_.kind->routes) {
        // A path ending in '*' takes every path that begins with what comes before it.
        const QByteArray routed(route.path);
        const bool matches =
            routed.endsWith('*') ? path.startsWith(routed.chopped(1)) : path == routed;
        if (matches)
            return route.answer(box_, request);
    }
    return settings_.kind->notFound(request);
}

bool HttpConnection::authorized(const QByteArray& authorization) const {
    if (authorization.left(6).toLower() != "basic ")
        return false;
    return QByteArray::fromBase64(authorization.mid(6).trimmed()) ==
           settings_.user + ':' + settings_.password;
}

const char* HttpConnection::sessionName() const {
    const WebKind& kind = *settings_.kind;
    return settings_.tls && kind.secureSessionCookie ? kind.secureSessionCookie
                                                     : kind.sessionCookie;
}

QByteArray HttpConnection::sessionOf(const HttpRequest& request) const {
    if (!sessionName())
        return {};
    const QByteArray name = QByteArray(sessionName()) + '=';
    for (const QByteArray& part : request.header("cookie").split(';')) {
        const QByteArray pair = part.trimmed();
        if (pair.startsWith(name))
            return pair.mid(name.size());
    }
    return {};
}

void HttpConnection::flush() {
    while (!pending_.isEmpty() && pending_.first().due.hasExpired()) {
        const Pending next = pending_.takeFirst();
        socket_->write(next.bytes);
        if (!next.keepOpen) {
            pending_.clear();
            socket_->disconnectFromHost();
            return;
        }
    }
    if (!pending_.isEmpty())
        timer_.start(static_cast<int>(pending_.first().due.remainingTime()));
}

} // namespace boxsim
