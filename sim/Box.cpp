/*
 * Changes the simulated box's state and prints an event for each change; a repeated standby,
 * volume or mute value stays silent, while a zap prints even for the channel already shown.
 */
#include "Box.h"

#include "EventLog.h"

namespace boxsim {

void Box::setStandby(bool on) {
    if (standby == on)
        return;
    standby = on;
    printEvent(on ? "standby on" : "standby off");
}

void Box::zapTo(int index) {
    if (index < 0 || index >= int(guide.channels.size()))
        return;
    current = index;
    printEvent("zap " + escapeText(channel().name));
}

void Box::zapBy(int step) {
    const int count = int(guide.channels.size());
    if (standby || count == 0)
        return;
    // Adding count keeps a step back from 0 in range: with 5 channels, -1 becomes 4.
    zapTo(((current + step) % count + count) % count);
}

void Box::setVolume(int percent) {
    percent = qBound(0, percent, 100);
    if (percent == volume)
        return;
    volume = percent;
    printEvent("volume " + QByteArray::number(volume));
}

void Box::setMuted(bool on) {
    if (on == muted)
        return;
    muted = on;
    printEvent(on ? "mute on" : "mute off");
}

} // namespace boxsim
