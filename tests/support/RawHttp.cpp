/*
 * Exchanges raw bytes with a web server and cuts the received stream into whole answers. Socket
 * handlers collect bytes and note the close while waitUntil() runs the event loop, and the waiting
 * methods look only at that state. One helper decides where an answer ends; splitting walks the
 * stream with it, and waiting for answers splits the whole stream anew on each check.
 */
#include "RawHttp.h"

#include "LoopbackPeer.h"

#include <QHostAddress>
#include <QRegularExpression>

namespace kanalino::test {

namespace {

// The length of the complete answer at offset, or 0 when it has not all arrived.
qsizetype answerLength(const QByteArray& bytes, qsizetype offset) {
    const qsizetype headEnd = bytes.indexOf("\r\n\r\n", offset);
    if (headEnd < 0)
        return 0;
    // Lower case lets the patterns match header names in any spelling. The status line comes
    // first, so each header has a CR LF before it.
    const QByteArray head = bytes.mid(offset, headEnd - offset).toLower();
    const qsizetype bodyStart = headEnd + 4;
    static const QRegularExpression length(QStringLiteral("\r\ncontent-length: *(\\d+)"));
    const QRegularExpressionMatch match = length.match(QString::fromLatin1(head));
    if (match.hasMatch()) {
        // With offset 100, the head's end at 140 and a length of 5, the body starts at 144 and
        // ends at 149; the result is 49 once 149 bytes are there.
        const qsizetype end = bodyStart + match.captured(1).toLongLong();
        return end <= bytes.size() ? end - offset : 0;
    }
    // An answer with neither kind of framing never counts as complete; readUntilClosed() is the
    // way to get it.
    if (!head.contains("\r\ntransfer-encoding: chunked"))
        return 0;
    qsizetype at = bodyStart;
    while (true) {
        const qsizetype lineEnd = bytes.indexOf("\r\n", at);
        if (lineEnd < 0)
            return 0;
        bool ok = false;
        const qsizetype size = bytes.mid(at, lineEnd - at).toLongLong(&ok, 16);
        if (!ok)
            return 0;
        // Skips the size line's end, the data and the data's line end. For
        // "5\r\nhello\r\n0\r\n\r\n" the position goes from 0 to 10 and then to 15, where size 0
        // ends the answer.
        at = lineEnd + 2 + size + 2;
        if (at > bytes.size())
            return 0;
        if (size == 0)
            return at - offset;
    }
}

} // namespace

RawHttpClient::RawHttpClient(quint16 port) {
    // Handlers are attached before connecting, so that no early byte or close is missed.
    QObject::connect(&socket_, &QTcpSocket::readyRead, &socket_,
                     [this] { received_ += socket_.readAll(); });
    QObject::connect(&socket_, &QTcpSocket::disconnected, &socket_, [this] { closed_ = true; });
    // A server that closes with our bytes unread resets the connection: an error, not always
    // followed by disconnected() under Wine.
    QObject::connect(&socket_, &QTcpSocket::errorOccurred, &socket_, [this] { closed_ = true; });
    socket_.connectToHost(QHostAddress::LocalHost, port);
    waitUntil([this] { return connected(); }, 5000);
}

QByteArray RawHttpClient::readUntilClosed(int timeoutMs) {
    // On a timeout the bytes that came so far are still returned.
    waitUntil([this] { return closed_; }, timeoutMs);
    return received_;
}

bool RawHttpClient::waitForAnswers(int count, int timeoutMs) {
    return waitUntil([&] { return splitAnswers(received_).size() >= count; }, timeoutMs);
}

QByteArray rawGet(quint16 port, const QByteArray& target, const QByteArray& extraHeaders) {
    RawHttpClient client(port);
    // The extra headers must be whole lines, each ending in CR LF, as the next header follows
    // directly.
    client.send("GET " + target + " HTTP/1.1\r\nHost: box\r\n" + extraHeaders +
                "Connection: close\r\n\r\n");
    return client.readUntilClosed();
}

QList<QByteArray> splitAnswers(const QByteArray& bytes) {
    QList<QByteArray> out;
    qsizetype offset = 0;
    // A length of 0 ends the walk, so an incomplete answer at the end is left out.
    while (const qsizetype length = answerLength(bytes, offset)) {
        out.append(bytes.mid(offset, length));
        offset += length;
    }
    return out;
}

QByteArray stableAnswer(QByteArray answer) {
    static const QRegularExpression date(QStringLiteral("(\r\n(?:Date|Last-Modified): )[^\r]*"));
    static const QRegularExpression cookie(QStringLiteral("(TWISTED_SESSION=)[0-9a-f]{64}"));
    // Latin-1 maps each byte to one character and back, so bytes outside the replaced values
    // survive unchanged.
    QString text = QString::fromLatin1(answer);
    text.replace(date, QStringLiteral("\\1*"));
    text.replace(cookie, QStringLiteral("\\1*"));
    return text.toLatin1();
}

} // namespace kanalino::test
