/*
 * Narrows the profile calls, which take a list of sections, to a single section, so a test passes
 * plain keys or values and gets back one plain list. One pair works on a file by its path, the
 * other on bytes in memory.
 */
#pragma once

#include "settings/ProfileFile.h"
#include "settings/ProfileText.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace kanalino::test {

// The profile format's calls for the section "INI" alone, as most of the tests ask.
inline const QString kIni = QStringLiteral("INI");

inline QList<std::optional<QString>> readIni(const QString& path, const QStringList& keys) {
    // One section is asked for, so the first list of the answer belongs to it.
    return profile::readFile(path, {{kIni, keys}}).front();
}
inline void writeIni(const QString& path, const QList<profile::KeyValue>& values) {
    profile::writeFile(path, {{kIni, values}});
}
inline QList<std::optional<QString>> readIniValues(const QByteArray& bytes,
                                                   const QStringList& keys) {
    return profile::readSections(bytes, {{kIni, keys}}).front();
}
// The bytes passed in stay as they are; the result is returned.
inline QByteArray applyIniWrites(const QByteArray& bytes, const QList<profile::KeyValue>& values) {
    return profile::applyWrites(bytes, QList<profile::SectionWrites>{{kIni, values}});
}

} // namespace kanalino::test
