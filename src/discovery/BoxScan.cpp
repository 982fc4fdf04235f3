/*
 * Runs two searches side by side, web probes to the plan's addresses and services announced by
 * multicast DNS, and feeds both into one probe queue. The callbacks of those probes queue
 * follow-up questions and pass hits to report(), which merges them into found_ by address. A scan
 * finishes through end(), either when the browser is done and the queue is empty or when limit_
 * runs out. cancel() stops the same machinery without finished(), and start() goes through it
 * first, so a new scan can replace a running one.
 */
#include "discovery/BoxScan.h"

#include "box/BoxKinds.h"
#include "platform/ServiceBrowser.h"

#include <QSet>

#include <utility>

namespace kanalino {

namespace {

// The address is kept as the text ipv4Text() gives, and every entry of found_ is built here, so
// report() can match boxes by comparing the strings.
FoundBox boxAt(quint32 address, const BoxKind& kind, const QString& name = {},
               const QString& model = {}) {
    return {
        .box = {.address = ipv4Text(address), .kind = QString::fromLatin1(kind.name), .name = name},
        .model = model};
}

// Has to come first in a condition that reads the body: without an answer there is nothing to
// dereference. A 404 page is not searched for a kind's marks either.
bool isSuccess(const std::optional<HttpAnswer>& answer) {
    return answer && answer->status >= 200 && answer->status < 300;
}

// The kind whose question every address is asked; nullptr when none is.
const BoxKind* askedEverywhere() {
    // The first match in boxKinds() order wins; a further kind marked everyAddress is asked only
    // as a follow-up, like the others.
    for (const BoxKind* kind : boxKinds())
        if (kind->probe.everyAddress && kind->probe.question)
            return kind;
    return nullptr;
}

bool lists(std::span<const char* const> types, const QString& type) {
    for (const char* listed : types)
        if (type == QLatin1String(listed))
            return true;
    return false;
}

// Every service type a kind is announced by or asked on.
QStringList announcedTypes() {
    QSet<QString> seen;
    // The set filters out a type that two kinds share, the list keeps the order of boxKinds().
    QStringList types;
    for (const BoxKind* kind : boxKinds()) {
        for (const auto list : {kind->probe.announcedBy, kind->probe.askedWhenAnnounced}) {
            for (const char* type : list) {
                const QString text = QString::fromLatin1(type);
                if (!seen.contains(text)) {
                    seen.insert(text);
                    types.append(text);
                }
            }
        }
    }
    return types;
}

int rankOf(const QString& kindName) {
    return boxKindNamed(kindName).rank;
}

} // namespace

BoxScan::BoxScan(ServiceBrowser& browser, std::function<ScanPlan()> plan, BoxPorts ports,
                 QObject* parent)
    : QObject(parent), browser_(browser), planOf_(std::move(plan)), ports_(ports) {
    limit_.setSingleShot(true);
    limit_.setInterval(kScanLimitMs);
    connect(&limit_, &QTimer::timeout, this, &BoxScan::end);
    connect(&browser_, &ServiceBrowser::resolved, this, &BoxScan::serviceResolved);
    // The browser and the queue may finish in either order, so each handler checks the other and
    // the later one ends the scan.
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
    // The browser is not owned and outlives the scan, so it has to be told to stop.
    cancel();
}

void BoxScan::start() {
    cancel();
    running_ = true;
    found_.clear();
    askedServices_.clear();
    asked_ = answered_ = 0;
    // Cleared after cancel(), so a signal the browser gives while being stopped cannot count for
    // the new scan.
    browserDone_ = false;
    plan_ = planOf_();
    limit_.start();
    for (const quint32 address : std::as_const(plan_.addresses))
        askAddress(address);
    // The total is known only now, since asked() emits nothing: 254 addresses without an answer
    // yet show as 0 of 254.
    emit progressed(answered_, asked_);
    // Last: a browser may say within browse() that it cannot, which ends a scan with nothing
    // else to ask.
    browser_.browse(announcedTypes());
}

// Each call needs exactly one answered() on every path of the probe's callback, or the progress
// never reaches its total.
void BoxScan::asked() {
    ++asked_;
}

void BoxScan::answered() {
    ++answered_;
    emit progressed(answered_, asked_);
}

void BoxScan::askAddress(quint32 address) {
    const BoxKind* first = askedEverywhere();
    if (!first)
        return;
    asked();
    probes_.add({address, ports_.http, first->probe.question},
                [this, address, first](const ProbeResult& r) {
                    if (r.outcome == ProbeResult::Outcome::Silent)
                        return answered();
                    if (isSuccess(r.http) && first->probe.says(r.http->body)) {
                        report(boxAt(address, *first));
                        askDetails(*first, address, ports_.http, {});
                        return answered();
                    }
                    // Somebody is there, of another kind: each of the others is asked, on the
                    // web port, then on the telnet port (a box may say "login:" there too, and
                    // its web answer then tells it apart, by rank).
                    for (const BoxKind* kind : boxKinds())
                        if (kind != first && kind->probe.question)
                            askKind(*kind, address, ports_.http, {});
                    for (const BoxKind* kind : boxKinds())
                        if (kind != first && kind->probe.telnetLogin)
                            askTelnet(*kind, address);
                    // Counted after the follow-ups are queued: with two of them, a lone first
                    // question goes from 0 of 1 to 1 of 3, not to 1 of 1 and back.
                    answered();
                });
}

void BoxScan::askTelnet(const BoxKind& kind, quint32 address) {
    asked();
    probes_.add(
        {address, ports_.telnet, {}},
        [this, address, &kind](const ProbeResult& r) {
            if (r.loginSeen)
                report(boxAt(address, kind));
            answered();
        },
        true);
}

void BoxScan::serviceResolved(const ResolvedService& service) {
    if (!running_)
        return;
    // An announced address that is not IPv4 fails here and is dropped.
    bool ok = false;
    const quint32 address = ipv4FromText(service.address, &ok);
    // An announcement may name any address; only the local networks are asked.
    if (!ok || !plan_.isLocal(address))
        return;
    for (const BoxKind* kind : boxKinds()) {
        // The announcement alone proves the kind, so the box is reported before any probe; the
        // types in the other branch only justify asking, on the service's own port.
        if (lists(kind->probe.announcedBy, service.type)) {
            // Its web interface is on the web port, whatever port the announced service has.
            report(boxAt(address, *kind, service.name));
            askDetails(*kind, address, ports_.http, service.name);
        } else if (kind->probe.question && lists(kind->probe.askedWhenAnnounced, service.type)) {
            askKind(*kind, address, service.port, service.name);
        }
    }
}

// The path is part of the key, so a kind's question and its details question to one port both go
// out, while an announcement seen twice asks once.
bool BoxScan::firstAsk(quint32 address, quint16 port, const char* path) {
    const QString key = QStringLiteral("%1:%2%3").arg(ipv4Text(address)).arg(port).arg(path);
    if (askedServices_.contains(key))
        return false;
    askedServices_.insert(key);
    return true;
}

void BoxScan::askKind(const BoxKind& kind, quint32 address, quint16 port, const QString& name) {
    if (!firstAsk(address, port, kind.probe.question))
        return;
    asked();
    probes_.add(
        {address, port, kind.probe.question},
        [this, address, port, name, &kind](const ProbeResult& r) {
            if (isSuccess(r.http) && kind.probe.says(r.http->body)) {
                report(boxAt(address, kind, name));
                askDetails(kind, address, port, name);
            }
            answered();
        },
        true);
}

void BoxScan::askDetails(const BoxKind& kind, quint32 address, quint16 port, const QString& name) {
    if (!kind.probe.detailsQuestion || !firstAsk(address, port, kind.probe.detailsQuestion))
        return;
    asked();
    // Its model, where it tells it.
    probes_.add(
        {address, port, kind.probe.detailsQuestion},
        [this, address, name, &kind](const ProbeResult& details) {
            const QString model =
                isSuccess(details.http) ? kind.probe.modelOf(details.http->body) : QString();
            // This second report carries the model; report() merges it into the entry made before.
            if (!model.isEmpty())
                report(boxAt(address, kind, name, model));
            answered();
        },
        true);
}

void BoxScan::report(const FoundBox& found) {
    for (FoundBox& known : found_) {
        if (known.box.address != found.box.address)
            continue;
        // With rank 1 known, a late telnet hit of rank 0 is dropped; the other way round the entry
        // is replaced. Equal rank passes, which lets the same kind add a name or model.
        if (rankOf(found.box.kind) < rankOf(known.box.kind))
            return;
        FoundBox better = found;
        // Name and model carry over only within one kind; a different kind replaces the entry
        // whole.
        if (found.box.kind == known.box.kind) {
            // What was told before stays unless told anew.
            if (better.box.name.isEmpty())
                better.box.name = known.box.name;
            if (better.model.isEmpty())
                better.model = known.model;
        }
        // Nothing new was learnt, so listeners are not told again.
        if (better == known)
            return;
        known = better;
        emit boxFound(known);
        return;
    }
    found_.append(found);
    emit boxFound(found);
}

void BoxScan::end() {
    if (!running_)
        return;
    // Stopped before the signal, so a slot on finished() sees running() false and may call
    // start().
    cancel();
    emit finished();
}

void BoxScan::cancel() {
    // Falls first, so a signal raised while the queue and the browser are being stopped finds no
    // scan to end.
    running_ = false;
    limit_.stop();
    probes_.cancel();
    browser_.stop();
}

} // namespace kanalino
