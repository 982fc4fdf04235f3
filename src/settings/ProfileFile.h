#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <optional>

namespace kanalino::ini {

// A private-profile file, read and written the way the Windows profile functions do it:
//
// - Lines end at any run of CR and LF bytes (CR LF, LF, a lone CR, CR CR LF).
// - A line whose first non-blank character is '[' and that holds a ']' starts a section named
//   by the text between the '[' and the last ']'. Only the first section named "INI" counts,
//   for reading and for writing; later ones are never read or changed.
// - The key of any other line is the text before its first '=', or the whole line when it has
//   none (a key without a value). The first line of a key counts.
// - Names match without regard to ASCII letter case; blanks (space, tab, VT, FF and Ctrl-Z)
//   around names and values do not count.
// - A value ends at a NUL; one pair of matching quotation marks around it is removed.
// - Without a byte-order mark the file is Windows-1252; with one it is UTF-8 or UTF-16 (either
//   byte order). Values read come back as Windows-1252 text, '?' for a character it lacks,
//   and a write keeps the file's encoding and byte-order mark.
//
// Every call opens, reads or writes and closes the file; nothing is cached between calls.

// The value of `key`, cut to 49 characters; no value when the file, the section or the key is
// missing or the value is empty.
std::optional<QString> readSetting(const QString& iniPath, const QString& key);

// The values of several keys, in the order asked, from one reading of the file.
QList<std::optional<QString>> readSettings(const QString& iniPath, const QStringList& keys);

// Sets `key` to `value`, creating the file and the section when missing. Only the value on
// the key's own line changes (or one line is added); every other byte stays as it was. An
// empty text leaves "key=" in the file, which reads back as no value.
//
// A write that cannot be completed leaves the file exactly as it was and says so on standard
// error; the file is replaced only by a fully written and synced copy. A file that exists but
// cannot be read is never replaced.
void writeSetting(const QString& iniPath, const QString& key, const QString& value);
void writeSetting(const QString& iniPath, const QString& key, qint32 value);

// Several writes applied one after the other to the file, saved at once. The bytes are
// those that the same WriteSetting calls in that order would leave.
struct KeyValue {
    QString key;
    QString value;
};
void writeSettings(const QString& iniPath, const QList<KeyValue>& values);

} // namespace kanalino::ini
