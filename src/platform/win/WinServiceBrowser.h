#pragma once

#include "platform/ServiceBrowser.h"

#include <QList>
#include <QTimer>

#include <memory>

namespace kanalino {

struct WinBrowse;

// Multicast DNS through the system's DnsServiceBrowse (Windows 10 1809 and later). dnsapi's
// browse functions are looked up at run time, so the program starts where they are missing
// (older Windows, Wine), and then says so when asked to browse.
class WinServiceBrowser final : public ServiceBrowser {
    Q_OBJECT
public:
    WinServiceBrowser();
    ~WinServiceBrowser() override;

    void browse(const QStringList& types) override;
    void stop() override;

    // Called on the main thread with what a browse callback brought.
    void take(const QList<ResolvedService>& services);

private:
    QList<std::shared_ptr<WinBrowse>> browses_;
    QTimer allForNow_; // the system never says so: answers come within a second or two
};

} // namespace kanalino
