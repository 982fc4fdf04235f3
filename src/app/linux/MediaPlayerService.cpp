/*
 * Offers the box as an MPRIS media player on the session bus. Parts keeps the player, the D-Bus
 * object that reads it and whether both are published. start() registers the object, then the
 * name, and takes the object back if the name is refused; the destructor undoes both only after a
 * start that succeeded.
 */
#include "app/MediaPlayerService.h"

#include "app/linux/MprisObject.h"
#include "app/linux/MprisPlayer.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>

namespace kanalino {

namespace {
const QString kServiceName = QStringLiteral("org.mpris.MediaPlayer2.kanalino");
} // namespace

struct MediaPlayerService::Parts {
    Parts(BoxLink& link, const QString& folder) : player(link, folder), object(player) {}

    // Declared before object, which keeps a reference to it: built first, destroyed last.
    MprisPlayer player;
    MprisObject object;
    bool published = false;
};

MediaPlayerService::MediaPlayerService(BoxLink& link, const QString& folder, QObject* parent)
    : QObject(parent), parts_(std::make_unique<Parts>(link, folder)) {
    connect(&parts_->player, &MprisPlayer::raiseRequested, this,
            &MediaPlayerService::raiseRequested);
    connect(&parts_->player, &MprisPlayer::quitRequested, this, &MediaPlayerService::quitRequested);
}

MediaPlayerService::~MediaPlayerService() {
    if (!parts_->published)
        return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    // The name goes first, so that no client finds it with no object behind it.
    bus.unregisterService(kServiceName);
    bus.unregisterObject(QLatin1String(MprisObject::kPath));
}

void MediaPlayerService::start() {
    if (parts_->published)
        return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    // No session bus: no desktop whose media widget could show the box.
    if (!bus.isConnected())
        return;
    const QString path = QLatin1String(MprisObject::kPath);
    // The object comes before the name, since clients may call as soon as the name appears.
    if (!bus.registerVirtualObject(path, &parts_->object, QDBusConnection::SingleNode)) {
        emit noted(tr("Media keys: off, %1 is taken on the session bus").arg(path));
        return;
    }
    if (!bus.registerService(kServiceName)) {
        bus.unregisterObject(path);
        emit noted(
            tr("Media keys: off, another program holds %1 on the session bus").arg(kServiceName));
        return;
    }
    // Until this call the object sends no change signals.
    parts_->object.publishOn(bus);
    parts_->published = true;
}

bool MediaPlayerService::isPublished() const {
    return parts_->published;
}

void MediaPlayerService::showPicture(const QByteArray& encoded) {
    parts_->player.showPicture(encoded);
}

} // namespace kanalino
