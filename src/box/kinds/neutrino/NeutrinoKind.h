#pragma once

#include "box/BoxKind.h"
#include "box/ControlGuide.h"
#include "box/WebProtocol.h"

#include <QByteArray>
#include <QString>

namespace kanalino {

// Neutrino: its web server's /control/ API (nhttpd), plain-text answers.
const BoxKind& neutrinoKind();

class NeutrinoProtocol : public WebProtocol {
    Q_OBJECT
public:
    explicit NeutrinoProtocol(BoxSession& session)
        : WebProtocol(session, neutrinoKind()), guide_(session) {}

    void askBouquets(BouquetsDone done) override { guide_.askBouquets(done); }
    void askChannels(const Bouquet& bouquet, ChannelsDone done) override {
        guide_.askChannels(bouquet, done);
    }
    void zap(const Channel& channel, ZapDone done) override;
    void setVolume(int percent) override { guide_.setVolume(percent); }
    void setMuted(bool muted) override { guide_.setMuted(muted); }
    QString streamAddress(const BoxStatus& status, QString* why) const override;
    void askPicture(PictureDone done) override { guide_.askPicture(done); }

protected:
    QByteArray keyTarget(const QString& keyName) const override;
    QByteArray popupTarget(const QString& text) const override;
    bool tookIt(const QByteArray& body) const override;
    // The standby state; while it runs, the channel's id, and its name from the channel list
    // when the id is new.
    bool askStatus() override;
    QByteArray detailsTarget() const override { return QByteArrayLiteral("/control/info?hwinfo"); }
    QString macOf(const QByteArray& body) const override;

private:
    void askChannel(const BoxStatus& status);
    // What is on and the volume, then the status is seen.
    void askGuide(const BoxStatus& status);

    ControlGuide guide_;
    QByteArray channelId_; // of the name below
    QString channelName_;
};

} // namespace kanalino
