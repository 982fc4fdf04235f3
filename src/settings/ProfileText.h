#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace kanalino::profile {

// The text of a private-profile file, read and changed the way the Windows profile functions
// do it:
//
// - Lines end at any run of CR and LF bytes (CR LF, LF, a lone CR, CR CR LF).
// - A line whose first non-blank character is '[' and that holds a ']' starts a section named
//   by the text between the '[' and the last ']' (blanks around it do not count). Only the
//   first section of a name counts, for reading and for writing; later ones are never read or
//   changed.
// - The key of any other line is the text before its first '=', or the whole line when it has
//   none (a key without a value). The first line of a key counts.
// - Names match without regard to ASCII letter case; blanks (space, tab, VT, FF and Ctrl-Z)
//   around names and values do not count.
// - A NUL ends a name, and a value (blanks before the NUL stay in it); one pair of matching
//   quotation marks around a value is removed.
// - A value reads as at most 49 characters, the 50-byte buffer of the Windows functions less
//   its NUL; a quoted value of exactly 49 characters reads as 48, since its closing quotation
//   mark took the buffer's last place.
// - Without a byte-order mark the file is Windows-1252; with one it is UTF-8 or UTF-16 (either
//   byte order). Values read come back as Windows-1252 text, '?' for a character it lacks,
//   and a write keeps the file's encoding and byte-order mark.

// The most characters of a value that a read gives back.
inline constexpr qsizetype kLongestValue = 49;

struct KeyValue {
    QString key;
    QString value;
    // The key's line goes, value and all; where the section has none, nothing is added.
    bool remove = false;
};

// The keys asked of one section, and the writes to one.
struct SectionKeys {
    QString section;
    QStringList keys;
};
struct SectionWrites {
    QString section;
    QList<KeyValue> writes;
};

// The values of each section's keys, in the order asked, from one pass over the file's bytes;
// no value when the section or the key is missing or the value is empty.
QList<QList<std::optional<QString>>> readSections(const QByteArray& fileBytes,
                                                  const QList<SectionKeys>& sections);

// The writes that take effect, in order: keys that could not be found again after writing
// them (empty, blank at either end, holding '=' or a line end, starting with '[') are left
// out, and a key written twice (in any letter case) is written once, at its first place, with
// its last value.
QList<KeyValue> usableWrites(const QList<KeyValue>& writes);
// The same for each section; a section whose name would not read back as itself is left out,
// and one named twice is written once, at its first place.
QList<SectionWrites> usableWrites(const QList<SectionWrites>& sections);

// The file's bytes after the writes to several sections, applied one after the other, in one
// pass. Only the value on a key's own line changes, or one line is added for a new key (after
// the section's last key, with the section itself when there is none, and a missing section at
// the end of the file, in the order given); every other byte stays as it was. An empty value
// leaves "key=", which reads back as no value. A value with a blank at either end, or in quotes,
// is written in double quotes, so that it reads back as it was; a key whose line already reads
// back as the value, where the value as written would not (cut at 49 characters with its
// quotes), is left as it is.
QByteArray applyWrites(const QByteArray& fileBytes, const QList<SectionWrites>& sections);

} // namespace kanalino::profile
