#include "discovery/BoxScan.h"

#include "box/BoxAnswers.h"
#include "platform/ServiceBrowser.h"

#include <utility>

namespace kanalino {

namespace {

const QString kStreamService = QStringLiteral("_e2stream._tcp");
const QString kWebService = QStringLiteral("_http._tcp");

// A kind found later replaces one found before when it says more about the box: an Enigma2
// or Neutrino box may have telnet open as well.
int rankOf(BoxKind kind) {
    switch (kind) {
    case BoxKind::Telnet:
        return 0;
    case BoxKind::Neutrino:
        return 1;
    case BoxKind::Enigma2:
        return 2;
    }
    return 0;
}

FoundBox boxAt(quint32 address, BoxKind kind, const QString& name = {}, const QString& model = {}) {
    return {.address = ipv4Text(address), .kind = kind, .name = name, .model = model};
}

bool isSuccess(const std::optional<HttpAnswer>& answer) {
    return answer && answer->status >= 200 && answer->status < 300;
}

} // namespace

BoxScan::BoxScan(ServiceBrowser& browser, std::function<ScanPlan()> plan, ScanPorts ports,
                 QObject* parent)
    : QObject(parent), browser_(browser), planOf_(std::move(plan)), ports_(ports) {
    limit_.setSingleShot(true);
    limit_.setInterval(kScanLimitMs);
    connect(&limit_, &QTimer::timeout, this, &BoxScan::end);
    connect(&browser_, &ServiceBrowser::resolved, this, &BoxScan::serviceResolved);
    connect(&browser_, &ServiceBrowser::allForNow, this, [this] {
        browserDone_ = true;
        if (running_ && probes_.running() == 0 && probes_.waiting() == 0)
            end();
    });
    connect(&browser_, &ServiceBrowser::unavailable, this, [this](const QString& reason) {
        if (!running_)
            return;
        browserDone_ = true;
        emit announcementsUnavailable(reason);
        if (probes_.running() == 0 && probes_.waiting() == 0)
            end();
    });
    connect(&probes_, &ProbeQueue::idle, this, [this] {
        if (running_ && browserDone_)
            end();
    });
}

BoxScan::~BoxScan() {
    cancel();
}

void BoxScan::start() {
    cancel();
    running_ = true;
    found_.clear();
    askedServices_.clear();
    asked_ = answered_ = 0;
    browserDone_ = false;
    plan_ = planOf_();
    limit_.start();
    for (const quint32 address : std::as_const(plan_.addresses))
        askAddress(address);
    emit progressed(answered_, asked_);
    // Last: a browser may say within browse() that it cannot, which ends a scan with nothing
    // else to ask.
    browser_.browse({kStreamService, kWebService});
}

void BoxScan::asked() {
    ++asked_;
}

void BoxScan::answered() {
    ++answered_;
    emit progressed(answered_, asked_);
}

void BoxScan::askAddress(quint32 address) {
    asked();
    probes_.add({address, ports_.http, "/control/info"}, [this, address](const ProbeResult& r) {
        if (r.outcome == ProbeResult::Outcome::Silent)
            return answered();
        const QString firmware = isSuccess(r.http) ? neutrinoInfo(r.http->body) : QString();
        if (firmware.isEmpty()) {
            // Somebody is there: an Enigma2 box that does not announce itself (or no multicast
            // DNS here), or an old box, whose web server has neither; an Enigma2 box may well
            // say "login:" on its telnet port too, and its web answer then tells it apart.
            askEnigma2Status(address, ports_.http, {});
            askTelnet(address);
            return answered();
        }
        report(boxAt(address, BoxKind::Neutrino));
        // Its model, where it tells it.
        asked();
        probes_.add(
            {address, ports_.http, "/control/info?hwinfo"},
            [this, address](const ProbeResult& hw) {
                const QString model = isSuccess(hw.http) ? neutrinoModel(hw.http->body) : QString();
                if (!model.isEmpty())
                    report(boxAt(address, BoxKind::Neutrino, {}, model));
                answered();
            },
            true);
        answered();
    });
}

void BoxScan::askTelnet(quint32 address) {
    asked();
    probes_.add(
        {address, ports_.telnet, {}},
        [this, address](const ProbeResult& r) {
            if (r.loginSeen)
                report(boxAt(address, BoxKind::Telnet));
            answered();
        },
        true);
}

void BoxScan::serviceResolved(const ResolvedService& service) {
    if (!running_)
        return;
    bool ok = false;
    const quint32 address = ipv4FromText(service.address, &ok);
    // An announcement may name any address; only the local networks are asked.
    if (!ok || !plan_.isLocal(address))
        return;
    const bool stream = service.type == kStreamService;
    if (!stream)
        return askEnigma2Status(address, service.port, service.name);
    // The streaming service says it is an Enigma2 box, whose web interface is on the web port.
    report(boxAt(address, BoxKind::Enigma2, service.name));
    askEnigma2Info(address, ports_.http, service.name);
}

bool BoxScan::firstAsk(quint32 address, quint16 port, const char* path) {
    const QString key = QStringLiteral("%1:%2%3").arg(ipv4Text(address)).arg(port).arg(path);
    if (askedServices_.contains(key))
        return false;
    askedServices_.insert(key);
    return true;
}

void BoxScan::askEnigma2Status(quint32 address, quint16 port, const QString& name) {
    if (!firstAsk(address, port, "/api/statusinfo"))
        return;
    asked();
    probes_.add(
        {address, port, "/api/statusinfo"},
        [this, address, port, name](const ProbeResult& r) {
            if (isSuccess(r.http) && enigma2Status(r.http->body)) {
                report(boxAt(address, BoxKind::Enigma2, name));
                askEnigma2Info(address, port, name);
            }
            answered();
        },
        true);
}

void BoxScan::askEnigma2Info(quint32 address, quint16 port, const QString& name) {
    if (!firstAsk(address, port, "/api/deviceinfo"))
        return;
    asked();
    // Its model, where it tells it.
    probes_.add(
        {address, port, "/api/deviceinfo"},
        [this, address, name](const ProbeResult& info) {
            if (isSuccess(info.http))
                report(boxAt(address, BoxKind::Enigma2, name, enigma2Name(info.http->body)));
            answered();
        },
        true);
}

void BoxScan::report(const FoundBox& box) {
    for (FoundBox& known : found_) {
        if (known.address != box.address)
            continue;
        if (rankOf(box.kind) < rankOf(known.kind))
            return;
        FoundBox better = box;
        if (box.kind == known.kind) {
            // What was told before stays unless told anew.
            if (better.name.isEmpty())
                better.name = known.name;
            if (better.model.isEmpty())
                better.model = known.model;
        }
        if (better == known)
            return;
        known = better;
        emit boxFound(known);
        return;
    }
    found_.append(box);
    emit boxFound(box);
}

void BoxScan::end() {
    if (!running_)
        return;
    cancel();
    emit finished();
}

void BoxScan::cancel() {
    running_ = false;
    limit_.stop();
    probes_.cancel();
    browser_.stop();
}

} // namespace kanalino
