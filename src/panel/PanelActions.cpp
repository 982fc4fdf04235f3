#include "panel/PanelActions.h"

namespace kanalino {

namespace {

template <typename Target, typename... Args> void Call(const Target& target, Args&&... args) {
    if (target)
        target(std::forward<Args>(args)...);
}

} // namespace

void PanelActions::perform(PanelAction action) const {
    if (const char* keyName = KeyNameOf(action)) {
        Call(targets_.sendKey, QString::fromLatin1(keyName));
        return;
    }
    switch (action) {
    case PanelAction::recordMacro:
        return Call(targets_.startRecordMacro);
    case PanelAction::scartMacro:
        return Call(targets_.startScartMacro);
    case PanelAction::cloneDvd:
        return Call(targets_.launchTool, ToolId::cloneDvd);
    case PanelAction::dvdDecrypter:
        return Call(targets_.launchTool, ToolId::dvdDecrypter);
    case PanelAction::powerDvd:
        return Call(targets_.launchTool, ToolId::powerDvd);
    case PanelAction::tmpgEnc:
        return Call(targets_.launchTool, ToolId::tmpgEnc);
    case PanelAction::mpegBrowser:
        return Call(targets_.launchTool, ToolId::mpegBrowser);
    case PanelAction::minimiseToTray:
        return Call(targets_.minimiseToTray);
    case PanelAction::sendMessage:
        return Call(targets_.sendMessage);
    case PanelAction::restartLogin:
        return Call(targets_.restartLogin);
    case PanelAction::endProgram:
        return Call(targets_.endProgram);
    default:
        return; // the key commands above, and the rim that does nothing
    }
}

} // namespace kanalino
