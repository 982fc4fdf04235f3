#pragma once

#include "panel/HotZones.h"
#include "panel/PanelAction.h"
#include "tools/ToolTable.h"

#include <QString>
#include <functional>

namespace kanalino {

// Where the panel's actions go: the box link, the tool launcher and the window. The panel
// relies on no result of theirs.
struct ActionTargets {
    std::function<void(const QString& keyName)> sendKey;
    std::function<void()> startRecordMacro;
    std::function<void()> startScartMacro;
    std::function<void(ToolId)> launchTool;
    std::function<void()> minimiseToTray;
    std::function<void()> sendMessage;
    std::function<void()> contactAgain;
    std::function<void()> endProgram;
    std::function<void()> showChannels;
};

// Performs what a painted key or a keyboard-mode key stands for.
class ActionRouter {
public:
    explicit ActionRouter(ActionTargets targets) : targets_(std::move(targets)) {}

    void perform(PanelAction action) const;
    // A left click that landed on a hot zone.
    void click(const HotZone& zone) const { perform(zone.action); }

private:
    ActionTargets targets_;
};

} // namespace kanalino
