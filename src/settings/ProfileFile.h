#pragma once

#include "settings/ProfileText.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <optional>

namespace kanalino::ini {

// The settings file on disk, in the format of ProfileText.h. Every call opens, reads or writes
// and closes the file; nothing is cached between calls.

// The values of several keys, in the order asked, from one reading of the file: each at most
// 49 characters; no value when the file, the section or the key is missing or the value is
// empty.
QList<std::optional<QString>> readSettings(const QString& iniPath, const QStringList& keys);
// The same for the keys of several sections, from one reading of the file.
QList<QList<std::optional<QString>>> readSettings(const QString& iniPath,
                                                  const QList<SectionKeys>& sections);

// Sets each key to its value, one after the other, and saves the file at once, creating the
// file and the section when missing. Only the value on a key's own line changes (or one line
// is added); every other byte stays as it was. An empty text leaves "key=" in the file, which
// reads back as no value. The bytes are those that the same writes saved one at a time in
// that order would leave.
//
// A write that cannot be completed leaves the file exactly as it was and says so on standard
// error; the file is replaced only by a fully written and synced copy. A file that exists but
// cannot be read is never replaced.
void writeSettings(const QString& iniPath, const QList<KeyValue>& values);
// The same for the keys of several sections, in one atomic save.
void writeSettings(const QString& iniPath, const QList<SectionWrites>& values);

} // namespace kanalino::ini
