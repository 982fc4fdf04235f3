#pragma once

#include <QString>

namespace kanalino {

// What decides where the settings file lives.
struct SettingsPlaceFacts {
    QString programFolder;          // the folder of the program file
    bool fileBesideProgram = false; // a Kanalino.ini is already there
    bool programFolderWritable = false;
    QString configHome; // $XDG_CONFIG_HOME as set; empty when unset
    QString home;       // the user's home folder
};

struct SettingsPlace {
    QString file;               // the settings file's full path
    bool besideProgram = false; // a portable copy: the file sits beside the program file
};

// The settings file's name: the application title and ".ini".
QString settingsFileName();

// A copy with a settings file beside it, or in a folder its user may write to, keeps the file
// there, so that it can be carried around with its settings. An installed copy (a system folder
// without a settings file) keeps it in the user's configuration folder:
// $XDG_CONFIG_HOME/Kanalino/Kanalino.ini, with ~/.config when that variable is unset, empty or
// not an absolute path.
SettingsPlace chooseSettingsPlace(const SettingsPlaceFacts& facts);

// The facts for a program in `programFolder`, from the disk and the environment.
SettingsPlaceFacts settingsPlaceFactsFor(const QString& programFolder);

// Where this program's settings file lives. On Windows always beside the program file.
SettingsPlace settingsPlaceFor(const QString& programFolder);

} // namespace kanalino
