#include "platform/linux/AvahiServiceBrowser.h"

#include <QCoreApplication>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>

namespace kanalino {

namespace {

const QString kService = QStringLiteral("org.freedesktop.Avahi");
const QString kServer = QStringLiteral("org.freedesktop.Avahi.Server");
const QString kBrowser = QStringLiteral("org.freedesktop.Avahi.ServiceBrowser");
// Avahi's "any interface", "IPv4" and "no flags".
constexpr qint32 kAnyInterface = -1;
constexpr qint32 kIpv4 = 0;
constexpr quint32 kNoFlags = 0;
// A daemon that does not answer must not hold the scan for D-Bus's default 25 s.
constexpr int kCallTimeoutMs = 2000;
// Signals of browser objects not known yet, kept at most.
constexpr int kEarlyLimit = 256;

QString reasonOf(const QDBusError& error) {
    if (error.type() == QDBusError::ServiceUnknown || error.type() == QDBusError::NoReply ||
        error.type() == QDBusError::Timeout || error.type() == QDBusError::TimedOut)
        return QCoreApplication::translate("AvahiServiceBrowser", "Avahi is not running");
    return QCoreApplication::translate("AvahiServiceBrowser", "Avahi: %1")
        .arg(error.message().left(120));
}

} // namespace

// Joining the system bus starts a thread of Qt's and talks to the bus daemon: not worth it at
// start-up for a scan that only the user starts.
QDBusConnection& AvahiServiceBrowser::bus() {
    if (!bus_)
        bus_ = QDBusConnection::systemBus();
    return *bus_;
}

AvahiServiceBrowser::~AvahiServiceBrowser() {
    stop();
}

void AvahiServiceBrowser::subscribe(bool on) {
    // Every browser object of the daemon, whatever its path: the daemon may signal before the
    // answer that names the path has come.
    const auto hook = [&](const QString& name, const char* slot) {
        if (on)
            bus().connect(kService, QString(), kBrowser, name, this, slot);
        else
            bus().disconnect(kService, QString(), kBrowser, name, this, slot);
    };
    hook(QStringLiteral("ItemNew"), SLOT(itemNew(QDBusMessage)));
    hook(QStringLiteral("AllForNow"), SLOT(browserAllForNow(QDBusMessage)));
    hook(QStringLiteral("Failure"), SLOT(browserFailure(QDBusMessage)));
}

void AvahiServiceBrowser::browse(const QStringList& types) {
    stop();
    ++round_;
    browsing_ = true;
    gaveUp_ = false;
    if (!bus().isConnected()) {
        give(QCoreApplication::translate("AvahiServiceBrowser", "no system bus, so no Avahi"));
        return;
    }
    subscribe(true);
    waitingBrowsers_ = int(types.size());
    browsersAllForNow_ = 0;
    for (const QString& type : types) {
        QDBusMessage call = QDBusMessage::createMethodCall(kService, QStringLiteral("/"), kServer,
                                                           QStringLiteral("ServiceBrowserNew"));
        call << kAnyInterface << kIpv4 << type << QString() << kNoFlags;
        auto* watcher = new QDBusPendingCallWatcher(bus().asyncCall(call, kCallTimeoutMs), this);
        connect(watcher, &QDBusPendingCallWatcher::finished, this,
                [this, round = round_](QDBusPendingCallWatcher* done) {
                    done->deleteLater();
                    if (round != round_ || !browsing_)
                        return;
                    const QDBusMessage reply = done->reply();
                    if (reply.type() == QDBusMessage::ReplyMessage)
                        browserMade(reply);
                    else
                        callFailed(reply);
                });
    }
}

void AvahiServiceBrowser::browserMade(const QDBusMessage& reply) {
    --waitingBrowsers_;
    const QString path = reply.arguments().value(0).value<QDBusObjectPath>().path();
    if (path.isEmpty())
        return;
    browsers_.insert(path);
    const QList<QDBusMessage> early = early_.take(path);
    for (const QDBusMessage& message : early) {
        if (!browsing_)
            return;
        if (message.member() == QLatin1String("ItemNew"))
            itemNew(message);
        else if (message.member() == QLatin1String("AllForNow"))
            browserAllForNow(message);
        else
            browserFailure(message);
    }
    if (waitingBrowsers_ == 0) {
        early_.clear();
        earlyKept_ = 0;
    }
}

void AvahiServiceBrowser::callFailed(const QDBusMessage& reply) {
    give(reasonOf(QDBusError(reply)));
}

void AvahiServiceBrowser::give(const QString& reason) {
    if (gaveUp_)
        return;
    gaveUp_ = true;
    stop();
    emit unavailable(reason);
}

// Whether a signal is for this round's browsers; one that may be is kept until its browser
// object is known.
bool AvahiServiceBrowser::ours(const QDBusMessage& message) {
    if (!browsing_)
        return false;
    if (browsers_.contains(message.path()))
        return true;
    if (waitingBrowsers_ > 0 && earlyKept_ < kEarlyLimit) {
        early_[message.path()].append(message);
        ++earlyKept_;
    }
    return false;
}

void AvahiServiceBrowser::itemNew(const QDBusMessage& message) {
    if (!ours(message))
        return;
    const QVariantList args = message.arguments();
    if (args.size() < 5)
        return;
    QDBusMessage call = QDBusMessage::createMethodCall(kService, QStringLiteral("/"), kServer,
                                                       QStringLiteral("ResolveService"));
    // interface, protocol, name, type, domain as the item says; its address as IPv4.
    call << args[0] << args[1] << args[2] << args[3] << args[4] << kIpv4 << kNoFlags;
    auto* watcher = new QDBusPendingCallWatcher(bus().asyncCall(call, kCallTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, round = round_](QDBusPendingCallWatcher* done) {
                done->deleteLater();
                if (round == round_ && browsing_ &&
                    done->reply().type() == QDBusMessage::ReplyMessage)
                    serviceResolved(done->reply());
            });
}

void AvahiServiceBrowser::serviceResolved(const QDBusMessage& reply) {
    // interface, protocol, name, type, domain, host, aprotocol, address, port, txt, flags
    const QVariantList args = reply.arguments();
    if (args.size() < 9 || args[6].toInt() != kIpv4)
        return;
    emit resolved({
        .name = args[2].toString(),
        .type = args[3].toString(),
        .host = args[5].toString(),
        .address = args[7].toString(),
        .port = quint16(args[8].toUInt()),
    });
}

void AvahiServiceBrowser::browserAllForNow(const QDBusMessage& message) {
    if (!ours(message))
        return;
    if (++browsersAllForNow_ == int(browsers_.size()) && waitingBrowsers_ == 0)
        emit allForNow();
}

void AvahiServiceBrowser::browserFailure(const QDBusMessage& message) {
    if (!ours(message))
        return;
    give(QCoreApplication::translate("AvahiServiceBrowser", "Avahi: %1")
             .arg(message.arguments().value(0).toString().left(120)));
}

void AvahiServiceBrowser::stop() {
    if (!browsing_)
        return;
    browsing_ = false;
    subscribe(false);
    freeBrowsers();
    early_.clear();
    earlyKept_ = 0;
    waitingBrowsers_ = 0;
}

void AvahiServiceBrowser::freeBrowsers() {
    // The daemon frees a browser object when asked, or when this client leaves the bus.
    for (const QString& path : std::as_const(browsers_)) {
        bus().asyncCall(
            QDBusMessage::createMethodCall(kService, path, kBrowser, QStringLiteral("Free")),
            kCallTimeoutMs);
    }
    browsers_.clear();
}

std::unique_ptr<ServiceBrowser> createServiceBrowser() {
    return std::make_unique<AvahiServiceBrowser>();
}

} // namespace kanalino
