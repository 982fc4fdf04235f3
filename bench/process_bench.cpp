// Whole-process figures on the current X display, for Kanalino and the minimal Qt program:
// start-up from fork to the 150 x 533 window being mapped, resident memory after start, and
// CPU time over an idle period with both running side by side. Run it on a display without a
// window manager, so that the programs' own windows are the root window's children. With
// --idle-only NAME only the idle period is measured (on a session bus, say, where Kanalino tells
// the desktop's media widget of itself), and whether Kanalino is on that bus.
#include "Record.h"

#include <X11/Xlib.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <sys/select.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using kanalino::bench::record;
using Clock = std::chrono::steady_clock;

namespace {

int ignoreXError(Display*, XErrorEvent*) {
    return 0;
}

struct Options {
    std::string kanalino;
    std::string minimal;
    std::string networkFloor; // optional
    int runs = 7;
    int idleSeconds = 60;
    // Only the idle period, its figure named idle_<name>_pct (Kanalino on a session bus, say).
    std::string idleOnly;
};

// A program to start, by name and binary.
struct Program {
    std::string name;
    std::string binary;
    std::string argument; // empty for none
};

std::string makeTempDir(const char* stem) {
    std::string pattern = (fs::temp_directory_path() / (std::string(stem) + "-XXXXXX")).string();
    if (!::mkdtemp(pattern.data()))
        return {};
    return pattern;
}

// Each start gets a runtime folder of its own, so single-instance locks never meet.
pid_t launch(const Program& program, const std::string& runtime) {
    const pid_t pid = ::fork();
    if (pid != 0)
        return pid;
    ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    ::unsetenv("QT_QPA_PLATFORM");
    if (std::FILE* devnull = std::fopen("/dev/null", "w")) {
        ::dup2(::fileno(devnull), STDOUT_FILENO);
        ::dup2(::fileno(devnull), STDERR_FILENO);
    }
    if (program.argument.empty())
        ::execl(program.binary.c_str(), program.binary.c_str(), static_cast<char*>(nullptr));
    else
        ::execl(program.binary.c_str(), program.binary.c_str(), program.argument.c_str(),
                static_cast<char*>(nullptr));
    ::_exit(127);
}

// Waits for a top-level window of 150 x 533 to be mapped; false after timeoutMs.
bool waitMapped(Display* dpy, int timeoutMs) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (Clock::now() < deadline) {
        while (XPending(dpy) > 0) {
            XEvent event;
            XNextEvent(dpy, &event);
            if (event.type != MapNotify)
                continue;
            XWindowAttributes attributes;
            if (XGetWindowAttributes(dpy, event.xmap.window, &attributes) &&
                attributes.width == 150 && attributes.height == 533)
                return true;
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::microseconds>(deadline - Clock::now());
        timeval wait{0, std::max<long>(0, std::min<long>(left.count(), 100000))};
        fd_set fds;
        FD_ZERO(&fds);
        FD_SET(ConnectionNumber(dpy), &fds);
        ::select(ConnectionNumber(dpy) + 1, &fds, nullptr, nullptr, &wait);
    }
    return false;
}

void stop(pid_t pid) {
    ::kill(pid, SIGTERM);
    for (int i = 0; i < 200; ++i) {
        if (::waitpid(pid, nullptr, WNOHANG) == pid)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
}

long rssKb(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    }
    return -1;
}

// CPU time a process's threads use over a period, in seconds, from the scheduler's own
// nanosecond account (/proc/PID/task/TID/schedstat): the tick-sampled utime/stime of
// /proc/PID/stat is too coarse for a program that wakes for a few microseconds at a time. A
// thread's account goes with it when it ends (Qt's pool threads end 30 s after their last
// job), so each thread is followed on its own, read every kSampleMs: what a thread used
// before the period is not counted, what it used after its last reading is lost (at most a
// sample's worth).
class CpuAccount {
public:
    static constexpr int kSampleMs = 100;

    explicit CpuAccount(pid_t pid) : pid_(pid) { sample(true); }

    void sample(bool atStart = false) {
        std::error_code error;
        for (const auto& task :
             fs::directory_iterator("/proc/" + std::to_string(pid_) + "/task", error)) {
            std::ifstream schedstat(task.path() / "schedstat");
            double ns = 0;
            if (!(schedstat >> ns))
                continue;
            const std::string tid = task.path().filename().string();
            auto [at, fresh] = threads_.try_emplace(tid, Thread{atStart ? ns : 0, ns});
            if (!fresh)
                at->second.last = ns;
        }
    }

    double seconds() const {
        double total = 0;
        for (const auto& [tid, thread] : threads_)
            total += (thread.last - thread.first) / 1e9;
        return total;
    }

private:
    struct Thread {
        double first; // at the period's start; 0 for a thread started during it
        double last;
    };
    pid_t pid_;
    std::map<std::string, Thread> threads_;
};

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    if (values.empty())
        return 0;
    const std::size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

// Milliseconds from fork to the mapped window, or a negative value when it never appeared.
double timeStart(Display* dpy, const Program& program) {
    const std::string runtime = makeTempDir("kanalino-bench-runtime");
    const auto start = Clock::now();
    const pid_t pid = launch(program, runtime);
    const bool mapped = waitMapped(dpy, 10000);
    const auto end = Clock::now();
    stop(pid);
    fs::remove_all(runtime);
    return mapped ? std::chrono::duration<double, std::milli>(end - start).count() : -1;
}

bool parseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string name = argv[i];
        const std::string value = argv[i + 1];
        if (name == "--kanalino")
            options.kanalino = value;
        else if (name == "--minimal")
            options.minimal = value;
        else if (name == "--network-floor")
            options.networkFloor = value;
        else if (name == "--runs")
            options.runs = std::max(1, std::atoi(value.c_str()));
        else if (name == "--idle")
            options.idleSeconds = std::max(1, std::atoi(value.c_str()));
        else if (name == "--idle-only")
            options.idleOnly = value;
        else
            return false;
    }
    return !options.kanalino.empty() && !options.minimal.empty();
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parseOptions(argc, argv, options)) {
        std::fprintf(
            stderr,
            "usage: %s --kanalino BIN --minimal BIN [--network-floor BIN] [--runs N] [--idle S] "
            "[--idle-only NAME]\n",
            argv[0]);
        return 2;
    }
    Display* dpy = XOpenDisplay(nullptr);
    if (!dpy) {
        std::fprintf(stderr, "no X display\n");
        return 1;
    }
    XSetErrorHandler(&ignoreXError);
    XSelectInput(dpy, DefaultRootWindow(dpy), SubstructureNotifyMask);
    XSync(dpy, False);

    // Kanalino runs as a copy with a settings file of its own: no box address, so it makes
    // no connection attempt, and the user's settings are never touched.
    const std::string folder = makeTempDir("kanalino-bench");
    const fs::path copy = fs::path(folder) / "Kanalino";
    fs::copy_file(options.kanalino, copy);
    std::ofstream(fs::path(folder) / "Kanalino.ini", std::ios::binary) << "[INI]\r\nDBOXip=\r\n";
    const Program kanalino{"kanalino", copy.string(), {}};
    const Program minimal{"minimal", options.minimal, {}};
    // For the note: the same floor with one text box, which makes Qt load its fonts.
    const Program text{"text", options.minimal, "--text-box"};
    // For reference: that floor with Qt Network loaded and a local socket listening.
    const Program network{"network", options.networkFloor, "--text-box"};
    // The floors of the memory figures, taken 1 s after their windows appear.
    std::vector<const Program*> textFloors{&text};
    if (!options.networkFloor.empty())
        textFloors.push_back(&network);
    std::vector<const Program*> programs{&kanalino, &minimal};
    programs.insert(programs.end(), textFloors.begin(), textFloors.end());

    std::vector<std::vector<double>> starts(programs.size());
    for (int run = 0; run < (options.idleOnly.empty() ? options.runs : 0); ++run) {
        // Rotate the order, so no program always finds warmer caches.
        for (std::size_t k = 0; k < programs.size(); ++k) {
            const std::size_t p = (k + std::size_t(run)) % programs.size();
            const double ms = timeStart(dpy, *programs[p]);
            if (ms < 0) {
                std::fprintf(stderr, "%s never mapped its window\n", programs[p]->name.c_str());
                return 1;
            }
            starts[p].push_back(ms);
        }
    }
    for (std::size_t p = 0; p < programs.size() && options.idleOnly.empty(); ++p)
        record(("start_" + programs[p]->name + "_ms").c_str(), median(starts[p]));
    for (const Program* floor :
         options.idleOnly.empty() ? textFloors : std::vector<const Program*>{}) {
        const std::string runtime = makeTempDir("kanalino-bench-runtime");
        const pid_t pid = launch(*floor, runtime);
        if (waitMapped(dpy, 10000)) {
            std::this_thread::sleep_for(std::chrono::seconds(1));
            record(("rss_" + floor->name + "_kb").c_str(), double(rssKb(pid)));
        }
        stop(pid);
        fs::remove_all(runtime);
    }

    // Both side by side for the idle period.
    const std::string runtimeA = makeTempDir("kanalino-bench-runtime");
    const std::string runtimeB = makeTempDir("kanalino-bench-runtime");
    const pid_t a = launch(kanalino, runtimeA);
    const bool aMapped = waitMapped(dpy, 10000);
    const pid_t b = launch(minimal, runtimeB);
    const bool bMapped = waitMapped(dpy, 10000);
    if (!aMapped || !bMapped) {
        std::fprintf(stderr, "a window never appeared for the idle measurement\n");
        stop(a);
        stop(b);
        return 1;
    }
    // Past Kanalino's start-up sequence (login steps, announcement, the 3 s hide timer).
    std::this_thread::sleep_for(std::chrono::seconds(4));
    if (options.idleOnly.empty()) {
        record("rss_kanalino_kb", double(rssKb(a)));
        record("rss_minimal_kb", double(rssKb(b)));
    } else {
        // What the desktop's media widget sees of it: whether it is on the session bus.
        const int published = std::system(
            "dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus "
            "org.freedesktop.DBus.NameHasOwner string:org.mpris.MediaPlayer2.kanalino 2>/dev/null "
            "| grep -q 'boolean true'");
        record(("idle_" + options.idleOnly + "_published").c_str(), published == 0 ? 1 : 0);
    }
    CpuAccount cpuA(a), cpuB(b);
    const auto idleStart = Clock::now();
    const auto idleEnd = idleStart + std::chrono::seconds(options.idleSeconds);
    while (Clock::now() < idleEnd) {
        std::this_thread::sleep_for(std::chrono::milliseconds(CpuAccount::kSampleMs));
        cpuA.sample();
        cpuB.sample();
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - idleStart).count();
    if (!options.idleOnly.empty()) {
        record(("idle_" + options.idleOnly + "_pct").c_str(), 100.0 * cpuA.seconds() / seconds);
    } else {
        record("idle_kanalino_pct", 100.0 * cpuA.seconds() / seconds);
        record("idle_minimal_pct", 100.0 * cpuB.seconds() / seconds);
        record("rss_kanalino_idle_end_kb", double(rssKb(a)));
        record("rss_minimal_idle_end_kb", double(rssKb(b)));
    }
    stop(a);
    stop(b);
    fs::remove_all(runtimeA);
    fs::remove_all(runtimeB);
    fs::remove_all(folder);
    XCloseDisplay(dpy);
    return 0;
}
