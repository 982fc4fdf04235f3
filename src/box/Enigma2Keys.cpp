/*
 * Turns a painted key's name into its Linux input code by searching a small fixed table from the
 * top.
 */
#include "box/Enigma2Keys.h"

namespace kanalino {

namespace {

struct KeyCode {
    const char* name;
    int code;
};

// The painted keys' names and the Linux input codes of the same keys.
constexpr KeyCode kKeyCodes[] = {
    {"KEY_1", 2},      {"KEY_2", 3},          {"KEY_3", 4},
    {"KEY_4", 5},      {"KEY_5", 6},          {"KEY_6", 7},
    {"KEY_7", 8},      {"KEY_8", 9},          {"KEY_9", 10},
    {"KEY_0", 11},     {"KEY_UP", 103},       {"KEY_DOWN", 108},
    {"KEY_LEFT", 105}, {"KEY_RIGHT", 106},    {"KEY_OK", 352},
    {"KEY_RED", 398},  {"KEY_GREEN", 399},    {"KEY_YELLOW", 400},
    {"KEY_BLUE", 401}, {"KEY_VOLUMEUP", 115}, {"KEY_VOLUMEDOWN", 114},
    {"KEY_MUTE", 113}, {"KEY_POWER", 116},    {"KEY_SETUP", 139},
    {"KEY_HELP", 138}, {"KEY_HOME", 174},
};

} // namespace

// The whole name must match, case included: "KEY_UP" gives 103, "key_up" gives 0. Since 0 means no
// such key, no row may use it as a code.
int enigma2KeyCode(const QString& keyName) {
    for (const KeyCode& key : kKeyCodes)
        if (keyName == QLatin1String(key.name))
            return key.code;
    return 0;
}

} // namespace kanalino
