/*
 * Gives benchmarks plain loopback sockets, a simulated box running as a child process, and the
 * measuring helpers to go with them. The socket waits run in short slices and process Qt events in
 * between, so a client living on the same thread can make progress while the benchmark waits for
 * it. The simulator reports its ports and its traffic through one log file, which is read first
 * for the ports and later for counting lines.
 */
#include "BenchSupport.h"

#include "box/BoxLink.h"
#include "box/kinds/telnet/KeyLine.h"
#include "panel/HotZones.h"
#include "platform/ErrorReporter.h"
#include "platform/fake/FakeKeyState.h"
#include "platform/fake/FakeProgramStarter.h"
#include "platform/fake/FakeWindowSystem.h"
#include "support/LoopbackPeer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QUrl>
#include <algorithm>
#include <arpa/inet.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <netinet/in.h>
#include <poll.h>
#include <set>
#include <sys/socket.h>
#include <unistd.h>

namespace kanalino::bench {

namespace {

sockaddr_in loopback(quint16 port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

// A hang-up or socket error also counts as readable, so the next call on the socket reports it; a
// timeout and a failed poll both give false.
bool waitReadable(int fd, int timeoutMs) {
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, timeoutMs) > 0;
}

} // namespace

RawListener::RawListener() {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // Port 0 lets the kernel pick a free port, which getsockname reads back below; port_ is set
    // only once every step has succeeded.
    sockaddr_in address = loopback(0);
    if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(fd_, 8) != 0)
        return;
    socklen_t length = sizeof address;
    if (::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port_ = ntohs(address.sin_port);
}

RawListener::~RawListener() {
    if (fd_ >= 0)
        ::close(fd_);
}

// The caller owns the returned descriptor. The time limit is checked after each 10 ms slice, so
// the wait can overrun slightly.
int RawListener::accept(int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    while (!waitReadable(fd_, 10)) {
        QCoreApplication::processEvents();
        if (clock.elapsed() > timeoutMs)
            return -1;
    }
    return ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
}

int rawConnect(quint16 port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address = loopback(port);
    if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0)
        return fd;
    if (fd >= 0)
        ::close(fd);
    return -1;
}

// Returns false on timeout or when the peer closes early; out then still has count bytes, of which
// only the first part was received.
bool readExactly(int fd, int count, QByteArray& out, int timeoutMs) {
    out.resize(count);
    int got = 0;
    QElapsedTimer clock;
    while (got < count) {
        const ssize_t n =
            ::recv(fd, out.data() + got, static_cast<size_t>(count - got), MSG_DONTWAIT);
        if (n > 0) {
            got += static_cast<int>(n);
            continue;
        }
        if (n == 0)
            return false;
        // The clock starts at the first read that finds nothing and is not restarted by later
        // data, so the limit covers the whole remaining wait.
        if (!clock.isValid())
            clock.start();
        else if (clock.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents();
        waitReadable(fd, 1);
    }
    return true;
}

// Discards only what has already arrived and never blocks; bytes still on their way stay for the
// next read.
void drain(int fd) {
    char buffer[4096];
    while (::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT) > 0) {
    }
}

BoxSim::BoxSim() {
    process_.setStandardOutputFile(dir_.filePath(QStringLiteral("box.log")));
    process_.setProcessChannelMode(QProcess::SeparateChannels);
    process_.start(QStringLiteral(KANALINO_SIM_BIN),
                   {QStringLiteral("--telnet-port"), QStringLiteral("0"),
                    QStringLiteral("--http-port"), QStringLiteral("0")});
    const QRegularExpression ready(QStringLiteral("^ready telnet=(\\d+) http=(\\d+)"),
                                   QRegularExpression::MultilineOption);
    QElapsedTimer clock;
    clock.start();
    // Polls the log for up to five seconds until the simulator names the ports it was given;
    // without that line the ports stay unset.
    while (clock.elapsed() < 5000) {
        QFile log(dir_.filePath(QStringLiteral("box.log")));
        if (log.open(QIODevice::ReadOnly)) {
            const auto match = ready.match(QString::fromUtf8(log.readAll()));
            if (match.hasMatch()) {
                telnetPort_ = static_cast<quint16>(match.captured(1).toUInt());
                httpPort_ = static_cast<quint16>(match.captured(2).toUInt());
                return;
            }
        }
        ::usleep(10000);
    }
}

BoxSim::~BoxSim() {
    process_.kill();
    process_.waitForFinished(2000);
}

int BoxSim::countLines(const QByteArray& prefix) const {
    QFile log(dir_.filePath(QStringLiteral("box.log")));
    if (!log.open(QIODevice::ReadOnly))
        return 0;
    int count = 0;
    for (const QByteArray& line : log.readAll().split('\n'))
        count += line.startsWith(prefix) ? 1 : 0;
    return count;
}

// Keeps one click point for each distinct command line; of several zones sending the same line,
// the first in the table wins.
std::vector<KeyZone> keyCommandZones(qint16 timeout) {
    std::vector<KeyZone> zones;
    std::set<QByteArray> seen;
    for (const HotZone& zone : hotZones()) {
        const char* keyName = keyNameOf(zone.action);
        const QPoint centre = zone.rect.center();
        // Skips a zone whose centre belongs to another zone on top, since a click there would
        // press the wrong key. The test compares addresses, so hotZoneAt must point into the same
        // table.
        if (!keyName || hotZoneAt(centre) != &zone)
            continue;
        const QByteArray line = keyCommandLine(QString::fromLatin1(keyName), timeout);
        if (seen.insert(line).second)
            zones.push_back({QPointF(centre), line});
    }
    return zones;
}

long vmRssKb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

double percentile(std::vector<double> samples, double p) {
    if (samples.empty())
        return 0;
    std::sort(samples.begin(), samples.end());
    // Nearest rank, counted from 1: for 10 samples, p = 95 gives ceil(9.5) = 10, the largest. The
    // clamp turns rank 0, from p = 0, into the smallest sample.
    const auto rank = static_cast<std::size_t>(std::ceil(p / 100.0 * double(samples.size())));
    return samples[std::clamp<std::size_t>(rank, 1, samples.size()) - 1];
}

// Requests run one after another through one manager, so later ones can reuse its connection; the
// warm-up rounds are timed but not recorded. Results are in microseconds.
std::vector<double> bareGets(quint16 port, const QByteArray& target, int warmUp, int samples) {
    QNetworkAccessManager manager;
    const QUrl url = QUrl::fromEncoded("http://127.0.0.1:" + QByteArray::number(port) + target);
    std::vector<double> us;
    for (int i = 0; i < warmUp + samples; ++i) {
        QElapsedTimer clock;
        clock.start();
        QNetworkReply* reply = manager.get(QNetworkRequest(url));
        test::waitUntil([&] { return reply->isFinished(); });
        const double took = double(clock.nsecsElapsed()) / 1000.0;
        reply->readAll();
        reply->deleteLater();
        if (i >= warmUp)
            us.push_back(took);
    }
    return us;
}

} // namespace kanalino::bench
