#include "KeyCodes.h"

#include <array>
#include <cstring>

namespace boxsim {

namespace {

struct Key {
    const char* name;
    int code;
};

// The keys of a set-top box remote with their codes from linux/input-event-codes.h. The
// Neutrino web API takes the names, the Enigma2 one the codes. KEY_SETUP and KEY_HOME are the
// names older Neutrino remotes used for menu and exit; the firmware still takes them.
// KEY_CHANNELUP and KEY_CHANNELDOWN are Enigma2's channel keys; Neutrino's are the page keys.
constexpr std::array kKeys{
    Key{"KEY_0", 11},          Key{"KEY_1", 2},           Key{"KEY_2", 3},
    Key{"KEY_3", 4},           Key{"KEY_4", 5},           Key{"KEY_5", 6},
    Key{"KEY_6", 7},           Key{"KEY_7", 8},           Key{"KEY_8", 9},
    Key{"KEY_9", 10},          Key{"KEY_UP", 103},        Key{"KEY_DOWN", 108},
    Key{"KEY_LEFT", 105},      Key{"KEY_RIGHT", 106},     Key{"KEY_OK", 352},
    Key{"KEY_RED", 398},       Key{"KEY_GREEN", 399},     Key{"KEY_YELLOW", 400},
    Key{"KEY_BLUE", 401},      Key{"KEY_VOLUMEUP", 115},  Key{"KEY_VOLUMEDOWN", 114},
    Key{"KEY_MUTE", 113},      Key{"KEY_POWER", 116},     Key{"KEY_MENU", 139},
    Key{"KEY_HELP", 138},      Key{"KEY_EXIT", 174},      Key{"KEY_INFO", 358},
    Key{"KEY_EPG", 365},       Key{"KEY_TV", 377},        Key{"KEY_RADIO", 385},
    Key{"KEY_TEXT", 388},      Key{"KEY_AUDIO", 392},     Key{"KEY_PAGEUP", 104},
    Key{"KEY_PAGEDOWN", 109},  Key{"KEY_BACK", 158},      Key{"KEY_PLAY", 207},
    Key{"KEY_PAUSE", 119},     Key{"KEY_STOP", 128},      Key{"KEY_RECORD", 167},
    Key{"KEY_FORWARD", 208},   Key{"KEY_REWIND", 168},    Key{"KEY_SETUP", 139},
    Key{"KEY_HOME", 174},      Key{"KEY_CHANNELUP", 402}, Key{"KEY_CHANNELDOWN", 403},
    Key{"KEY_PLAYPAUSE", 164},
};

} // namespace

int keyCode(const QByteArray& name) {
    for (const Key& key : kKeys) {
        if (name == key.name)
            return key.code;
    }
    return -1;
}

QByteArray keyName(int code) {
    for (const Key& key : kKeys) {
        if (key.code == code)
            return key.name;
    }
    return {};
}

} // namespace boxsim
