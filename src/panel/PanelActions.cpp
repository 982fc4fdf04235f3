#include "panel/PanelActions.h"

namespace kanalino {

namespace {

template <typename Target, typename... Args> void call(const Target& target, Args&&... args) {
    if (target)
        target(std::forward<Args>(args)...);
}

} // namespace

void PanelActions::perform(PanelAction action) const {
    if (const char* keyName = keyNameOf(action)) {
        call(targets_.sendKey, QString::fromLatin1(keyName));
        return;
    }
    switch (action) {
    case PanelAction::RecordMacro:
        return call(targets_.startRecordMacro);
    case PanelAction::ScartMacro:
        return call(targets_.startScartMacro);
    case PanelAction::CloneDvd:
        return call(targets_.launchTool, ToolId::CloneDvd);
    case PanelAction::DvdDecrypter:
        return call(targets_.launchTool, ToolId::DvdDecrypter);
    case PanelAction::PowerDvd:
        return call(targets_.launchTool, ToolId::PowerDvd);
    case PanelAction::TmpgEnc:
        return call(targets_.launchTool, ToolId::TmpgEnc);
    case PanelAction::MpegBrowser:
        return call(targets_.launchTool, ToolId::MpegBrowser);
    case PanelAction::MinimiseToTray:
        return call(targets_.minimiseToTray);
    case PanelAction::SendMessage:
        return call(targets_.sendMessage);
    case PanelAction::RestartLogin:
        return call(targets_.restartLogin);
    case PanelAction::EndProgram:
        return call(targets_.endProgram);
    default:
        return; // the key commands above, and the rim that does nothing
    }
}

} // namespace kanalino
