#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

namespace kanalino {

// A service announced on the local network by multicast DNS, resolved to an IPv4 address.
struct ResolvedService {
    QString name;    // the instance's name ("Vu+ Uno 4K SE")
    QString type;    // "_e2stream._tcp"
    QString host;    // "vuuno4kse.local"
    QString address; // IPv4, dotted
    quint16 port = 0;

    friend bool operator==(const ResolvedService&, const ResolvedService&) = default;
};

// Browses the local network for services of some types through the system's own multicast DNS
// service, so that Kanalino never speaks the protocol itself. Only asks once told to.
class ServiceBrowser : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Starts browsing for services of `types`; each one found and resolved comes as `resolved`
    // (again when it is announced anew). A browser asked again starts afresh.
    virtual void browse(const QStringList& types) = 0;
    // Ends the browsing at once: no signal after.
    virtual void stop() = 0;

signals:
    void resolved(const ResolvedService& service);
    // Every type has been asked and the answers known so far have come in.
    void allForNow();
    // Browsing cannot be done here; `reason` says why in a few words ("Avahi is not running").
    void unavailable(const QString& reason);
};

// The system's browser. Never returns nullptr: where there is none, it says so when asked.
std::unique_ptr<ServiceBrowser> createServiceBrowser();

} // namespace kanalino
