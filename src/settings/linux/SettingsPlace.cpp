/*
 * Gathers the facts from disk and environment, then lets chooseSettingsPlace decide between them.
 */
#include "settings/SettingsPlace.h"

namespace kanalino {

SettingsPlace settingsPlaceFor(const QString& programFolder) {
    return chooseSettingsPlace(settingsPlaceFactsFor(programFolder));
}

} // namespace kanalino
