// A key to a Neutrino box over the kept-alive connection, from sendKey to the box's answer,
// beside the floor: a bare kept-alive GET of the same target by a QNetworkAccessManager of its
// own, to the same loopback web server. Then what the status polling costs the program's
// thread while nothing else happens (polled every 5 s, as while the window is shown).
#include "BenchSupport.h"
#include "Record.h"

#include "box/BoxLink.h"
#include "support/LoopbackPeer.h"
#include "support/TestAccess.h"
#include "support/WebBoxPeer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <sys/resource.h>

using namespace kanalino;
using namespace kanalino::bench;
using kanalino::test::unusedTcpPort;
using kanalino::test::waitUntil;
using kanalino::test::WebBoxPeer;

namespace {

constexpr int kSamples = 400;
constexpr int kWarmUp = 20;
constexpr int kIdleSeconds = 20;

double threadCpuMs() {
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000.0 +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000.0;
}

std::vector<double> keys(BoxLink& link) {
    std::vector<double> us;
    for (int i = 0; i < kWarmUp + kSamples; ++i) {
        // Two keys in turn: a different key always passes the repeat guard at once.
        const QString key = i % 2 ? QStringLiteral("KEY_1") : QStringLiteral("KEY_2");
        QElapsedTimer clock;
        clock.start();
        link.sendKey(key);
        waitUntil(
            [&] { return !TestAccess::web(link).busy() && TestAccess::web(link).waiting() == 0; });
        const double took = double(clock.nsecsElapsed()) / 1000.0;
        if (i >= kWarmUp)
            us.push_back(took);
    }
    return us;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    WebBoxPeer box;
    box.answer("/control/standby", "off\r\n");
    box.answer("/control/info", "MAC:00:11:22:33:44:55\n");

    const std::vector<double> bare = bareGets(box.port(), "/control/rcem?KEY_1", kWarmUp, kSamples);
    QTemporaryDir folder;
    BoxLink link(folder.path(), {unusedTcpPort(), box.port()});
    link.setBox({.address = QStringLiteral("127.0.0.1"), .kind = QStringLiteral("neutrino")}, {});
    const std::vector<double> sent = keys(link);

    record("web_bare_get_p50_us", percentile(bare, 50));
    record("web_bare_get_p99_us", percentile(bare, 99));
    record("web_key_p50_us", percentile(sent, 50));
    record("web_key_p99_us", percentile(sent, 99));
    std::fprintf(stderr,
                 "key to a neutrino box: median %.1f us, p99 %.1f us; bare GET: median "
                 "%.1f us, p99 %.1f us; ratio of medians %.2f\n",
                 percentile(sent, 50), percentile(sent, 99), percentile(bare, 50),
                 percentile(bare, 99), percentile(sent, 50) / percentile(bare, 50));

    // Idle: the status every 5 s and nothing else.
    link.setWatched(true);
    link.start();
    const double before = threadCpuMs();
    QEventLoop idle; // sleeps between events, as the program's own loop does
    QTimer::singleShot(kIdleSeconds * 1000, &idle, &QEventLoop::quit);
    idle.exec();
    const double cpuMsPerMinute = (threadCpuMs() - before) * 60.0 / kIdleSeconds;
    record("web_status_idle_cpu_ms_per_min", cpuMsPerMinute);
    std::fprintf(stderr, "status polling every 5 s, idle: %.1f ms CPU per minute (%d requests)\n",
                 cpuMsPerMinute, int(box.requests().size()) - 2 * (kWarmUp + kSamples));
    return 0;
}
