/*
 * Asks a stream address for its status line over a plain socket and reports one result through a
 * callback. Connecting sends the GET, arriving bytes are gathered until the status can be read,
 * and a socket error or the time bound ends the wait instead. These endings all go through
 * finish(), while cancel() drops the callback unheard.
 */
#include "box/StreamProbe.h"

#include "box/FailureText.h"

#include <QCoreApplication>
#include <QNetworkProxy>

#include <utility>

namespace kanalino {

std::optional<int> streamStatus(const QByteArray& received) {
    const QByteArray line = received.left(kLongestStreamStatusLine);
    const qsizetype end = line.indexOf('\n');
    // Without a line end, fewer than 256 bytes mean the line may still be coming; at 256 it is
    // judged as it stands.
    if (end < 0 && line.size() < kLongestStreamStatusLine)
        return std::nullopt;
    // toInt() gives 0 for a word that is not a number, the same value as for a missing word.
    const QList<QByteArray> words = line.left(end).trimmed().split(' ');
    return words.size() >= 2 ? words[1].toInt() : 0;
}

StreamProbe::StreamProbe(QObject* parent) : QObject(parent), socket_(this), bound_(this) {
    socket_.setProxy(QNetworkProxy::NoProxy);
    bound_.setSingleShot(true);
    bound_.setInterval(kBoundMs);
    connect(&bound_, &QTimer::timeout, this, [this] {
        finish(Result::Refused,
               QCoreApplication::translate("StreamProbe", "no answer from %1 in time")
                   .arg(hostAndPort(url_.host(), quint16(url_.port(80)))));
    });
    connect(&socket_, &QTcpSocket::connected, this, [this] {
        const QByteArray path = url_.path(QUrl::FullyEncoded).toLatin1();
        socket_.write("GET " + (path.isEmpty() ? QByteArray("/") : path) + " HTTP/1.0\r\nHost: " +
                      url_.host(QUrl::FullyEncoded).toLatin1() + "\r\n\r\n");
    });
    connect(&socket_, &QTcpSocket::readyRead, this, [this] {
        // Reads only what is left of the bound: with 200 bytes held, at most 56 more. A full
        // buffer always yields a status, so the probe cannot stall here.
        received_ += socket_.read(kLongestStreamStatusLine - received_.size());
        const std::optional<int> read = streamStatus(received_);
        if (!read)
            return;
        const int status = *read;
        const QString where = hostAndPort(url_.host(), quint16(url_.port(80)));
        if (status >= 200 && status < 300)
            finish(Result::Streams, {});
        else if (status == 401)
            finish(Result::AsksLogin, {});
        else
            finish(Result::Refused,
                   status ? QStringLiteral("%1 answered %2").arg(where).arg(status)
                          : QCoreApplication::translate("StreamProbe",
                                                        "%1 gave an answer that is no stream's")
                                .arg(where));
    });
    connect(&socket_, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError e) {
        finish(Result::Refused,
               connectionFailureText(e, hostAndPort(url_.host(), quint16(url_.port(80))),
                                     socket_.errorString()));
    });
}

void StreamProbe::probe(const QUrl& url, Done done) {
    cancel();
    received_.clear();
    url_ = url;
    done_ = std::move(done);
    // Started before connecting, so the bound also covers the name lookup and the connection.
    bound_.start();
    socket_.connectToHost(url.host(), quint16(url.port(80)));
}

void StreamProbe::cancel() {
    done_ = nullptr;
    bound_.stop();
    socket_.abort();
}

// done_ is emptied before the call, so the callback may start a new probe without its own callback
// being wiped afterwards.
void StreamProbe::finish(Result result, const QString& why) {
    bound_.stop();
    socket_.abort();
    if (Done done = std::exchange(done_, nullptr))
        done(result, why);
}

} // namespace kanalino
