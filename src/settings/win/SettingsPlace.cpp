#include "settings/SettingsPlace.h"

namespace kanalino {

// A Windows copy is portable wherever it lies.
SettingsPlace settingsPlaceFor(const QString& programFolder) {
    return {programFolder + u'/' + settingsFileName(), true};
}

} // namespace kanalino
