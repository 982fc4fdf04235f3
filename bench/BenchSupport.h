#pragma once

#include "Record.h"

#include "app/RemoteWindow.h"
#include "support/WindowRig.h"

#include <QByteArray>
#include <QPointF>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <vector>

namespace kanalino {
class FakeKeyState;
}

namespace kanalino::bench {

using kanalino::test::WindowRig;

// A listening TCP socket on 127.0.0.1 read with plain system calls, so that what a figure
// measures is the sender alone and never a second event loop on the receiving side.
class RawListener {
public:
    RawListener();
    ~RawListener();
    RawListener(const RawListener&) = delete;
    RawListener& operator=(const RawListener&) = delete;

    quint16 port() const { return port_; }
    // The next connection waiting to be accepted, or -1 after timeoutMs.
    int accept(int timeoutMs = 5000);

private:
    int fd_ = -1;
    quint16 port_ = 0;
};

// A plain blocking client socket connected to 127.0.0.1:port, or -1.
int rawConnect(quint16 port);

// Reads exactly `count` bytes into `out`. While nothing is readable the Qt event loop runs, so
// a sender that still has bytes queued in its own buffer can deliver them. False on timeout.
bool readExactly(int fd, int count, QByteArray& out, int timeoutMs = 5000);

// Discards whatever is readable now.
void drain(int fd);

// The box simulator as a separate process on free loopback ports, its record in a file.
class BoxSim {
public:
    BoxSim();
    ~BoxSim();
    bool ready() const { return httpPort_ != 0; }
    quint16 telnetPort() const { return telnetPort_; }
    quint16 httpPort() const { return httpPort_; }
    // Lines of the record that begin with `prefix`.
    int countLines(const QByteArray& prefix) const;

private:
    QTemporaryDir dir_;
    QProcess process_;
    quint16 telnetPort_ = 0;
    quint16 httpPort_ = 0;
};

// A painted key that sends a key command, at the centre of its hot zone, and its line.
struct KeyZone {
    QPointF at;
    QByteArray line;
};
// One zone per distinct key command line, each reachable by a click at its centre.
std::vector<KeyZone> keyCommandZones(qint16 timeout);

// The floor of the web figures: `warmUp + samples` GETs of `target` at 127.0.0.1:port by a bare,
// kept-alive access manager, one after the other; the microseconds each of the last `samples`
// took.
std::vector<double> bareGets(quint16 port, const QByteArray& target, int warmUp, int samples);

// Resident set size of this process in kB, from /proc/self/status.
long vmRssKb();

// The p-th percentile (0..100) by the nearest-rank method; 0 for no samples.
double percentile(std::vector<double> samples, double p);

} // namespace kanalino::bench
