#pragma once

#include "discovery/ProbeAnswers.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QTimer>

#include <deque>
#include <functional>
#include <memory>
#include <optional>

class QTcpSocket;

namespace kanalino {

// At most this many probes at a time, each given this long from its start to its end.
inline constexpr int kMostProbes = 32;
inline constexpr int kProbeTimeoutMs = 500;

// One question to one port of one address: an HTTP GET of `httpTarget`, or, when that is
// empty, whatever a telnet server says first.
struct ProbeRequest {
    quint32 address = 0;
    quint16 port = 0;
    QByteArray httpTarget;
};

struct ProbeResult {
    enum class Outcome {
        Silent,  // no connection within the time (nobody there, or nobody answering)
        Refused, // the host is there, the port closed
        Answered // connected; what came is below
    };
    Outcome outcome = Outcome::Silent;
    std::optional<HttpAnswer> http; // an HTTP probe's answer, when one came in time
    bool loginSeen = false;         // a telnet probe's server said "login:"
};

class Probe;

// Runs probes, at most kMostProbes at a time, in the order added (urgent ones first). Each is
// bounded in time and in what it reads; cancel() ends all at once: nothing is sent after it.
class ProbeQueue : public QObject {
    Q_OBJECT
public:
    using Done = std::function<void(const ProbeResult&)>;

    explicit ProbeQueue(QObject* parent = nullptr);
    ~ProbeQueue() override;

    void add(const ProbeRequest& request, Done done, bool urgent = false);
    void cancel();

    int running() const { return int(running_.size()); }
    int waiting() const { return int(waiting_.size()); }
    // The most that ran at once since the queue was made.
    int mostRunning() const { return mostRunning_; }

signals:
    // Nothing runs and nothing waits any more.
    void idle();

private:
    struct Waiting {
        ProbeRequest request;
        Done done;
    };
    void startWaiting();
    void ended(Probe* probe, const ProbeResult& result);

    std::deque<Waiting> waiting_;
    QList<Probe*> running_; // owned
    int mostRunning_ = 0;
    bool starting_ = false;
};

// One running probe: its socket, its timer, what it read.
class Probe : public QObject {
    Q_OBJECT
public:
    Probe(const ProbeRequest& request, ProbeQueue::Done done, QObject* parent);
    ~Probe() override;

    void start();
    // Ends without a word: the socket reset, no callback.
    void abort();
    ProbeQueue::Done& done() { return done_; }

signals:
    void ended(const ProbeResult& result);

private:
    void connected();
    void readSome();
    void failed();
    void finish(ProbeResult::Outcome outcome);

    ProbeRequest request_;
    ProbeQueue::Done done_;
    QTcpSocket* socket_; // owned
    QTimer timer_;
    QByteArray received_;
    TelnetGreeting greeting_;
    bool connected_ = false;
    bool finished_ = false;
};

} // namespace kanalino
