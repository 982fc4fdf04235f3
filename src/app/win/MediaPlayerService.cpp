#include "app/MediaPlayerService.h"

namespace kanalino {

// Windows has its own media controls (SystemMediaTransportControls), which Kanalino does not
// drive: nothing is published, the media keys reach the desktop's own players.
struct MediaPlayerService::Parts {};

MediaPlayerService::MediaPlayerService(BoxLink&, const QString&, QObject* parent)
    : QObject(parent) {}

MediaPlayerService::~MediaPlayerService() = default;

void MediaPlayerService::start() {}

bool MediaPlayerService::isPublished() const {
    return false;
}

void MediaPlayerService::showPicture(const QByteArray&) {}

} // namespace kanalino
