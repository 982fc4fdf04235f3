#pragma once

#include <QByteArray>
#include <QString>

namespace boxsim {

// What the simulated box is and shows; shared by its web answers and its Wake-on-LAN listener.
struct Box {
    QString channel;
    QByteArray mac;     // lower case, "00:11:22:33:44:55", as both firmwares print it
    QByteArray address; // the address it listens on, as its network settings would show
    bool standby = false;

    // Prints "standby on" or "standby off" when the state changes.
    void setStandby(bool on);
};

} // namespace boxsim
