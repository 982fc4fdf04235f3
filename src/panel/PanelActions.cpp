/*
 * Sends an action to its target by trying three separate groups in turn: key commands, tools, then
 * a table of single operations. An action in none of them, or one whose target is unset, has no
 * effect.
 */
#include "panel/PanelActions.h"

namespace kanalino {

namespace {

// An empty std::function throws when called, so unset targets are skipped here.
template <typename Target, typename... Args> void call(const Target& target, Args&&... args) {
    if (target)
        target(std::forward<Args>(args)...);
}

// The actions that are operations of their own, and where each goes.
struct Operation {
    PanelAction action;
    std::function<void()> PanelTargets::*target;
};
// An action that is neither key command nor tool needs a row here, or perform silently ignores it.
constexpr Operation kOperations[] = {
    {PanelAction::RecordMacro, &PanelTargets::startRecordMacro},
    {PanelAction::ScartMacro, &PanelTargets::startScartMacro},
    {PanelAction::MinimiseToTray, &PanelTargets::minimiseToTray},
    {PanelAction::SendMessage, &PanelTargets::sendMessage},
    {PanelAction::RestartLogin, &PanelTargets::restartLogin},
    {PanelAction::EndProgram, &PanelTargets::endProgram},
};

} // namespace

void PanelActions::perform(PanelAction action) const {
    if (const char* keyName = keyNameOf(action)) {
        call(targets_.sendKey, QString::fromLatin1(keyName));
        return;
    }
    if (const std::optional<ToolId> tool = launchedTool(action)) {
        call(targets_.launchTool, *tool);
        return;
    }
    for (const Operation& operation : kOperations) {
        if (operation.action == action)
            return call(targets_.*operation.target);
    }
    // The rim that does nothing.
}

} // namespace kanalino
