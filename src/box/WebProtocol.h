#pragma once

#include "box/BoxProtocol.h"
#include "box/BoxWebClient.h"
#include "box/StatusPoller.h"

#include <QByteArray>
#include <QString>

#include <functional>

namespace kanalino {

// What the kinds driven over their firmware's web API share: every request goes by the one
// kept-alive web client, keys in click order; a key or popup the box did not take is one line of
// the log view; the status is polled (StatusPoller), the first answer announced, and the box's
// details (MAC, name) asked once after it while they are not known. A kind gives its requests
// and answer readers.
class WebProtocol : public BoxProtocol {
    Q_OBJECT
public:
    void start() override { poller_.start(); }
    void stop() override { poller_.stop(); }
    void contactAgain() override { poller_.pollNow(); }
    void sendKey(const QString& keyName, const Sent& sent) override;
    void sendPopup(const QString& text, const Sent& sent) override;
    void setWatched(bool watched) override { poller_.setWatched(watched); }

protected:
    WebProtocol(BoxSession& session, const BoxKind& kind);

    // The requests' targets (path and query, percent-encoded): a key's, empty when the box has
    // no such key; a popup's with the text.
    virtual QByteArray keyTarget(const QString& keyName) const = 0;
    virtual QByteArray popupTarget(const QString& text) const = 0;
    // Whether the box took a key command or popup.
    virtual bool tookIt(const QByteArray& body) const = 0;
    // Asks the box how it is, ending in exactly one seen() or failed(); false when the first
    // request could not be queued.
    virtual bool askStatus() = 0;
    // The device's details: the request, its MAC, and what the box calls itself (empty: the
    // kind does not say).
    virtual QByteArray detailsTarget() const = 0;
    virtual QString macOf(const QByteArray& body) const = 0;
    virtual QString nameOf(const QByteArray& body) const {
        (void)body;
        return {};
    }
    virtual bool tellsName() const { return false; }

    using Answered = std::function<void(const QByteArray& body)>;
    // A GET on the way to the status: `answered` with the body of a 2xx answer; any other
    // end is failed(). False, and nothing queued, when keys fill the queue.
    bool askStatusStep(const QByteArray& target, const Answered& answered);
    // How the box is, and why it is red where it is.
    void seen(const BoxStatus& status, const QString& failure = {});
    // The box answered, but with nothing that reads as a status.
    void seenNoStatus();
    void failed(const BoxWebClient::Answer& answer);

    BoxSession& session() const { return session_; }

private:
    friend class TestAccess;

    void askDetails();

    BoxSession& session_;
    const BoxKind& kind_;
    StatusPoller poller_;
    bool answered_ = false;
    bool macWanted_ = false;
    bool nameWanted_ = false;
};

} // namespace kanalino
