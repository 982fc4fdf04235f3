#include "platform/win/WinServiceBrowser.h"

#include <QHash>
#include <QMetaObject>
#include <QPointer>
#include <QtEndian>

#include <mutex>
#include <string>

#include <windows.h>
// After windows.h, whose types it uses.
#include <windns.h>

namespace kanalino {

namespace {

using BrowseFunction = decltype(&DnsServiceBrowse);
using CancelFunction = decltype(&DnsServiceBrowseCancel);
using FreeFunction = VOID(WINAPI*)(PVOID, DNS_FREE_TYPE);

constexpr int kAllForNowMs = 2000;
// DNS_REQUEST_PENDING of winerror.h, which mingw-w64's headers lack.
constexpr DNS_STATUS kRequestPending = 9506;

struct DnsApi {
    BrowseFunction browse = nullptr;
    CancelFunction cancel = nullptr;
    FreeFunction free = nullptr;
};

const DnsApi& dnsApi() {
    static const DnsApi api = [] {
        DnsApi found;
        if (HMODULE dll = LoadLibraryW(L"dnsapi.dll")) {
            found.browse = reinterpret_cast<BrowseFunction>(
                reinterpret_cast<void*>(GetProcAddress(dll, "DnsServiceBrowse")));
            found.cancel = reinterpret_cast<CancelFunction>(
                reinterpret_cast<void*>(GetProcAddress(dll, "DnsServiceBrowseCancel")));
            found.free = reinterpret_cast<FreeFunction>(
                reinterpret_cast<void*>(GetProcAddress(dll, "DnsFree")));
        }
        return found;
    }();
    return api;
}

QString text(PCWSTR value) {
    return value ? QString::fromWCharArray(value) : QString();
}

// An A record's address, kept in network byte order, as "10.77.0.13".
QString dotted(IP4_ADDRESS address) {
    const quint32 value = qFromBigEndian<quint32>(address);
    return QStringLiteral("%1.%2.%3.%4")
        .arg(value >> 24)
        .arg((value >> 16) & 0xff)
        .arg((value >> 8) & 0xff)
        .arg(value & 0xff);
}

// "Vu+ Uno 4K SE._e2stream._tcp.local" → the instance's name and its type.
void splitInstance(const QString& full, QString& name, QString& type) {
    const qsizetype at = full.indexOf(QLatin1String("._"));
    name = at < 0 ? full : full.left(at);
    type = at < 0 ? QString() : full.mid(at + 1).section(u'.', 0, 1);
}

// The services of one answer: each SRV record with the address of its host's A record.
QList<ResolvedService> servicesOf(const DNS_RECORDW* records) {
    QHash<QString, QString> addresses;
    for (const DNS_RECORDW* r = records; r; r = r->pNext) {
        if (r->wType == DNS_TYPE_A)
            addresses.insert(text(r->pName).toLower(), dotted(r->Data.A.IpAddress));
    }
    QList<ResolvedService> services;
    for (const DNS_RECORDW* r = records; r; r = r->pNext) {
        if (r->wType != DNS_TYPE_SRV)
            continue;
        ResolvedService service;
        splitInstance(text(r->pName), service.name, service.type);
        service.host = text(r->Data.SRV.pNameTarget);
        service.address = addresses.value(service.host.toLower());
        service.port = r->Data.SRV.wPort;
        if (!service.address.isEmpty())
            services.append(service);
    }
    return services;
}

} // namespace

// One type's browse: the system calls back on a thread of its own until it is cancelled, and
// once more then; the owner is cleared first, so that nothing reaches a browser that is gone.
struct WinBrowse {
    std::mutex mutex;
    QPointer<WinServiceBrowser> owner; // read and cleared under the mutex
    std::wstring query;
    DNS_SERVICE_CANCEL cancel{};
    std::shared_ptr<WinBrowse> self; // keeps it alive until the system's last call
};

namespace {

VOID WINAPI browseCallback(DWORD status, PVOID context, PDNS_RECORD records) {
    auto* browse = static_cast<WinBrowse*>(context);
    QList<ResolvedService> services;
    if (status == ERROR_SUCCESS && records)
        services = servicesOf(reinterpret_cast<const DNS_RECORDW*>(records));
    if (records && dnsApi().free)
        dnsApi().free(records, DnsFreeRecordList);
    {
        std::lock_guard lock(browse->mutex);
        if (browse->owner && !services.isEmpty()) {
            QPointer<WinServiceBrowser> owner = browse->owner;
            QMetaObject::invokeMethod(
                owner.data(),
                [owner, services] {
                    if (owner)
                        owner->take(services);
                },
                Qt::QueuedConnection);
        }
    }
    if (status == ERROR_CANCELLED)
        browse->self.reset(); // the system's last call
}

} // namespace

WinServiceBrowser::WinServiceBrowser() {
    allForNow_.setSingleShot(true);
    allForNow_.setInterval(kAllForNowMs);
    connect(&allForNow_, &QTimer::timeout, this, &ServiceBrowser::allForNow);
}

WinServiceBrowser::~WinServiceBrowser() {
    stop();
}

void WinServiceBrowser::browse(const QStringList& types) {
    stop();
    const DnsApi& api = dnsApi();
    if (!api.browse || !api.cancel || !api.free) {
        emit unavailable(QStringLiteral("this Windows has no DnsServiceBrowse"));
        return;
    }
    for (const QString& type : types) {
        auto browse = std::make_shared<WinBrowse>();
        browse->owner = this;
        browse->query = (type + QStringLiteral(".local")).toStdWString();
        DNS_SERVICE_BROWSE_REQUEST request{};
        request.Version = DNS_QUERY_REQUEST_VERSION1;
        request.InterfaceIndex = 0;
        request.QueryName = browse->query.c_str();
        request.pBrowseCallback = browseCallback;
        request.pQueryContext = browse.get();
        browse->self = browse;
        if (api.browse(&request, &browse->cancel) != kRequestPending) {
            browse->self.reset();
            stop();
            emit unavailable(QStringLiteral("DnsServiceBrowse refused"));
            return;
        }
        browses_.append(browse);
    }
    allForNow_.start();
}

void WinServiceBrowser::stop() {
    allForNow_.stop();
    for (const std::shared_ptr<WinBrowse>& browse : std::as_const(browses_)) {
        {
            std::lock_guard lock(browse->mutex);
            browse->owner = nullptr;
        }
        dnsApi().cancel(&browse->cancel);
    }
    browses_.clear();
}

void WinServiceBrowser::take(const QList<ResolvedService>& services) {
    if (browses_.isEmpty())
        return;
    for (const ResolvedService& service : services)
        emit resolved(service);
}

std::unique_ptr<ServiceBrowser> createServiceBrowser() {
    return std::make_unique<WinServiceBrowser>();
}

} // namespace kanalino
