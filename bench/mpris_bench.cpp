// The desktop's media keys: `playerctl -p kanalino next` from its start until the channel key's
// request is at a Neutrino box, beside the floor measured in the same run: a bare dbus-send
// call answered by Kanalino (a Ping of its object, no MPRIS in it) plus a bare GET of the same
// key by a QNetworkAccessManager of its own, to the same loopback web server. For the note: the
// same Next sent by dbus-send (what Kanalino itself adds), and `playerctl -l`, which starts,
// asks the bus for its players and asks Kanalino nothing (what playerctl itself costs). Runs on
// a private session bus (bench/measure.sh starts it in dbus-run-session).
#include "BenchSupport.h"
#include "Record.h"

#include "app/MediaPlayerService.h"
#include "box/BoxLink.h"
#include "support/LoopbackPeer.h"
#include "support/TestAccess.h"
#include "support/WebBoxPeer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

using namespace kanalino;
using namespace kanalino::bench;
using kanalino::test::unusedTcpPort;
using kanalino::test::waitUntil;
using kanalino::test::WebBoxPeer;

extern char** environ;

namespace {

constexpr int kSamples = 60;
constexpr int kWarmUp = 5;

using Command = std::vector<const char*>;

// One call of a method of Kanalino's object by dbus-send, which waits for its answer.
Command dbusSend(const char* method) {
    return {"dbus-send",
            "--session",
            "--print-reply",
            "--dest=org.mpris.MediaPlayer2.kanalino",
            "/org/mpris/MediaPlayer2",
            method};
}

const Command kPlayerctlNext{"playerctl", "-p", "kanalino", "next"};
const Command kPlayerctlPrevious{"playerctl", "-p", "kanalino", "previous"};
const Command kDbusSendNext = dbusSend("org.mpris.MediaPlayer2.Player.Next");
const Command kDbusSendPrevious = dbusSend("org.mpris.MediaPlayer2.Player.Previous");
const Command kBarePing = dbusSend("org.freedesktop.DBus.Peer.Ping");
const Command kPlayerctlList{"playerctl", "-l"};

// A tool started with its output dropped.
pid_t spawn(Command arguments) {
    arguments.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    ::posix_spawn_file_actions_init(&quiet);
    ::posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int failed = ::posix_spawnp(&pid, arguments.front(), &quiet, nullptr,
                                      const_cast<char* const*>(arguments.data()), environ);
    ::posix_spawn_file_actions_destroy(&quiet);
    return failed ? -1 : pid;
}

// Lets the remote answer the bus until the child has ended; false when it failed.
bool reap(pid_t pid) {
    int status = 0;
    waitUntil([&] { return ::waitpid(pid, &status, WNOHANG) == pid; }, 10000);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// How many of the box's requests so far are channel keys.
qsizetype channelKeys(const WebBoxPeer& box) {
    qsizetype count = 0;
    for (const QByteArray& line : box.requestLines())
        if (line.startsWith("GET /control/rcem?KEY_PAGE"))
            ++count;
    return count;
}

// From a tool's start until the box has the channel key.
std::vector<double> keysAtTheBox(WebBoxPeer& box, BoxLink& link, const Command& next,
                                 const Command& previous) {
    std::vector<double> us;
    // The key before, of another tool, may still be within its repeat guard.
    link.endGuardTime();
    for (int i = 0; i < kWarmUp + kSamples; ++i) {
        // Next and previous in turn: a different key always passes the repeat guard at once.
        const qsizetype before = channelKeys(box);
        QElapsedTimer clock;
        clock.start();
        const pid_t pid = spawn(i % 2 ? previous : next);
        if (pid < 0 || !waitUntil([&] { return channelKeys(box) > before; }, 10000))
            return {};
        const double took = double(clock.nsecsElapsed()) / 1000.0;
        if (!reap(pid))
            return {};
        // The status asked after the channel key, before the next sample.
        waitUntil([&] { return !TestAccess::web(link).busy(); });
        if (i >= kWarmUp)
            us.push_back(took);
    }
    return us;
}

// From a tool's start until its end.
std::vector<double> runs(const Command& command) {
    std::vector<double> us;
    for (int i = 0; i < kWarmUp + kSamples; ++i) {
        QElapsedTimer clock;
        clock.start();
        const pid_t pid = spawn(command);
        if (pid < 0 || !reap(pid))
            return {};
        if (i >= kWarmUp)
            us.push_back(double(clock.nsecsElapsed()) / 1000.0);
    }
    return us;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    WebBoxPeer box;
    box.answer("/control/standby", "off\r\n");
    box.answer("/control/info", "MAC:00:11:22:33:44:55\n");
    WindowRig rig(unusedTcpPort(), box.port(), "[INI]\r\nDBOXip=127.0.0.1\r\nBoxKind=neutrino\r\n");
    rig.remote->start();
    if (!TestAccess::mediaPlayer(*rig.remote).isPublished()) {
        std::fprintf(stderr, "no session bus to measure on (run it in dbus-run-session)\n");
        return 1;
    }
    BoxLink& link = TestAccess::boxLink(*rig.remote);
    waitUntil([&] { return !TestAccess::web(link).busy(); });

    const std::vector<double> keys = keysAtTheBox(box, link, kPlayerctlNext, kPlayerctlPrevious);
    const std::vector<double> sent = keysAtTheBox(box, link, kDbusSendNext, kDbusSendPrevious);
    const std::vector<double> calls = runs(kBarePing);
    const std::vector<double> listed = runs(kPlayerctlList);
    const std::vector<double> gets =
        bareGets(box.port(), "/control/rcem?KEY_PAGEUP", kWarmUp, kSamples);
    if (keys.empty() || sent.empty() || calls.empty() || listed.empty()) {
        std::fprintf(stderr, "playerctl or dbus-send failed\n");
        return 1;
    }
    record("mpris_next_p50_us", percentile(keys, 50));
    record("mpris_next_p99_us", percentile(keys, 99));
    record("mpris_dbus_send_next_p50_us", percentile(sent, 50));
    record("mpris_dbus_send_p50_us", percentile(calls, 50));
    record("mpris_playerctl_list_p50_us", percentile(listed, 50));
    record("mpris_bare_get_p50_us", percentile(gets, 50));
    const double floor = percentile(calls, 50) + percentile(gets, 50);
    std::fprintf(stderr,
                 "playerctl next to the box: median %.0f us, p99 %.0f us; dbus-send Next %.0f us; "
                 "floor: dbus-send Ping %.0f us + bare GET %.0f us = %.0f us; ratios %.2f and "
                 "%.2f; playerctl -l alone %.0f us\n",
                 percentile(keys, 50), percentile(keys, 99), percentile(sent, 50),
                 percentile(calls, 50), percentile(gets, 50), floor, percentile(keys, 50) / floor,
                 percentile(sent, 50) / floor, percentile(listed, 50));
    return 0;
}
