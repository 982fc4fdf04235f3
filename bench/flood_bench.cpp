// A box that floods the telnet connection for eight seconds at full speed (a runaway process, a
// wrong service on port 23) while the user clicks keys: how long a click takes to reach the box,
// quiet and during the flood, and what the flood costs in memory. Runs in a process of its own so
// its memory figures are clean.
#include "BenchSupport.h"

#include "box/BoxLink.h"

#include "app/ConnectionLog.h"
#include "box/kinds/telnet/KeyLine.h"
#include "box/kinds/telnet/TelnetConnection.h"
#include "panel/ActionRouter.h"
#include "panel/HotZones.h"
#include "support/TestAccess.h"

#include <QApplication>
#include <QFile>
#include <QMouseEvent>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <sys/socket.h>
#include <thread>

using namespace kanalino;
using namespace kanalino::bench;

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kFloodTime = std::chrono::seconds(8);
constexpr int kClickSpacingMs = 40;

// Reads the box's end of the connection on its own thread and notes when each line arrived.
class LineClock {
public:
    explicit LineClock(int fd) : fd_(fd), thread_([this] { run(); }) {}
    ~LineClock() {
        stop_ = true;
        ::shutdown(fd_, SHUT_RD);
        thread_.join();
    }
    // The earliest arrival of line not asked for yet.
    std::optional<Clock::time_point> arrival(const QByteArray& line) {
        std::lock_guard lock(mutex_);
        auto& times = arrivals_[line];
        if (times.empty())
            return std::nullopt;
        const auto at = times.front();
        times.pop_front();
        return at;
    }

private:
    void run() {
        QByteArray pending;
        char buffer[4096];
        while (!stop_) {
            const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
            if (n <= 0)
                return;
            const auto now = Clock::now();
            pending.append(buffer, n);
            qsizetype end;
            while ((end = pending.indexOf("\r\n")) >= 0) {
                std::lock_guard lock(mutex_);
                arrivals_[pending.left(end + 2)].push_back(now);
                pending.remove(0, end + 2);
            }
        }
    }
    int fd_;
    std::atomic<bool> stop_ = false;
    std::mutex mutex_;
    std::map<QByteArray, std::deque<Clock::time_point>> arrivals_;
    std::thread thread_;
};

// Peak resident set, sampled every 5 ms on a thread of its own (the GUI thread may be busy).
class PeakRss {
public:
    PeakRss()
        : thread_([this] {
              while (!stop_) {
                  peak_ = std::max(peak_.load(), vmRssKb());
                  std::this_thread::sleep_for(std::chrono::milliseconds(5));
              }
          }) {}
    ~PeakRss() { stop(); }
    long stop() {
        stop_ = true;
        if (thread_.joinable())
            thread_.join();
        return peak_;
    }

private:
    std::atomic<bool> stop_ = false;
    std::atomic<long> peak_ = 0;
    std::thread thread_;
};

struct Clicks {
    std::vector<double> latencyUs;
    int lost = 0;
};

// Clicks the zones one after the other through the event queue, as the window system would,
// until `done` says so, then waits for the last lines.
Clicks clickWhile(RemoteWindow& window, LineClock& lines, const std::vector<KeyZone>& zones,
                  const std::function<bool()>& done) {
    std::vector<std::pair<QByteArray, Clock::time_point>> posted;
    std::size_t next = 0;
    QTimer clicker;
    QObject::connect(&clicker, &QTimer::timeout, [&] {
        const KeyZone& zone = zones[next++ % zones.size()];
        posted.emplace_back(zone.line, Clock::now());
        QCoreApplication::postEvent(
            &window, new QMouseEvent(QEvent::MouseButtonPress, zone.at, window.mapToGlobal(zone.at),
                                     Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
        QCoreApplication::postEvent(&window,
                                    new QMouseEvent(QEvent::MouseButtonRelease, zone.at,
                                                    window.mapToGlobal(zone.at), Qt::LeftButton,
                                                    Qt::NoButton, Qt::NoModifier));
    });
    clicker.start(kClickSpacingMs);
    while (!done())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    clicker.stop();
    const auto settle = Clock::now() + std::chrono::seconds(2);
    while (Clock::now() < settle)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);

    Clicks clicks;
    for (const auto& [line, at] : posted) {
        if (const auto arrived = lines.arrival(line))
            clicks.latencyUs.push_back(
                std::chrono::duration<double, std::micro>(*arrived - at).count());
        else
            ++clicks.lost;
    }
    return clicks;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    RawListener telnetPeer;
    RawListener silentWeb; // never used: the login's announcement is not reached
    WindowRig rig(telnetPeer.port(), silentWeb.port());
    rig.window->show();
    int fd = -1;
    if (!rig.connect() || (fd = telnetPeer.accept()) < 0) {
        std::fprintf(stderr, "the telnet connection to the loopback peer failed\n");
        return 1;
    }
    TestAccess::loginTimer(TestAccess::telnet(TestAccess::boxLink(*rig.remote)))
        .stop(); // no login: only clicks go to the box
    const std::vector<KeyZone> zones = keyCommandZones(300);
    LineClock lines(fd);

    // Quiet: two seconds of clicks with nothing arriving.
    auto quietEnd = Clock::now() + std::chrono::seconds(2);
    const Clicks quiet =
        clickWhile(*rig.window, lines, zones, [&] { return Clock::now() >= quietEnd; });

    rig.window->log().clear();
    QCoreApplication::processEvents();
    const long rssBefore = vmRssKb();

    // The flood: control bytes and text, as a runaway process on the box would send them.
    QByteArray chunk;
    for (int i = 0; chunk.size() < 64 * 1024; ++i)
        chunk.append(i % 7 == 0 ? QByteArray("\xff\xfb\x01\x1b[0m", 7) : QByteArray("<log> "));
    std::atomic<bool> flooded = false;
    const auto floodStart = Clock::now();
    Clock::time_point floodEnd;
    PeakRss peak;
    std::atomic<qint64> sent = 0;
    std::thread flooder([&] {
        while (Clock::now() - floodStart < kFloodTime) {
            const ssize_t n = ::send(fd, chunk.constData(), size_t(chunk.size()), MSG_NOSIGNAL);
            if (n <= 0)
                break;
            sent += n;
        }
        floodEnd = Clock::now();
        flooded = true;
    });
    const Clicks during = clickWhile(*rig.window, lines, zones, [&] { return flooded.load(); });
    flooder.join();
    const long rssPeak = peak.stop();
    // The log empties every five seconds; let that happen once, and settle.
    rig.window->log().clear();
    const auto after = Clock::now() + std::chrono::seconds(1);
    while (Clock::now() < after)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    const long rssAfter = vmRssKb();

    record("flood_quiet_click_p50_us", percentile(quiet.latencyUs, 50));
    record("flood_click_p50_us", percentile(during.latencyUs, 50));
    record("flood_click_p99_us", percentile(during.latencyUs, 99));
    record("flood_click_max_us", percentile(during.latencyUs, 100));
    record("flood_clicks", double(during.latencyUs.size() + std::size_t(during.lost)));
    record("flood_clicks_lost", during.lost + quiet.lost);
    record("flood_seconds", std::chrono::duration<double>(floodEnd - floodStart).count());
    record("flood_mb", double(sent) / (1024 * 1024));
    record("flood_rss_before_kb", double(rssBefore));
    record("flood_rss_peak_kb", double(rssPeak));
    record("flood_rss_after_kb", double(rssAfter));
    std::fprintf(stderr, "flood: %.0f MB in %.1f s, %zu clicks, %d lost\n",
                 double(sent) / (1024 * 1024),
                 std::chrono::duration<double>(floodEnd - floodStart).count(),
                 during.latencyUs.size(), during.lost);
    return 0;
}
