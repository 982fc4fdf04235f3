#pragma once

#include "box/BoxKind.h"
#include "box/WebProtocol.h"

#include <QByteArray>
#include <QString>

namespace kanalino {

// Enigma2: OpenWebif's /api/, JSON answers; keys go as Linux input codes.
const BoxKind& enigma2Kind();

// The Linux input code an Enigma2 box takes for a key's name ("KEY_OK" -> 352); 0 when there
// is none.
int enigma2KeyCode(const QString& keyName);

class Enigma2Protocol : public WebProtocol {
    Q_OBJECT
public:
    explicit Enigma2Protocol(BoxSession& session) : WebProtocol(session, enigma2Kind()) {}

    void askBouquets(BouquetsDone done) override;
    void askChannels(const Bouquet& bouquet, ChannelsDone done) override;
    void zap(const Channel& channel, ZapDone done) override;
    void setVolume(int percent) override;
    void setMuted(bool muted) override;
    QString streamAddress(const BoxStatus& status, QString* why) const override;
    void askPicture(PictureDone done) override;

protected:
    QByteArray keyTarget(const QString& keyName) const override;
    QByteArray popupTarget(const QString& text) const override;
    bool tookIt(const QByteArray& body) const override;
    bool askStatus() override;
    QByteArray detailsTarget() const override { return QByteArrayLiteral("/api/deviceinfo"); }
    QString macOf(const QByteArray& body) const override;
    QString nameOf(const QByteArray& body) const override;
    bool tellsName() const override { return true; }

private:
    // What is on now and next, then the status is seen.
    void askCurrent(BoxStatus status);

    Volume volume_; // as the last status said
};

} // namespace kanalino
