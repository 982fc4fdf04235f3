#include "settings/SettingsFile.h"

#include "settings/ProfileFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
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

const QStringList kBoxKeys{QStringLiteral("Address"), QStringLiteral("Kind"),
                           QStringLiteral("Name"),    QStringLiteral("User"),
                           QStringLiteral("Mac"),     QStringLiteral("Password")};

QString boxSection(qsizetype index) {
    return QStringLiteral("Box %1").arg(index + 1);
}

QStringList boxValues(const KnownBox& box) {
    return {box.address, box.kind, box.name, box.user, box.mac, box.password};
}

// An address the box link can reach: a host name or an IPv4 or IPv6 address, nothing else.
bool isHost(const QString& address) {
    return !address.isEmpty() && std::all_of(address.begin(), address.end(), [](QChar c) {
        return (c.unicode() < 0x80 && c.isLetterOrNumber()) || c == u'.' || c == u'-' ||
               c == u'_' || c == u':' || c == u'%';
    });
}

// The boxes of the sections read; a section without a usable address is skipped.
QList<KnownBox> knownBoxesOf(const QList<QList<std::optional<QString>>>& sections) {
    QList<KnownBox> boxes;
    for (const QList<std::optional<QString>>& stored : sections) {
        const auto text = [&](qsizetype i) { return stored[i].value_or(QString()); };
        KnownBox box{text(0), text(1), text(2), text(3), text(4), text(5)};
        if (!isHost(box.address))
            continue;
        if (box.name.isEmpty())
            box.name = box.address;
        boxes.append(box);
    }
    return boxes;
}

template <typename T> std::optional<T> toField(const std::optional<QString>& stored) {
    const auto value =
        toInteger(stored, std::numeric_limits<T>::min(), std::numeric_limits<T>::max());
    if (!value)
        return std::nullopt;
    return static_cast<T>(*value);
}

// The sections read: "INI", then one for each place of a known box.
QList<ini::SectionKeys> sectionsRead() {
    QList<ini::SectionKeys> sections{
        {QStringLiteral("INI"),
         {QStringLiteral("DBOXip"), QStringLiteral("ProgramFilesPath"),
          QStringLiteral("DVDdecrypterPath"), QStringLiteral("CloneDVDPath"),
          QStringLiteral("PowerDVDPath"), QStringLiteral("CodeKey"), QStringLiteral("TimeouT"),
          QStringLiteral("DBOXpassword"), QStringLiteral("BoxKind"), QStringLiteral("BoxUser"),
          QStringLiteral("Reconnect"), QStringLiteral("BoxMac")}}};
    for (qsizetype i = 0; i < KnownBoxes::kMost; ++i)
        sections.append({boxSection(i), kBoxKeys});
    return sections;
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
    const QList<QList<std::optional<QString>>> sections =
        ini::readSettings(iniPath, sectionsRead());
    const QList<std::optional<QString>>& stored = sections.front();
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
    s.knownBoxes = KnownBoxes(knownBoxesOf(sections.mid(1))).boxes();
    // The current box's password lives in [INI].
    for (KnownBox& box : s.knownBoxes) {
        if (box.address.compare(s.boxAddress, Qt::CaseInsensitive) == 0)
            box.password = s.telnetPassword;
    }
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

    // The password and the known boxes only where they differ from what the file says (no
    // value and an empty one alike), so that a file reads back and writes back unchanged.
    const QList<QList<std::optional<QString>>> stored = ini::readSettings(iniPath, sectionsRead());
    const auto differs = [](const std::optional<QString>& was, const QString& is) {
        return was.value_or(QString()) != is;
    };
    if (s.newPassword && differs(stored[0][7], *s.newPassword))
        values.append({QStringLiteral("DBOXpassword"), *s.newPassword});
    QList<ini::SectionWrites> sections{{QStringLiteral("INI"), values}};
    QList<KnownBox> boxes = KnownBoxes(s.knownBoxes).boxes();
    // Someone with one box keeps a file of [INI] alone: it describes that box.
    const bool boxesInFile = std::any_of(stored.begin() + 1, stored.end(), [](const auto& keys) {
        return std::any_of(keys.begin(), keys.end(), [](const auto& value) { return bool(value); });
    });
    if (!boxesInFile && boxes.size() == 1 &&
        boxes.front().address.compare(s.boxAddress, Qt::CaseInsensitive) == 0)
        boxes.clear();
    for (qsizetype i = 0; i < boxes.size(); ++i) {
        KnownBox box = boxes[i];
        if (box.address.compare(s.boxAddress, Qt::CaseInsensitive) == 0)
            box.password.clear();
        const QStringList is = boxValues(box);
        ini::SectionWrites section{boxSection(i), {}};
        for (qsizetype k = 0; k < kBoxKeys.size(); ++k) {
            if (differs(stored[i + 1][k], is[k]))
                section.writes.append({kBoxKeys[k], is[k]});
        }
        sections.append(section);
    }
    ini::writeSettings(iniPath, sections);
}

} // namespace kanalino
