#pragma once

#include "settings/ProfileText.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <optional>

namespace kanalino::profile {

// The settings file on disk, in the format of ProfileText.h. Every call opens, reads or writes
// and closes the file; nothing is cached between calls.

// The values of the keys of several sections, in the order asked, from one reading of the file:
// each at most 49 characters; no value when the file, the section or the key is missing or the
// value is empty.
QList<QList<std::optional<QString>>> readFile(const QString& path,
                                              const QList<SectionKeys>& sections);

// Sets each key of each section to its value, one after the other, and saves the file at once,
// in one atomic save, creating the file and the sections when missing. Only the value on a
// key's own line changes (or one line is added); every other byte stays as it was. An empty
// text leaves "key=" in the file, which reads back as no value. The bytes are those that the
// same writes saved one at a time in that order would leave.
//
// A write that cannot be completed leaves the file exactly as it was and says so on standard
// error; the file is replaced only by a fully written and synced copy. A file that exists but
// cannot be read is never replaced.
void writeFile(const QString& path, const QList<SectionWrites>& values);

} // namespace kanalino::profile
