#pragma once

#include "box/BoxKind.h"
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

// A box the scan found.
struct FoundBox {
    QString address; // dotted IPv4
    BoxKind kind = BoxKind::Telnet;
    QString name;  // what it calls itself, else empty
    QString model; // what it says it is, else empty

    friend bool operator==(const FoundBox&, const FoundBox&) = default;
};

// The ports a scan asks; tests give others.
struct ScanPorts {
    quint16 http = 80;
    quint16 telnet = 23;
};

// The whole of a scan, at most this long; what has not answered by then is not waited for.
inline constexpr int kScanLimitMs = 5000;

// Looks for boxes on the local networks when told to, never by itself: Enigma2 boxes announced
// by multicast DNS ("_e2stream._tcp", and "_http._tcp" services that answer /api/statusinfo),
// Neutrino boxes answering /control/info on the web port of every address of the plan, and old
// boxes saying "login:" on the telnet port; a web server that is not a Neutrino box is asked
// /api/statusinfo as well, for an Enigma2 box that does not announce itself. An address whose
// web port stays silent holds no box: its telnet port is not asked, which keeps a whole /24
// within the time. Each box comes as it is found, once per address, again when it turns out to
// be of a newer kind.
class BoxScan : public QObject {
    Q_OBJECT
public:
    // `browser` must outlive this object. `plan` gives the addresses to ask, at each scan.
    BoxScan(ServiceBrowser& browser, std::function<ScanPlan()> plan, ScanPorts ports = {},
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
    void askTelnet(quint32 address);
    // Whether the web server is an Enigma2 box's, then its model.
    void askEnigma2Status(quint32 address, quint16 port, const QString& name);
    void askEnigma2Info(quint32 address, quint16 port, const QString& name);
    // False when this request went to that server already in this scan.
    bool firstAsk(quint32 address, quint16 port, const char* path);
    void serviceResolved(const ResolvedService& service);
    void report(const FoundBox& box);
    void asked();
    void answered();
    void end();

    ServiceBrowser& browser_;
    std::function<ScanPlan()> planOf_;
    ScanPorts ports_;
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
