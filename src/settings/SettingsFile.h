#pragma once

#include "settings/Settings.h"

#include <QString>
#include <QtGlobal>

#include <optional>

namespace kanalino {

// Reads every key of [INI] (the table in SettingsFile.cpp) and the known boxes' sections ("Box
// 1" to "Box 12") from one reading of the file, the defaults standing for a number of 0 or one
// that does not read: a TimeouT of 300, a CodeKey of 27. Never fails: a missing or unreadable
// file gives empty texts and the defaults. A box section without a usable Address is skipped,
// and so is a later one of an address already known; the known box of the current address
// takes DBOXpassword as its password.
Settings loadSettings(const QString& iniPath);

// Writes TimeouT, DBOXip, ProgramFilesPath, DVDdecrypterPath, CloneDVDPath, PowerDVDPath and
// CodeKey, in that order, then BoxKind, BoxUser, Reconnect and BoxMac where they have a value,
// then DBOXpassword when a new one is set, and each known box's keys, these two only where they
// differ from the file's (the current box's password lives in [INI] alone; one that the
// keyring holds has no line at all), all in one atomic save. A file without box sections gets none
// for the current box alone: [INI] describes it. A failing write leaves the file as it was and is
// reported on standard error only. A missing folder of the file (the user's configuration folder at
// the first close) is made first, for its owner only.
void saveSettings(const QString& iniPath, const Settings& settings);

// A stored number: blanks, an optional sign and decimal digits, within the range of the
// integer; no value gives 0. Anything else (a fraction, an exponent, a hexadecimal form,
// digits other than 0-9) fails.
std::optional<qint32> toInt32(const std::optional<QString>& stored);
std::optional<qint16> toInt16(const std::optional<QString>& stored);

} // namespace kanalino
