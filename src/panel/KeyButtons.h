#pragma once

#include "panel/HotZones.h"

#include <QString>
#include <functional>
#include <span>

namespace kanalino {

// The operations behind the panel that belong to other subsystems. The panel relies on no
// result of theirs.
struct PanelOperations {
    std::function<void(const QString& key)> SendKeyCommand;
    std::function<void()> StartRecordMacro;  // BUT_RECORD
    std::function<void()> StartScartMacro;   // BUT_Scart
    std::function<void()> CloneDvd;          // BUT_clonedvd
    std::function<void()> DvdDecrypter;      // BUT_DVDdecrypter
    std::function<void()> PowerDvd;          // BUT_Powerdvd
    std::function<void()> Tmpgenc;           // BUT_tmpgnc
    std::function<void()> MpgBrowser;        // BUT_MpgBrowser
    std::function<void()> RaiseOtherProgram; // Command1
    std::function<void()> MinimiseToTray;    // BUT_MInimieren, Command2
    std::function<void()> PopupSend;         // butSendMessage
    std::function<void()> RestartConnection; // reset oval
    std::function<void()> EndProgram;        // power symbol
};

// A named key button. The buttons are never shown: the hot zones and keyboard mode perform
// their Clicks. Caption and back colour are kept as data for the record.
struct KeyButton {
    ButtonId id;
    const char* name;
    const char* caption;
    unsigned backColour;                               // 0xRRGGBB, or kSystemFace
    bool enabled;                                      // only BUT_DBOX_Power is disabled
    const char* keyName;                               // the key command sent, or nullptr
    std::function<void()> PanelOperations::*operation; // otherwise this operation
};

inline constexpr unsigned kSystemFace = 0xFF000000u;

std::span<const KeyButton> KeyButtonTable();
const KeyButton& KeyButtonFor(ButtonId id);

class KeyButtons {
public:
    explicit KeyButtons(PanelOperations operations) : ops_(std::move(operations)) {}

    // Performs the button's Click, enabled or not.
    void Click(ButtonId id) const;
    // A left click that landed on a hot zone.
    void ClickZone(const HotZone& zone) const;

    const PanelOperations& operations() const { return ops_; }

private:
    static void Call(const std::function<void()>& op) {
        if (op)
            op();
    }

    PanelOperations ops_;
};

} // namespace kanalino
