#pragma once

#include "box/BoxKind.h"
#include "core/BoxIdentity.h"
#include "discovery/LocalNetworks.h"
#include "discovery/ProbeQueue.h"

#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QTimer>

#include <functional>

namespace kanalino {

class ServiceBrowser;
struct ResolvedService;

// A box the scan found: its address (dotted IPv4), kind and the name it announced, if any.
struct FoundBox {
    BoxIdentity box;
    QString model; // what it says it is, else empty

    friend bool operator==(const FoundBox&, const FoundBox&) = default;
};

// The whole of a scan, at most this long; what has not answered by then is not waited for.
inline constexpr int kScanLimitMs = 5000;

// Looks for boxes on the local networks when told to, never by itself, as each kind's probe
// says (BoxKind.h): boxes announced by multicast DNS; the web port of every address of the plan
// asked the question of the kind that is asked everywhere; where that port showed a sign of life
// (an answer that did not say, or a refused connection), every other kind's question, and the
// telnet port for a kind that says "login:" there. An address whose web port stays silent holds
// no box: nothing more is asked of it, which keeps a whole /24 within the time. Each box comes
// as it is found, once per address, again when it turns out to be of a kind of higher rank.
class BoxScan : public QObject {
    Q_OBJECT
public:
    // `browser` must outlive this object. `plan` gives the addresses to ask, at each scan.
    BoxScan(ServiceBrowser& browser, std::function<ScanPlan()> plan, BoxPorts ports = {},
            QObject* parent = nullptr);
    ~BoxScan() override;

    void start();
    // Ends the scan at once: no request goes out after.
    void cancel();
    bool running() const { return running_; }

    const QList<FoundBox>& found() const { return found_; }
    const ProbeQueue& probes() const { return probes_; }

signals:
    void boxFound(const FoundBox& box);   // new, or known better now
    void progressed(int done, int total); // questions answered and asked, for a progress bar
    // Announced boxes cannot be found here; the address scan goes on without them.
    void announcementsUnavailable(const QString& reason);
    void finished();

private:
    void askAddress(quint32 address);
    // Whether the box at the address is of that kind, then its model.
    void askKind(const BoxKind& kind, quint32 address, quint16 port, const QString& name);
    void askTelnet(const BoxKind& kind, quint32 address);
    void askDetails(const BoxKind& kind, quint32 address, quint16 port, const QString& name);
    // False when this request went to that server already in this scan.
    bool firstAsk(quint32 address, quint16 port, const char* path);
    void serviceResolved(const ResolvedService& service);
    void report(const FoundBox& box);
    void asked();
    void answered();
    void end();

    ServiceBrowser& browser_;
    std::function<ScanPlan()> planOf_;
    BoxPorts ports_;
    ProbeQueue probes_;
    QTimer limit_;
    ScanPlan plan_;
    QList<FoundBox> found_;
    QSet<QString> askedServices_; // "address:port/path" of the web requests asked already
    int asked_ = 0;
    int answered_ = 0;
    bool browserDone_ = false;
    bool running_ = false;
};

} // namespace kanalino
