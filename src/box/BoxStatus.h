#pragma once

#include <QString>
#include <QtGlobal>

namespace kanalino {

// What the program knows of the box right now: a small value, shown as the status light, its
// tooltip and the tray icon's tooltip.
struct BoxStatus {
    enum class State {
        Unknown,     // nothing heard yet
        Running,     // the box answers and runs (telnet: logged in)
        Standby,     // the box answers from standby
        Unreachable, // refused, closed, no route, no answer in time
        LoginAsked,  // the box asks for a user name and password
    };

    State state = State::Unknown;
    QString channel; // the channel the box shows, where it tells it

    // The light's colour, 0xRRGGBB: grey, green, amber or red.
    quint32 rgb() const;
    // True when the box cannot be reached (the light is red).
    bool isRed() const { return state == State::Unreachable || state == State::LoginAsked; }
    // The state in words: "running", "in standby", ...
    QString words() const;
    // "Box 192.168.1.20: running, Das Erste HD".
    QString describe(const QString& address) const;

    friend bool operator==(const BoxStatus&, const BoxStatus&) = default;
};

} // namespace kanalino
