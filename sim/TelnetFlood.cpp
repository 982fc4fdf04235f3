/*
 * Sends a fixed number of bytes by writing one prepared chunk again and again. A login or a
 * matching shell line starts it; from then on each bytesWritten signal refills the socket's queue
 * until nothing is left.
 */
#include "TelnetFlood.h"

#include "EventLog.h"

#include <QTcpSocket>

#include <algorithm>

namespace boxsim {

namespace {
constexpr qsizetype kChunk = 64 * 1024;
} // namespace

TelnetFlood::TelnetFlood(QTcpSocket* socket, const FloodOptions& options)
    : QObject(socket), socket_(socket), options_(options), left_(options.bytes) {}

void TelnetFlood::loggedIn() {
    if (options_.after.isEmpty())
        start();
}

void TelnetFlood::shellLine(const QByteArray& text) {
    if (!options_.after.isEmpty() && text == options_.after)
        start();
    // Ending early just zeroes what is left; bytes already queued still go out before the end is
    // printed.
    if (!options_.until.isEmpty() && text == options_.until && left_ > 0 && !chunk_.isEmpty()) {
        left_ = 0;
        topUp();
    }
}

void TelnetFlood::start() {
    // A filled chunk_ marks a flood as started, so it runs at most once per connection.
    if (left_ <= 0 || !chunk_.isEmpty())
        return;
    // Telnet options and terminal escapes among the text, as a runaway process's output has.
    for (int i = 0; chunk_.size() < kChunk; ++i)
        chunk_.append(i % 7 == 0 ? QByteArray("\xff\xfb\x01\x1b[0m", 7) : QByteArray("<log> "));
    chunk_.truncate(kChunk);
    printEvent("telnet flood start");
    connect(socket_, &QTcpSocket::bytesWritten, this, [this] { topUp(); });
    topUp();
}

void TelnetFlood::topUp() {
    // Refilling below 128 KiB with up to 64 KiB keeps the flood's share of the queue under 192
    // KiB.
    while (left_ > 0 && socket_->bytesToWrite() < 2 * kChunk) {
        const qint64 n = std::min<qint64>(left_, kChunk);
        socket_->write(chunk_.constData(), n);
        left_ -= n;
        sent_ += n;
    }
    if (left_ == 0 && !chunk_.isEmpty() && socket_->bytesToWrite() == 0) {
        // Moving on to -1 keeps later bytesWritten signals from printing the end again.
        left_ = -1;
        printEvent("telnet flood end " + QByteArray::number(sent_));
    }
}

} // namespace boxsim
