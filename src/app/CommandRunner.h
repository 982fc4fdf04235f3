#pragma once

#include "app/RemoteCommand.h"

#include <QObject>
#include <QString>

#include <functional>

namespace kanalino {

class BoxLink;
class BoxSwitcher;

// Carries out the commands that later starts of the program hand to this one (or that this
// one was started with): on the current box, or on the box a command names first. Each command
// is a run of its own; it ends in exactly one reply.
class CommandRunner : public QObject {
    Q_OBJECT
public:
    using Replied = CommandReplier;

    struct Targets {
        BoxLink& link;
        BoxSwitcher& switcher;
        std::function<void()> show; // the remote forward, from the tray too
        std::function<void()> quit; // the menu's Quit: the settings are written
    };

    // How long a command waits for the box to be heard from after a start or a switch (a
    // telnet login takes its steps), and for the box's answers all told.
    static constexpr int kSettleMs = 10000;
    static constexpr int kLongestRunMs = 25000;

    explicit CommandRunner(Targets targets, QObject* parent = nullptr);

    void run(const RemoteCommand& command, Replied replied);

private:
    Targets targets_;
};

} // namespace kanalino
