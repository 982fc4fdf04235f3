#pragma once

#include "settings/Settings.h"

#include <QString>
#include <QtGlobal>

#include <optional>

namespace kanalino {

// Reads every key from one reading of the file (DBOXip, ProgramFilesPath, DVDdecrypterPath,
// CloneDVDPath, PowerDVDPath, CodeKey, TimeouT, DBOXpassword, BoxKind, BoxUser, Reconnect,
// BoxMac), then applies the defaults:
// a TimeouT of 0 becomes 300, a CodeKey of 0 becomes 27. Never fails: a missing or unreadable
// file gives empty texts and the defaults.
Settings loadSettings(const QString& iniPath);

// Writes TimeouT, DBOXip, ProgramFilesPath, DVDdecrypterPath, CloneDVDPath, PowerDVDPath and
// CodeKey, in that order, then BoxKind, BoxUser, Reconnect and BoxMac where they have a value,
// in one atomic save. DBOXpassword is never written. A failing write
// leaves the file as it was and is reported on standard error only. A missing folder of the
// file (the user's configuration folder at the first close) is made first, for its owner only.
void saveSettings(const QString& iniPath, const Settings& settings);

// A stored number: blanks, an optional sign and decimal digits, within the range of the
// integer; no value gives 0. Anything else (a fraction, an exponent, a hexadecimal form,
// digits other than 0-9) fails.
std::optional<qint32> toInt32(const std::optional<QString>& stored);
std::optional<qint16> toInt16(const std::optional<QString>& stored);

} // namespace kanalino
