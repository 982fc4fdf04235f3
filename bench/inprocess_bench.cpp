// In-process figures, each beside its floor: key to wire, popup send, the window-shape scan.
// Every iteration is timed by hand so that medians and the 99th percentile can be reported.
#include "BenchSupport.h"

#include "box/BoxLink.h"

#include "app/Assets.h"
#include "app/WindowShape.h"
#include "box/KeySender.h"
#include "box/kinds/telnet/KeyLine.h"
#include "box/kinds/telnet/PopupSender.h"
#include "panel/ActionRouter.h"
#include "panel/HotZones.h"
#include "support/TestAccess.h"

#include <QApplication>
#include <QEventLoop>
#include <QLineEdit>
#include <QMouseEvent>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <benchmark/benchmark.h>
#include <chrono>
#include <map>
#include <set>
#include <spawn.h>
#include <string>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace kanalino;
using namespace kanalino::bench;

// POSIX leaves this declaration to the program. posix_spawnp gets it further down so that curl
// runs with the same environment as the benchmark.
extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// The expected lines and the hot zones' lines are both built with this timeout and compared byte
// for byte with what the peer reads, so it has to equal the timeout the window sends with;
// otherwise the key benchmarks stop with an error.
constexpr qint16 kTimeouT = 300;
// Typed into the window and also built into popupUrl, so the popup series and its two comparisons
// carry the same text.
constexpr auto kMessage = "Benchmark message";

// The key benchmarks walk this list round and round: 20000 iterations over 26 keys make 769 full
// rounds and 6 keys more.
const QStringList kKeyNames = {
    "KEY_0",      "KEY_1",     "KEY_2",    "KEY_3",        "KEY_4",          "KEY_5",
    "KEY_6",      "KEY_7",     "KEY_8",    "KEY_9",        "KEY_UP",         "KEY_DOWN",
    "KEY_LEFT",   "KEY_RIGHT", "KEY_OK",   "KEY_HOME",     "KEY_RED",        "KEY_GREEN",
    "KEY_YELLOW", "KEY_BLUE",  "KEY_MUTE", "KEY_VOLUMEUP", "KEY_VOLUMEDOWN", "KEY_HELP",
    "KEY_SETUP",  "KEY_POWER"};

// Everything the benchmarks share, built once by SetUp and alive until main returns. Members are
// destroyed in reverse order, so the rig goes before the listeners and the simulator it talks to;
// keep it declared after them.
struct Fixture {
    BoxSim box;
    RawListener telnetPeer;
    RawListener floorPeer;
    std::unique_ptr<WindowRig> rig;
    int wireFd = -1;   // the telnet peer's end of Kanalino's connection
    int floorOut = -1; // a bare client socket ...
    int floorIn = -1;  // ... and the peer's end of it
    QImage picture;
    QByteArray popupUrl;
    // Keyed by series name. The strings passed to sample() must match those main reports, as a
    // misspelt one simply starts another list.
    std::map<std::string, std::vector<double>> samples; // microseconds per iteration

    struct Zone {
        QPointF at;
        QByteArray line;
    };
    std::vector<Zone> zones;
};

// Registered benchmark functions receive only the State, so they reach the fixture through this
// pointer. main sets it before SetUp and before any benchmark runs.
Fixture* fixture = nullptr;

double micros(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::micro>(to - from).count();
}

// Hands one interval to both the library and the fixture's own list, so the two agree. The library
// wants seconds: 85 us becomes 0.000085. Call it once per successful iteration, since
// UseManualTime takes the iteration's time from here alone.
void sample(benchmark::State& state, const char* series, Clock::time_point from,
            Clock::time_point to) {
    const double us = micros(from, to);
    state.SetIterationTime(us / 1e6);
    fixture->samples[series].push_back(us);
}

// Key to wire: the call returns once the line is in the kernel; the figure ends when the
// peer has read the whole line.
void BM_KeyToWire_SendKey(benchmark::State& state) {
    KeySender& sender = TestAccess::keySender(TestAccess::boxLink(*fixture->rig->remote));
    QByteArray got;
    int i = 0;
    for (auto _ : state) {
        const QString& key = kKeyNames[i++ % kKeyNames.size()];
        // Built before the clock starts, so that composing the comparison line is not counted.
        const QByteArray expected = keyCommandLine(key, kTimeouT);
        const auto start = Clock::now();
        sender.sendKey(key);
        // The sender lives on this same thread; readExactly runs the Qt event loop while nothing
        // is readable, which lets bytes still queued in the sender go out.
        const bool read = readExactly(fixture->wireFd, int(expected.size()), got);
        const auto end = Clock::now();
        // Leaving at the first mismatch matters: bytes left over from one line would shift every
        // later comparison. SkipWithError does not end the loop by itself, hence the break.
        if (!read || got != expected) {
            state.SkipWithError("the peer did not receive the key command line");
            break;
        }
        sample(state, "key_send", start, end);
    }
}

void BM_KeyToWire_HotZoneClick(benchmark::State& state) {
    RemoteWindow& window = *fixture->rig->window;
    QByteArray got;
    std::size_t i = 0;
    for (auto _ : state) {
        const Fixture::Zone& zone = fixture->zones[i++ % fixture->zones.size()];
        const auto start = Clock::now();
        // sendEvent delivers the event before it returns, so the figure holds the window's
        // handling of press and release but no wait in the event queue. The release carries
        // Qt::NoButton as its held buttons because nothing is down any more.
        QMouseEvent press(QEvent::MouseButtonPress, zone.at, window.mapToGlobal(zone.at),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&window, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, zone.at, window.mapToGlobal(zone.at),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&window, &release);
        const bool read = readExactly(fixture->wireFd, int(zone.line.size()), got);
        const auto end = Clock::now();
        if (!read || got != zone.line) {
            state.SkipWithError("the peer did not receive the hot zone's key command line");
            break;
        }
        sample(state, "key_click", start, end);
    }
}

// The floor: the same bytes written with one send() on a plain socket.
void BM_KeyToWire_BareSocketWrite(benchmark::State& state) {
    // The lines are prepared up front, leaving only the send and the read between the two clock
    // readings.
    std::vector<QByteArray> lines;
    for (const QString& key : kKeyNames)
        lines.push_back(keyCommandLine(key, kTimeouT));
    QByteArray got;
    std::size_t i = 0;
    for (auto _ : state) {
        const QByteArray& line = lines[i++ % lines.size()];
        const auto start = Clock::now();
        const ssize_t sent = ::send(fixture->floorOut, line.constData(), size_t(line.size()), 0);
        const bool read = readExactly(fixture->floorIn, int(line.size()), got);
        const auto end = Clock::now();
        if (sent != line.size() || !read || got != line) {
            state.SkipWithError("bare socket write failed");
            break;
        }
        sample(state, "key_floor", start, end);
    }
}

void BM_PopupSend_Kanalino(benchmark::State& state) {
    RemoteWindow& window = *fixture->rig->window;
    // Set once, outside the timed part; the clock covers submitMessage() from call to return.
    window.messageBox()->setText(QString::fromLatin1(kMessage));
    for (auto _ : state) {
        const auto start = Clock::now();
        window.submitMessage();
        sample(state, "popup", start, Clock::now());
    }
}

// The floor asked for: the curl command line fetching the same URL into a file.
void BM_PopupSend_CurlCommandLine(benchmark::State& state) {
    // argv below keeps raw pointers into url and out, so both must live as long as the loop.
    const QByteArray url = fixture->popupUrl;
    const QByteArray out = fixture->rig->folder.filePath(QStringLiteral("curl.tmp")).toLocal8Bit();
    char* argv[] = {const_cast<char*>("curl"),
                    const_cast<char*>("-s"),
                    const_cast<char*>("-o"),
                    const_cast<char*>(out.constData()),
                    const_cast<char*>(url.constData()),
                    nullptr};
    for (auto _ : state) {
        const auto start = Clock::now();
        pid_t pid = 0;
        int status = 0;
        // The order of the conditions counts: pid is valid only after a successful spawn, and
        // status only after waitpid has returned that pid. The figure therefore includes starting
        // curl and waiting for its exit.
        if (::posix_spawnp(&pid, "curl", nullptr, nullptr, argv, environ) != 0 ||
            ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("curl failed");
            break;
        }
        sample(state, "popup_curl", start, Clock::now());
    }
}

// For the note: Qt's transfer alone on this thread, one manager for all requests, without the
// worker thread that Kanalino hands each transfer to.
void BM_PopupSend_BareNetworkAccessManager(benchmark::State& state) {
    QNetworkAccessManager manager;
    // Keeps a proxy configured on the machine out of the loopback transfer.
    manager.setProxy(QNetworkProxy::NoProxy);
    const QNetworkRequest request(QUrl::fromEncoded(fixture->popupUrl));
    for (auto _ : state) {
        const auto start = Clock::now();
        QNetworkReply* reply = manager.get(request);
        QEventLoop loop;
        // Connecting after get() misses nothing, because finished is emitted from the event loop,
        // which first runs in exec() below.
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
        benchmark::DoNotOptimize(reply->readAll());
        const bool ok = reply->error() == QNetworkReply::NoError;
        // The caller owns the reply. The loop has already returned, so deleting it directly is
        // possible, and its cost falls inside the figure.
        delete reply;
        const auto end = Clock::now();
        if (!ok) {
            state.SkipWithError("the transfer failed");
            break;
        }
        sample(state, "popup_qnam", start, end);
    }
}

void BM_WindowShape_RegionScan(benchmark::State& state) {
    for (auto _ : state) {
        const auto start = Clock::now();
        QRegion region = regionOutsideKeyColour(fixture->picture, qRgb(11, 12, 13));
        benchmark::DoNotOptimize(region);
        sample(state, "shape", start, Clock::now());
    }
}

// The floor: the same pass over the pixels finding the same runs, building no region.
void BM_WindowShape_PixelPassOnly(benchmark::State& state) {
    // Masking drops the alpha byte, here 0xff0b0c0d to 0x0b0c0d; pixels are masked the same way,
    // so only the colour decides.
    const QRgb key = qRgb(11, 12, 13) & 0x00ffffff;
    for (auto _ : state) {
        const auto start = Clock::now();
        // Gives 32 bits per pixel, which the cast of each scan line to QRgb relies on. The
        // conversion is part of the timed pass.
        const QImage pixels = fixture->picture.convertToFormat(QImage::Format_RGB32);
        const int width = pixels.width();
        int runs = 0;
        for (int y = 0; y < pixels.height(); ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
            int x = 0;
            while (x < width) {
                while (x < width && (line[x] & 0x00ffffff) == key)
                    ++x;
                const int begin = x;
                while (x < width && (line[x] & 0x00ffffff) != key)
                    ++x;
                // A row that ends in key colour leaves begin == x == width and adds nothing. With
                // K for key colour, the row K K A A K B gives the runs 2..4 and 5..6 (end
                // excluded), so runs grows by 2.
                runs += x > begin ? 1 : 0;
            }
        }
        benchmark::DoNotOptimize(runs);
        sample(state, "shape_floor", start, Clock::now());
    }
}

// Fixed iteration counts set the number of samples per series: with 20000, the 99th percentile
// still has 200 samples above it. Series reported only by their median make do with fewer.
BENCHMARK(BM_KeyToWire_SendKey)->Iterations(20000)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KeyToWire_HotZoneClick)
    ->Iterations(20000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KeyToWire_BareSocketWrite)
    ->Iterations(20000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PopupSend_Kanalino)->Iterations(300)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PopupSend_CurlCommandLine)
    ->Iterations(100)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PopupSend_BareNetworkAccessManager)
    ->Iterations(300)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WindowShape_RegionScan)
    ->Iterations(2000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WindowShape_PixelPassOnly)
    ->Iterations(2000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// Brings the parts up in the order they depend on each other: the rig needs the ports of the
// simulator and the telnet listener, and accept() needs the rig's connection. On false, main ends
// without running a benchmark.
bool SetUp(Fixture& f) {
    if (!f.box.ready()) {
        std::fprintf(stderr, "the box simulator did not start\n");
        return false;
    }
    f.rig = std::make_unique<WindowRig>(f.telnetPeer.port(), f.box.httpPort());
    if (!f.rig->connect() || (f.wireFd = f.telnetPeer.accept()) < 0) {
        std::fprintf(stderr, "the telnet connection to the loopback peer failed\n");
        return false;
    }
    // Connecting before accepting works on one thread because the kernel completes the connection
    // for a listening socket and holds it until accept() fetches it.
    f.floorOut = rawConnect(f.floorPeer.port());
    f.floorIn = f.floorPeer.accept();
    if (f.floorOut < 0 || f.floorIn < 0)
        return false;

    for (const KeyZone& zone : keyCommandZones(kTimeouT))
        f.zones.push_back({zone.at, zone.line});
    initAssets();
    f.picture = QImage(QStringLiteral(":/assets/remote.png"));
    f.popupUrl =
        popupUrl(QStringLiteral("127.0.0.1"), QString::fromLatin1(kMessage), f.box.httpPort());
    // The click benchmark takes an index modulo the number of zones, so an empty list must not get
    // through. A picture that failed to load is a null image and is caught here too.
    return f.zones.size() > 1 && !f.picture.isNull();
}

// A series without samples, for instance one left out by a benchmark filter, is created empty by
// the map lookup and recorded as 0.
void report(const char* name, const std::string& benchmark, double p) {
    record(name, percentile(fixture->samples[benchmark], p));
}

} // namespace

int main(int argc, char** argv) {
    // Has to happen before QApplication is constructed, which reads the variable to choose its
    // platform. A value already set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Declared after app so that it is destroyed first; the rig's window must not outlive the
    // QApplication.
    Fixture f;
    fixture = &f;
    if (!SetUp(f))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    // Each name is the series plus a suffix, such as key_send_p50_us and key_send_p99_us. The
    // temporary string lasts until report() has returned, so its c_str() stays valid.
    for (const char* series : {"key_send", "key_click", "key_floor"}) {
        report((std::string(series) + "_p50_us").c_str(), series, 50);
        report((std::string(series) + "_p99_us").c_str(), series, 99);
    }
    for (const char* series : {"popup", "popup_curl", "popup_qnam", "shape", "shape_floor"})
        report((std::string(series) + "_p50_us").c_str(), series, 50);
    // The counts reveal a series that broke off early, whose percentiles rest on fewer samples
    // than its iteration count.
    for (const auto& [name, values] : f.samples)
        std::fprintf(stderr, "%s: %zu samples\n", name.c_str(), values.size());
    return 0;
}
