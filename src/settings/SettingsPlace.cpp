#include "settings/SettingsPlace.h"

#include "text/ApplicationTitle.h"

#include <QDir>
#include <QFileInfo>

namespace kanalino {

QString settingsFileName() {
    return kApplicationTitle + QStringLiteral(".ini");
}

SettingsPlace chooseSettingsPlace(const SettingsPlaceFacts& facts) {
    if (facts.fileBesideProgram || facts.programFolderWritable)
        return {facts.programFolder + u'/' + settingsFileName(), true};
    // Relative values are to be ignored, as the base directory rules require.
    const QString configHome = QDir::isAbsolutePath(facts.configHome)
                                   ? facts.configHome
                                   : facts.home + QStringLiteral("/.config");
    return {QDir::cleanPath(configHome + u'/' + kApplicationTitle + u'/' + settingsFileName()),
            false};
}

SettingsPlaceFacts settingsPlaceFactsFor(const QString& programFolder) {
    SettingsPlaceFacts facts;
    facts.programFolder = programFolder;
    facts.fileBesideProgram = QFileInfo::exists(programFolder + u'/' + settingsFileName());
    // What this user may do there (access(2)), so that a read-only mount counts as not writable.
    facts.programFolderWritable = QFileInfo(programFolder).isWritable();
    facts.configHome = qEnvironmentVariable("XDG_CONFIG_HOME");
    facts.home = QDir::homePath();
    return facts;
}

} // namespace kanalino
