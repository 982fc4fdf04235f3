#pragma once

#include "box/Guide.h"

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
    QString channel{};   // the channel the box shows, where it tells it
    QString channelId{}; // its id in the kind's own terms (a service reference, a channel id)
    QString bouquet{};   // the bouquet it was chosen from, where the box tells it
    // What is on now and next, where the box's guide tells it; the minutes left of `now` as
    // they were when the box was asked.
    Programme now{};
    Programme next{};
    int minutesLeft = 0;
    Volume volume{};

    // The light's colour, 0xRRGGBB: grey, green, amber or red.
    quint32 rgb() const;
    // True when the box cannot be reached (the light is red).
    bool isRed() const { return state == State::Unreachable || state == State::LoginAsked; }
    // The state in words: "running", "in standby", ...
    QString words() const;
    // "Box 192.168.1.20: running, Das Erste HD", what is on ("— Tagesschau, 20:00–20:15 (12
    // min left); next: Tatort, 20:15", local times) and, on a line of its own, the volume
    // ("Volume 15 %, muted"), each where it is known.
    QString describe(const QString& address) const;
    // What is on, as describe() gives it after the channel's name; empty when nothing is known.
    QString programmes() const;

    friend bool operator==(const BoxStatus&, const BoxStatus&) = default;
};

} // namespace kanalino
