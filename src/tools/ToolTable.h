#pragma once

#include "platform/ProgramStarter.h"

#include <QString>
#include <span>

namespace kanalino {

struct Settings;

// The DVD tools Kanalino starts or brings to the front, in the order of their rows.
enum class ToolId { CloneDvd, DvdDecrypter, TmpgEnc, PowerDvd, MpegBrowser };

// Everything Kanalino knows of one tool. The launcher, the panel's actions and the key help
// all read it from here, so a new tool is a ToolId and a row (and a key or zone to press it).
struct Tool {
    ToolId id;
    const char* name;      // how the log names it ("Starting CloneDVD")
    const char* procedure; // the handler its error boxes name ("BUT_clonedvd_Click")
    // How the title of its open window begins: a press brings that window to the front.
    // Null: every press starts another copy.
    const char* windowTitle;
    QString (*command)(const Settings&); // what starts it, from the settings of the moment
    StartWindow window;
    const char* helpName;   // what a person calls it ("MPEG browser")
    const char* helpEffect; // what a press does, in a few words
    int keyboardKey;        // the keyboard-mode key that presses it (platform/VirtualKeys.h)
};

// Every tool, in the order of ToolId.
std::span<const Tool> tools();
const Tool& toolOf(ToolId id);

} // namespace kanalino
