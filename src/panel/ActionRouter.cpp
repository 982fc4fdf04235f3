#include "panel/ActionRouter.h"

#include <QList>

namespace kanalino {

namespace {

template <typename Target, typename... Args> void call(const Target& target, Args&&... args) {
    if (target)
        target(std::forward<Args>(args)...);
}

// The actions that are operations of their own, and where each goes.
struct Route {
    PanelAction action;
    std::function<void()> ActionTargets::*target;
};
constexpr Route kRoutes[] = {
    {PanelAction::RecordMacro, &ActionTargets::startRecordMacro},
    {PanelAction::ScartMacro, &ActionTargets::startScartMacro},
    {PanelAction::MinimiseToTray, &ActionTargets::minimiseToTray},
    {PanelAction::SendMessage, &ActionTargets::sendMessage},
    {PanelAction::ContactAgain, &ActionTargets::contactAgain},
    {PanelAction::EndProgram, &ActionTargets::endProgram},
    {PanelAction::ShowChannels, &ActionTargets::showChannels},
};

// The key names as Qt strings, made once, so that a click allocates nothing for its name.
const QString* keyNameText(PanelAction action) {
    static const auto names = [] {
        QList<QString> texts;
        for (const RemoteKey& key : remoteKeys())
            texts.append(QString::fromLatin1(key.wireName));
        return texts;
    }();
    const auto index = static_cast<qsizetype>(action);
    return index < names.size() ? &names[index] : nullptr;
}

} // namespace

void ActionRouter::perform(PanelAction action) const {
    if (const QString* keyName = keyNameText(action)) {
        call(targets_.sendKey, *keyName);
        return;
    }
    if (const std::optional<ToolId> tool = launchedTool(action)) {
        call(targets_.launchTool, *tool);
        return;
    }
    for (const Route& route : kRoutes) {
        if (route.action == action)
            return call(targets_.*route.target);
    }
    // The rim that does nothing.
}

} // namespace kanalino
