#include "panel/PanelActions.h"

#include <array>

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

constexpr std::size_t kKeyCommands = static_cast<std::size_t>(PanelAction::Power) + 1;

// The key names as Qt strings, made once, so that a click allocates nothing for its name.
const QString* keyNameText(PanelAction action) {
    static const auto names = [] {
        std::array<QString, kKeyCommands> texts;
        for (std::size_t i = 0; i < texts.size(); ++i)
            texts[i] = QString::fromLatin1(keyNameOf(static_cast<PanelAction>(i)));
        return texts;
    }();
    const auto index = static_cast<std::size_t>(action);
    return index < names.size() ? &names[index] : nullptr;
}

} // namespace

void PanelActions::perform(PanelAction action) const {
    if (const QString* keyName = keyNameText(action)) {
        call(targets_.sendKey, *keyName);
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
