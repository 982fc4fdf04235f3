#include "app/TerminationSignals.h"

#include <QSocketNotifier>

#include <cerrno>
#include <sys/socket.h>
#include <unistd.h>

namespace kanalino {

namespace {

constexpr int kSignals[3] = {SIGTERM, SIGINT, SIGHUP};

// The write end of the socket pair while an instance is active, else -1.
volatile sig_atomic_t gWriteFd = -1;

void OnSignal(int) {
    const int savedErrno = errno;
    const char byte = 1;
    // A full pipe already holds a wake-up, so a failed write loses nothing.
    [[maybe_unused]] const ssize_t written = write(gWriteFd, &byte, 1);
    errno = savedErrno;
}

} // namespace

TerminationSignals::TerminationSignals(QObject* parent) : QObject(parent) {
    if (gWriteFd != -1)
        return;
    int fds[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, fds) != 0)
        return;
    readFd_ = fds[0];
    gWriteFd = fds[1];
    notifier_ = new QSocketNotifier(readFd_, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &TerminationSignals::OnReadable);

    struct sigaction action = {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int i = 0; i < 3; ++i)
        sigaction(kSignals[i], &action, &previous_[i]);
    active_ = true;
}

TerminationSignals::~TerminationSignals() {
    if (!active_)
        return;
    for (int i = 0; i < 3; ++i)
        sigaction(kSignals[i], &previous_[i], nullptr);
    const int writeFd = gWriteFd;
    gWriteFd = -1;
    delete notifier_;
    close(writeFd);
    close(readFd_);
}

void TerminationSignals::OnReadable() {
    // Several signals in a row make one request.
    char buffer[64];
    while (read(readFd_, buffer, sizeof buffer) > 0) {
    }
    emit TerminationRequested();
}

} // namespace kanalino
