#pragma once

#include "panel/HotZones.h"
#include "panel/PanelAction.h"

#include <QString>
#include <vector>

namespace kanalino {

// What an action is called where a person reads it ("Volume up", "CloneDVD"); empty for the
// rim that does nothing.
QString nameOf(PanelAction action);

// What the action does, in a few words ("sends KEY_VOLUMEUP", "starts PowerDVD").
QString effectOf(PanelAction action);

// The keyboard-mode key that performs the action ("Home", "C"), or empty when none does.
QString keyboardKeyNameOf(PanelAction action);

// The tooltip of a painted key: "Volume up — Home in keyboard mode", or only the name for a
// key that keyboard mode cannot press; empty for a zone that does nothing.
QString toolTipOf(const HotZone& zone);

// One line of the keyboard-mode table that the README shows.
struct KeyboardModeRow {
    QString keyboardKey;
    QString name;
    QString effect;
    PanelAction action;
};

// Every keyboard-mode key with an action, arrows first, then Home and End, digits, letters.
std::vector<KeyboardModeRow> keyboardModeTable();

// The same table as Markdown, a header line, a rule and one line per row.
QString keyboardModeTableMarkdown();

} // namespace kanalino
