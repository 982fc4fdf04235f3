#pragma once

#include "Guide.h"

#include <QByteArray>
#include <QSet>
#include <QString>

namespace boxsim {

// What the simulated box is and shows; shared by its web answers, its stream port and its
// Wake-on-LAN listener.
struct Box {
    Guide guide;
    int current = 0;    // the channel shown, an index into guide.channels
    QByteArray mac;     // lower case, "00:11:22:33:44:55", as both firmwares print it
    QByteArray address; // the address it listens on, as its network settings would show
    bool standby = false;
    int volume = 50;
    bool muted = false;
    QString locked;                  // a channel's name the parental lock keeps the box from
    bool screenshots = true;         // the firmware can take a picture of the television
    QByteArray lastScreenshot;       // Neutrino's: the name of the file it wrote last
    QSet<QByteArray> loggedSessions; // the session cookies' values that logged in

    const SimChannel& channel() const { return guide.channels[current]; }
    // Prints "standby on" or "standby off" when the state changes.
    void setStandby(bool on);
    // Prints "zap NAME".
    void zapTo(int index);
    // The channel keys: the next or the previous channel of the list, round; nothing in standby.
    void zapBy(int step);
    // Prints "volume N" and "mute on" / "mute off" as they change.
    void setVolume(int percent);
    void setMuted(bool on);
};

} // namespace boxsim
