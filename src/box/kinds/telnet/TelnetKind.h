#pragma once

#include "box/BoxKind.h"
#include "box/BoxProtocol.h"
#include "box/kinds/telnet/KeyLine.h"
#include "box/kinds/telnet/PopupSender.h"
#include "box/kinds/telnet/ReconnectBackoff.h"
#include "box/kinds/telnet/TelnetConnection.h"

#include <QByteArray>
#include <QString>

namespace kanalino {

// The old box: key commands typed into a telnet session ("rcsim KEY_OK 0  300"), after a login
// on a fixed timetable; popups through its web server, the window waiting for the transfer.
// Its status is its connection's: logged in is running, a failure or an end unreachable.
const BoxKind& telnetKind();

class TelnetProtocol : public BoxProtocol {
    Q_OBJECT
public:
    explicit TelnetProtocol(BoxSession& session);
    ~TelnetProtocol() override;

    void start() override { telnet_.startLogin(); }
    void stop() override;
    void contactAgain() override { telnet_.restartLogin(); }
    void sendKey(const QString& keyName) override;
    void sendMacroKey(const QString& keyName) override;
    // Blocks until the transfer has ended; a failure is logged ("Popup: ..."), nothing more.
    void sendPopup(const QString& text, Done done) override;
    void setReconnect(bool reconnect) override { reconnect_.setEnabled(reconnect); }

private:
    friend class TestAccess;

    void telnetLogged(const QByteArray& bytes);
    void loginEnded(const QString& announcement);
    void lost();

    BoxSession& session_;
    TelnetConnection telnet_;
    ReconnectBackoff reconnect_;
    PopupSender popup_;
    QByteArray heldConnectLine_; // an attempt's "Client: connect", shown once it gets through
    KeyCommandLines lines_;
};

} // namespace kanalino
