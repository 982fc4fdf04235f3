#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>

namespace kanalino::ini {

// A private-profile file: "[section]" lines and "key=value" lines, Windows-1252 bytes.
// Every call opens, reads or writes and closes the file; nothing is cached between calls.
// All keys live in the one section "INI".

// The value of `key`, without surrounding blanks or enclosing quotation marks and cut to
// 49 characters; no value when the file, the section or the key is missing or the value
// is empty.
std::optional<QString> ReadSetting(const QString& iniPath, const QString& key);

// Sets `key` to `value`, creating the file and the section when missing. Only the value on
// the key's own line changes (or one line is added); every other byte stays as it was.
// An empty text leaves "key=" in the file, which reads back as no value. Failures are
// silent.
void WriteSetting(const QString& iniPath, const QString& key, const QString& value);
void WriteSetting(const QString& iniPath, const QString& key, qint32 value);

// Several writes applied one after the other to the file, saved at once. The bytes are
// those that the same WriteSetting calls in that order would leave.
struct KeyValue {
    QString key;
    QString value;
};
void WriteSettings(const QString& iniPath, const QList<KeyValue>& values);

} // namespace kanalino::ini
