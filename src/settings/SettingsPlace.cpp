#include "settings/SettingsPlace.h"

#include "text/ApplicationTitle.h"

#include <QDir>
#include <QFileInfo>

namespace kanalino {

namespace {

QString fileName() {
    return kApplicationTitle + QStringLiteral(".ini");
}

} // namespace

SettingsPlace chooseSettingsPlace(const SettingsPlaceFacts& facts) {
    if (facts.fileBesideProgram || facts.programFolderWritable)
        return {facts.programFolder + u'/' + fileName(), true};
    // Relative values are to be ignored, as the base directory rules require.
    const QString configHome = QDir::isAbsolutePath(facts.configHome)
                                   ? facts.configHome
                                   : facts.home + QStringLiteral("/.config");
    return {QDir::cleanPath(configHome + u'/' + kApplicationTitle + u'/' + fileName()), false};
}

SettingsPlaceFacts settingsPlaceFactsFor(const QString& programFolder) {
    SettingsPlaceFacts facts;
    facts.programFolder = programFolder;
    facts.fileBesideProgram = QFileInfo::exists(programFolder + u'/' + fileName());
    // What this user may do there (access(2)), so that a read-only mount counts as not writable.
    facts.programFolderWritable = QFileInfo(programFolder).isWritable();
    facts.configHome = qEnvironmentVariable("XDG_CONFIG_HOME");
    facts.home = QDir::homePath();
    return facts;
}

SettingsPlace settingsPlaceFor(const QString& programFolder) {
#ifdef Q_OS_WIN
    // A Windows copy is portable wherever it lies.
    return {programFolder + u'/' + fileName(), true};
#else
    return chooseSettingsPlace(settingsPlaceFactsFor(programFolder));
#endif
}

} // namespace kanalino
