#pragma once

// The tests' one way into the parts a class keeps to itself: its timers, to drive them tick by
// tick, and the parts of the composition root. Every class that has any names TestAccess a
// friend; only the tests define it, so production code cannot reach in by accident.

#include "app/CertificateDialog.h"
#include "app/ChannelChooser.h"
#include "app/ChannelWindow.h"
#include "app/PictureWindow.h"
#include "app/Remote.h"
#include "app/RemoteWindow.h"
#include "app/SetupDialog.h"
#include "box/BoxLink.h"
#include "box/KeyMacros.h"
#include "box/KeySender.h"
#include "box/StatusPoller.h"
#include "box/WebProtocol.h"
#include "box/kinds/telnet/ReconnectBackoff.h"
#include "box/kinds/telnet/TelnetConnection.h"
#include "box/kinds/telnet/TelnetKind.h"
#include "panel/KeyboardMode.h"

#include <QTimer>

#include <stdexcept>

namespace kanalino {

class TestAccess {
public:
    static QTimer& guardTimer(KeySender& sender) { return sender.guardTimer_; }
    static QTimer& timer(MacroRunner& runner) { return runner.timer_; }
    static MacroRunner& record(KeyMacros& macros) { return macros.record_; }
    static MacroRunner& scart(KeyMacros& macros) { return macros.scart_; }
    static QTimer& loginTimer(TelnetConnection& telnet) { return telnet.loginTimer_; }
    static QTimer& timer(ReconnectBackoff& backoff) { return backoff.timer_; }
    static QTimer& timer(StatusPoller& poller) { return poller.timer_; }
    static QTimer& pollTimer(KeyboardMode& mode) { return mode.timer_; }
    static KeyboardModeState& state(KeyboardMode& mode) { return mode.state_; }

    // The box link's parts, and those of the current box's protocol (which a box switch
    // replaces: ask again after one).
    static KeySender& keySender(BoxLink& link) { return link.keys_; }
    static KeyMacros& macros(BoxLink& link) { return link.macros_; }
    static BoxWebClient& web(BoxLink& link) { return link.web_; }
    static BoxProtocol& protocol(BoxLink& link) { return *link.protocol_; }
    static TelnetConnection& telnet(BoxLink& link) { return telnetProtocol(link).telnet_; }
    static ReconnectBackoff& reconnectBackoff(BoxLink& link) {
        return telnetProtocol(link).reconnect_;
    }
    static StatusPoller& statusPoller(BoxLink& link) { return webProtocol(link).poller_; }
    static bool started(const BoxLink& link) { return link.started_; }

    // The composition root's parts.
    static BoxLink& boxLink(Remote& remote) { return remote.boxLink_; }
    static KeyboardMode& keyboardMode(Remote& remote) { return remote.keyboardMode_; }
    static BoxSwitcher& switcher(Remote& remote) { return remote.switcher_; }
    // Whether the switcher still waits for a keyring's answer (a read or a write).
    static bool keyringBusy(BoxSwitcher& switcher) {
        return !switcher.writing_.isEmpty() || !switcher.reading_.isEmpty();
    }
    // How long a box's login waits for the keyring.
    static QTimer& keyringWait(BoxSwitcher& switcher) { return switcher.keyringWait_; }
    static BoxScan& scan(Remote& remote) { return remote.scan_; }
    static LoginDialog& loginDialog(Remote& remote) { return remote.loginDialog(); }
    // Null until a certificate was to be decided on.
    static CertificateDialog* certificateDialog(Remote& remote) {
        return remote.certificate_.data();
    }
    static FinderDialog& finderDialog(Remote& remote) { return remote.finderDialog(); }
    static ChannelWindow& channelWindow(Remote& remote) { return remote.channels_.window(); }
    static PictureWindow& pictureWindow(Remote& remote) { return remote.pictureWindow(); }
    static MediaPlayerService& mediaPlayer(Remote& remote) { return remote.mediaPlayer_; }
    static QTimer& timer(PictureWindow& window) { return window.timer_; }
    // The one hide into the notification area, three seconds after start.
    static QTimer& hideTimer(RemoteWindow& window) { return window.hideTimer_; }
    static FirstStart& firstStart(Remote& remote) { return remote.firstStart_; }
    // Null until a start without an address has made it.
    static SetupDialog* setupDialog(Remote& remote) { return remote.setup_.data(); }

private:
    static TelnetProtocol& telnetProtocol(BoxLink& link) {
        auto* protocol = dynamic_cast<TelnetProtocol*>(link.protocol_.get());
        if (!protocol)
            throw std::logic_error("the current box is no telnet box");
        return *protocol;
    }
    static WebProtocol& webProtocol(BoxLink& link) {
        auto* protocol = dynamic_cast<WebProtocol*>(link.protocol_.get());
        if (!protocol)
            throw std::logic_error("the current box is not driven over its web API");
        return *protocol;
    }
};

} // namespace kanalino
