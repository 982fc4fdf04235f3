#pragma once

#include "platform/ServiceBrowser.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QHash>
#include <QSet>

#include <optional>

namespace kanalino {

// Multicast DNS through Avahi's D-Bus interface on the system bus: one ServiceBrowser object
// of the daemon per type, each item resolved by ResolveService, IPv4 only.
class AvahiServiceBrowser final : public ServiceBrowser {
    Q_OBJECT
public:
    AvahiServiceBrowser() = default;
    ~AvahiServiceBrowser() override;

    void browse(const QStringList& types) override;
    void stop() override;

private slots:
    void itemNew(const QDBusMessage& message);
    void browserAllForNow(const QDBusMessage& message);
    void browserFailure(const QDBusMessage& message);

private:
    bool ours(const QDBusMessage& message);
    void browserMade(const QDBusMessage& reply);
    void callFailed(const QDBusMessage& reply);
    void serviceResolved(const QDBusMessage& reply);
    void subscribe(bool on);
    void freeBrowsers();
    void give(const QString& reason);
    QDBusConnection& bus();

    std::optional<QDBusConnection> bus_;        // joined at the first browse
    quint64 round_ = 0;                         // answers of an earlier round are not this one's
    QSet<QString> browsers_;                    // the daemon's browser objects of this round
    QHash<QString, QList<QDBusMessage>> early_; // signals that came before their object's path
    int earlyKept_ = 0;
    int waitingBrowsers_ = 0;   // asked for, not made yet
    int browsersAllForNow_ = 0; // made and all for now
    bool browsing_ = false;
    bool gaveUp_ = false;
};

} // namespace kanalino
