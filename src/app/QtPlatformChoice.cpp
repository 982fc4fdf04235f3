#include "app/QtPlatformChoice.h"

#include <QtGlobal>
#include <cstring>

namespace kanalino {

namespace {

bool NamesAPlatform(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0)
            return true;
    }
    return false;
}

} // namespace

QtPlatformChoice::QtPlatformChoice(int argc, char** argv) {
    for (int i = 0; i < argc; ++i)
        arguments_.emplace_back(argv[i]);
    // Given on the command line rather than in the environment, so that the programs Kanalino
    // starts keep the user's own choice. Should the X server not answer, Qt goes on to Wayland.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !NamesAPlatform(argc, argv) &&
        !qEnvironmentVariableIsEmpty("DISPLAY")) {
        arguments_.emplace_back("-platform");
        arguments_.emplace_back("xcb;wayland");
    }
    for (QByteArray& argument : arguments_)
        pointers_.push_back(argument.data());
    argc_ = static_cast<int>(arguments_.size());
    pointers_.push_back(nullptr);
}

} // namespace kanalino
