// The channel list and the zap: a bouquet of 2 000 channels read from an Enigma2 box's answer
// and shown in the channel window, beside the floor of the same names filled into a bare list
// view; a keystroke in the filter re-shown; the memory the loaded list costs; a channel chosen
// in the window until the box has taken the zap, beside a bare kept-alive GET of the same
// target; and what the status polling with now and next costs the program's thread at rest.
#include "BenchSupport.h"
#include "Record.h"

#include "app/ChannelListModel.h"
#include "app/ChannelWindow.h"
#include "box/BoxLink.h"
#include "box/kinds/enigma2/Enigma2Answers.h"
#include "support/BoxSimProcess.h"
#include "support/LoopbackPeer.h"
#include "support/TestAccess.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <malloc.h>
#include <sys/resource.h>
#include <vector>

using namespace kanalino;
using namespace kanalino::bench;
using kanalino::test::BoxSimProcess;
using kanalino::test::unusedTcpPort;
using kanalino::test::waitUntil;

namespace {

constexpr int kChannels = 2000;
constexpr int kRuns = 15;
constexpr int kZaps = 200;
constexpr int kIdleSeconds = 60;

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

double elapsedUs(const QElapsedTimer& clock) {
    return double(clock.nsecsElapsed()) / 1000.0;
}

qint64 residentKb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return 0;
}

double threadCpuMs() {
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000.0 +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000.0;
}

// A bouquet's answer as OpenWebif writes it.
QByteArray bouquetAnswer() {
    QByteArray json = "{\n \"result\": true,\n \"pos\": 2000,\n \"services\": [\n";
    for (int i = 0; i < kChannels; ++i)
        json +=
            "  {\n   \"pos\": " + QByteArray::number(i + 1) + ",\n   \"servicename\": \"Sender " +
            QByteArray::number(i + 1) + " HD\",\n   \"servicereference\": \"1:0:19:" +
            QByteArray::number(0x1000 + i, 16).toUpper() +
            ":3FB:1:C00000:0:0:0:\",\n   \"program\": 0\n  }" + (i + 1 < kChannels ? ",\n" : "\n");
    return json + " ]\n}";
}

// Read and shown: the answer into channels, the window's list, and the list painted.
double readAndShown(ChannelWindow& window, const QByteArray& answer) {
    QElapsedTimer clock;
    clock.start();
    const auto channels = enigma2Channels(answer, 0);
    window.showChannels(*channels, QString());
    window.list().viewport()->grab();
    return elapsedUs(clock);
}

// The floor: the same names into a bare list view, and the list painted.
double bareFilled(QListWidget& view, const QStringList& names) {
    QElapsedTimer clock;
    clock.start();
    view.clear();
    view.addItems(names);
    view.viewport()->grab();
    return elapsedUs(clock);
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);

    // A bouquet of 2 000 channels, read and shown.
    const QByteArray answer = bouquetAnswer();
    QStringList names;
    const QList<Channel> parsed = enigma2Channels(answer, 0).value_or(QList<Channel>());
    for (const Channel& channel : parsed)
        names.append(channel.name);
    ChannelWindow window;
    window.show();
    QListWidget bare;
    bare.resize(window.list().size());
    bare.show();
    waitUntil([&] { return window.isVisible() && bare.isVisible(); }, 2000);
    const qint64 rssEmpty = residentKb();
    std::vector<double> shown;
    std::vector<double> floor;
    for (int i = 0; i < kRuns; ++i) {
        shown.push_back(readAndShown(window, answer));
        floor.push_back(bareFilled(bare, names));
    }
    bare.clear();
    // The list loaded, what the answer's reading left given back.
    window.showChannels({}, QString());
    malloc_trim(0);
    const qint64 rssBefore = residentKb();
    readAndShown(window, answer);
    malloc_trim(0);
    const qint64 rssLoaded = residentKb();

    // A keystroke in the filter, re-shown.
    std::vector<double> keystroke;
    const QString typed = QStringLiteral("sender 19");
    for (int run = 0; run < kRuns; ++run) {
        window.filter().clear();
        for (qsizetype i = 1; i <= typed.size(); ++i) {
            QElapsedTimer clock;
            clock.start();
            window.filter().setText(typed.left(i));
            window.list().viewport()->grab();
            keystroke.push_back(elapsedUs(clock));
        }
    }
    record("channels_shown_p50_us", median(shown));
    record("channels_bare_list_p50_us", median(floor));
    record("channels_filter_keystroke_p50_us", median(keystroke));
    record("channels_filter_keystroke_max_us",
           *std::max_element(keystroke.begin(), keystroke.end()));
    record("channels_rss_empty_kb", double(rssEmpty));
    record("channels_rss_before_kb", double(rssBefore));
    record("channels_rss_loaded_kb", double(rssLoaded));
    std::fprintf(
        stderr,
        "2000 channels read and shown: median %.2f ms; bare list view: %.2f ms; a "
        "keystroke in the filter: median %.2f ms, worst %.2f ms; the list costs %+.1f MB\n",
        median(shown) / 1000, median(floor) / 1000, median(keystroke) / 1000,
        *std::max_element(keystroke.begin(), keystroke.end()) / 1000,
        double(rssLoaded - rssBefore) / 1024);

    // A channel chosen in the window until the box has taken the zap, beside a bare GET.
    BoxSimProcess box(QStringLiteral("enigma2"),
                      {QStringLiteral("--channels"), QStringLiteral("40")});
    if (!box.ready()) {
        std::fprintf(stderr, "the box simulator did not start\n");
        return 1;
    }
    QTemporaryDir folder;
    BoxLink link(folder.path(), {.telnet = unusedTcpPort(), .http = box.httpPort()});
    link.setBox({.address = QStringLiteral("127.0.0.1"), .kind = QStringLiteral("enigma2")}, {});
    std::optional<Outcome<QList<Bouquet>>> bouquets;
    link.askBouquets([&](const Outcome<QList<Bouquet>>& got) { bouquets = got; });
    waitUntil([&] { return bouquets.has_value(); });
    std::optional<Outcome<QList<Channel>>> listed;
    link.askChannels(bouquets->value->at(0),
                     [&](const Outcome<QList<Channel>>& got) { listed = got; });
    waitUntil([&] { return listed.has_value(); });
    const QList<Channel> channels = *listed->value;
    window.filter().clear();
    window.showChannels(channels, QString());
    std::vector<double> zaps;
    bool taken = false;
    QObject::connect(&window, &ChannelWindow::zapRequested, [&](const Channel& channel) {
        TestAccess::protocol(link).zap(channel, [&](const QString&) { taken = true; });
    });
    for (int i = 0; i < kZaps + 10; ++i) {
        window.show();
        window.list().setCurrentIndex(window.model().index(i % 2 ? 1 : 2));
        taken = false;
        QElapsedTimer clock;
        clock.start();
        emit window.list().activated(window.list().currentIndex());
        waitUntil([&] { return taken; });
        const double took = elapsedUs(clock);
        // The status that follows a zap, asked before the next one.
        waitUntil([&] { return !TestAccess::web(link).busy(); });
        if (i >= 10)
            zaps.push_back(took);
    }
    const std::vector<double> gets =
        bareGets(box.httpPort(),
                 "/api/zap?sRef=1%3A0%3A19%3A283E%3A3FB%3A1%3AC00000%3A0%3A0%3A0%3A", 10, kZaps);
    record("zap_p50_us", median(zaps));
    record("zap_bare_get_p50_us", median(gets));
    std::fprintf(stderr,
                 "a channel chosen until the box took the zap: median %.1f us; bare GET: "
                 "%.1f us\n",
                 median(zaps), median(gets));

    // At rest, as keyboard mode watches with the window hidden: the status with now and next
    // every 60 s.
    link.setWatched(false);
    link.start();
    waitUntil([&] { return !link.status().now.title.isEmpty(); });
    const double before = threadCpuMs();
    QEventLoop idle;
    QTimer::singleShot(kIdleSeconds * 1000, &idle, &QEventLoop::quit);
    idle.exec();
    const double percent = (threadCpuMs() - before) / (kIdleSeconds * 1000.0) * 100.0;
    record("channels_idle_status_pct", percent);
    std::fprintf(stderr, "status with now and next at rest: %.4f %% of a core\n", percent);
    return 0;
}
