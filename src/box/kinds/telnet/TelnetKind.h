#pragma once

#include "box/BoxKind.h"
#include "box/BoxProtocol.h"
#include "box/ControlGuide.h"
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
    void sendKey(const QString& keyName, const Sent& sent) override;
    void sendMacroKey(const QString& keyName) override;
    // Blocks until the transfer has ended; a failure is logged ("Popup: ..."), nothing more.
    void sendPopup(const QString& text, const Sent& sent) override;
    void setReconnect(bool reconnect) override { reconnect_.setEnabled(reconnect); }

    // Its web server speaks nhttpd's /control/ API of its time; what it does not know it
    // answers with 404, which says the box does not offer it.
    void askBouquets(BouquetsDone done) override { guide_.askBouquets(done); }
    void askChannels(const Bouquet& bouquet, ChannelsDone done) override {
        guide_.askChannels(bouquet, done);
    }
    void zap(const Channel& channel, ZapDone done) override { guide_.zap(channel, done); }
    void setVolume(int percent) override { guide_.setVolume(percent); }
    void setMuted(bool muted) override { guide_.setMuted(muted); }
    QString streamAddress(const BoxStatus& status, QString* why) const override;
    void askPicture(PictureDone done) override { guide_.askPicture(done); }

private:
    friend class TestAccess;

    void telnetLogged(const QByteArray& bytes);
    void loginEnded(const QString& announcement);
    void lost();

    BoxSession& session_;
    TelnetConnection telnet_;
    ReconnectBackoff reconnect_;
    PopupSender popup_;
    ControlGuide guide_;
    QByteArray heldConnectLine_; // an attempt's "Client: connect", shown once it gets through
    KeyCommandLines lines_;
};

} // namespace kanalino
