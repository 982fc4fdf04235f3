#include "settings/SettingsFile.h"

#include "settings/ProfileFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <limits>
#include <utility>

namespace kanalino {

namespace {

std::optional<qint64> toInteger(const std::optional<QString>& stored, qint64 lowest,
                                qint64 highest) {
    if (!stored)
        return 0;
    const QString text = stored->trimmed();
    qsizetype pos = 0;
    bool negative = false;
    if (pos < text.size() && (text[pos] == u'-' || text[pos] == u'+')) {
        negative = text[pos] == u'-';
        ++pos;
    }
    if (pos == text.size())
        return std::nullopt;
    qint64 magnitude = 0;
    for (; pos < text.size(); ++pos) {
        const char16_t c = text[pos].unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        magnitude = magnitude * 10 + (c - u'0');
        // Leading zeros aside, a value this large is out of range for every field.
        if (magnitude > highest + 1)
            return std::nullopt;
    }
    const qint64 value = negative ? -magnitude : magnitude;
    if (value < lowest || value > highest)
        return std::nullopt;
    return value;
}

template <typename T> std::optional<T> toField(const std::optional<QString>& stored) {
    const auto value =
        toInteger(stored, std::numeric_limits<T>::min(), std::numeric_limits<T>::max());
    if (!value)
        return std::nullopt;
    return static_cast<T>(*value);
}

} // namespace

std::optional<qint32> toInt32(const std::optional<QString>& stored) {
    return toField<qint32>(stored);
}

std::optional<qint16> toInt16(const std::optional<QString>& stored) {
    return toField<qint16>(stored);
}

Settings loadSettings(const QString& iniPath) {
    // One reading of the file for all keys: a large file is scanned once, not once per key.
    const QList<std::optional<QString>> stored = ini::readSettings(
        iniPath,
        {QStringLiteral("DBOXip"), QStringLiteral("ProgramFilesPath"),
         QStringLiteral("DVDdecrypterPath"), QStringLiteral("CloneDVDPath"),
         QStringLiteral("PowerDVDPath"), QStringLiteral("CodeKey"), QStringLiteral("TimeouT"),
         QStringLiteral("DBOXpassword"), QStringLiteral("BoxKind"), QStringLiteral("BoxUser"),
         QStringLiteral("Reconnect"), QStringLiteral("BoxMac")});
    const auto text = [&](qsizetype i) { return stored[i].value_or(QString()); };
    Settings s;
    s.boxAddress = text(0);
    s.programFilesFolder = text(1);
    s.dvdDecrypterPath = text(2);
    s.cloneDvdPath = text(3);
    s.powerDvdPath = text(4);
    // A failed conversion leaves the field at 0, which the defaults below then replace.
    s.codeKey = toInt32(stored[5]).value_or(0);
    s.timeout = toInt16(stored[6]).value_or(0);
    s.telnetPassword = text(7);
    s.boxKind = stored[8];
    s.boxUser = stored[9];
    s.reconnect = stored[10];
    s.boxMac = stored[11];
    if (s.timeout == 0)
        s.timeout = 300;
    if (s.codeKey == 0)
        s.codeKey = 27;
    return s;
}

void saveSettings(const QString& iniPath, const Settings& s) {
    // The file holds the telnet password: a folder made for it is its owner's alone. A folder
    // that cannot be made shows as the save's own failure.
    const QString folder = QFileInfo(iniPath).absolutePath();
    if (!QFileInfo::exists(folder) && QDir().mkpath(folder))
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QList<ini::KeyValue> values{
        {QStringLiteral("TimeouT"), QString::number(s.timeout)},
        {QStringLiteral("DBOXip"), s.boxAddress},
        {QStringLiteral("ProgramFilesPath"), s.programFilesFolder},
        {QStringLiteral("DVDdecrypterPath"), s.dvdDecrypterPath},
        {QStringLiteral("CloneDVDPath"), s.cloneDvdPath},
        {QStringLiteral("PowerDVDPath"), s.powerDvdPath},
        {QStringLiteral("CodeKey"), QString::number(s.codeKey)},
    };
    // The newer keys only where the file has them (or a value was learned): an older file is
    // written back byte for byte as before.
    const std::pair<const char*, const std::optional<QString>*> newer[] = {
        {"BoxKind", &s.boxKind},
        {"BoxUser", &s.boxUser},
        {"Reconnect", &s.reconnect},
        {"BoxMac", &s.boxMac},
    };
    for (const auto& [key, value] : newer)
        if (*value)
            values.append({QString::fromLatin1(key), **value});
    ini::writeSettings(iniPath, values);
}

} // namespace kanalino
