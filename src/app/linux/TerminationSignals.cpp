#include "app/TerminationSignals.h"

#include <QSocketNotifier>

#include <cerrno>
#include <signal.h> // NOLINT(modernize-deprecated-headers): sigaction is POSIX, not <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace kanalino {

namespace {

constexpr int kSignals[3] = {SIGTERM, SIGINT, SIGHUP};

// The write end of the socket pair while an instance is active, else -1.
volatile sig_atomic_t gWriteFd = -1;

void onSignal(int) {
    const int savedErrno = errno;
    const char byte = 1;
    // A full pipe already holds a wake-up, so a failed write loses nothing.
    [[maybe_unused]] const ssize_t written = write(gWriteFd, &byte, 1);
    errno = savedErrno;
}

} // namespace

struct TerminationSignals::Watch {
    int readFd = -1;
    QSocketNotifier* notifier = nullptr;
    struct sigaction previous[3] = {};
};

TerminationSignals::TerminationSignals(QObject* parent) : QObject(parent) {
    if (gWriteFd != -1)
        return;
    int fds[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, fds) != 0)
        return;
    watch_ = std::make_unique<Watch>();
    const int readFd = fds[0];
    watch_->readFd = readFd;
    gWriteFd = fds[1];
    watch_->notifier = new QSocketNotifier(readFd, QSocketNotifier::Read, this);
    connect(watch_->notifier, &QSocketNotifier::activated, this, [this, readFd] {
        // Several signals in a row make one request.
        char buffer[64];
        while (read(readFd, buffer, sizeof buffer) > 0) {
        }
        emit terminationRequested();
    });

    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int i = 0; i < 3; ++i)
        sigaction(kSignals[i], &action, &watch_->previous[i]);
}

TerminationSignals::~TerminationSignals() {
    if (!watch_)
        return;
    for (int i = 0; i < 3; ++i)
        sigaction(kSignals[i], &watch_->previous[i], nullptr);
    const int writeFd = gWriteFd;
    gWriteFd = -1;
    delete watch_->notifier;
    close(writeFd);
    close(watch_->readFd);
}

} // namespace kanalino
