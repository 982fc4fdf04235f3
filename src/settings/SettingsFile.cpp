#include "settings/SettingsFile.h"

#include "settings/ProfileFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <limits>
#include <utility>
#include <variant>

namespace kanalino {

namespace {

// When a key of [INI] is written back at the close.
enum class Written {
    Always,    // with the field's value
    WhereKept, // only where the file has the key or the program learned a value
    WhenNew,   // only a new value the program was given, where it differs from the file's
};

// A key of [INI]: its name, the field that holds what is read (a number's `fallback` standing
// for a stored 0 or a value that does not read), and when it is written.
struct IniKey {
    const char* name;
    std::variant<QString Settings::*, qint32 Settings::*, qint16 Settings::*,
                 std::optional<QString> Settings::*>
        field;
    int fallback;
    Written written;
    // Written::WhenNew: the field that holds the value to write.
    std::optional<QString> Settings::*newValue = nullptr;
};

// In the order a close writes them.
const IniKey kIniKeys[] = {
    {"TimeouT", &Settings::timeout, kDefaultTimeout, Written::Always},
    {"DBOXip", &Settings::boxAddress, 0, Written::Always},
    {"ProgramFilesPath", &Settings::programFilesFolder, 0, Written::Always},
    {"DVDdecrypterPath", &Settings::dvdDecrypterPath, 0, Written::Always},
    {"CloneDVDPath", &Settings::cloneDvdPath, 0, Written::Always},
    {"PowerDVDPath", &Settings::powerDvdPath, 0, Written::Always},
    {"CodeKey", &Settings::codeKey, kDefaultCodeKey, Written::Always},
    {"BoxKind", &Settings::boxKind, 0, Written::WhereKept},
    {"BoxScheme", &Settings::boxScheme, 0, Written::WhereKept},
    {"CertSha256", &Settings::certSha256, 0, Written::WhereKept},
    {"BoxUser", &Settings::boxUser, 0, Written::WhereKept},
    {"Reconnect", &Settings::reconnect, 0, Written::WhereKept},
    {"BoxMac", &Settings::boxMac, 0, Written::WhereKept},
    {"Player", &Settings::player, 0, Written::WhereKept},
    {"Mpris", &Settings::mpris, 0, Written::WhereKept},
    {"DBOXpassword", &Settings::password, 0, Written::WhenNew, &Settings::passwordToWrite},
};

// A key of a known box's section ("Box 1" ...), and the part of the box it holds.
struct BoxKey {
    const char* name;
    QString& (*field)(KnownBox& known);
};

constexpr BoxKey kBoxKeys[] = {
    {"Address", [](KnownBox& b) -> QString& { return b.box.address; }},
    {"Kind", [](KnownBox& b) -> QString& { return b.box.kind; }},
    {"Scheme", [](KnownBox& b) -> QString& { return b.box.scheme; }},
    {"CertSha256", [](KnownBox& b) -> QString& { return b.box.certSha256; }},
    {"Name", [](KnownBox& b) -> QString& { return b.box.name; }},
    {"User", [](KnownBox& b) -> QString& { return b.box.user; }},
    {"Mac", [](KnownBox& b) -> QString& { return b.box.mac; }},
    {"Password", [](KnownBox& b) -> QString& { return b.password; }},
};

template <typename Row> QStringList namesOf(const Row& rows) {
    QStringList names;
    for (const auto& row : rows)
        names.append(QString::fromLatin1(row.name));
    return names;
}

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

// A number read; a failed conversion and a stored 0 give the key's fallback.
template <typename T> T numberOf(const std::optional<QString>& stored, int fallback) {
    const T value = toField<T>(stored).value_or(0);
    return value == 0 ? static_cast<T>(fallback) : value;
}

QString boxSection(qsizetype index) {
    return QStringLiteral("Box %1").arg(index + 1);
}

// An address the box link can reach: a host name or an IPv4 or IPv6 address, nothing else, or
// one of them after "https://" (with a port, an IPv6 address in brackets, a '/' at the end).
bool isHost(const QString& address) {
    const QLatin1String https("https://");
    const bool web = address.startsWith(https, Qt::CaseInsensitive);
    QStringView host = web ? QStringView(address).mid(https.size()) : QStringView(address);
    if (web && host.endsWith(u'/'))
        host.chop(1);
    return !host.isEmpty() && std::all_of(host.begin(), host.end(), [web](QChar c) {
        return (c.unicode() < 0x80 && c.isLetterOrNumber()) || c == u'.' || c == u'-' ||
               c == u'_' || c == u':' || c == u'%' || (web && (c == u'[' || c == u']'));
    });
}

// The sections read: "INI", then one for each place of a known box.
QList<profile::SectionKeys> sectionsRead() {
    QList<profile::SectionKeys> sections{{QStringLiteral("INI"), namesOf(kIniKeys)}};
    for (qsizetype i = 0; i < KnownBoxes::kMost; ++i)
        sections.append({boxSection(i), namesOf(kBoxKeys)});
    return sections;
}

// The boxes of the sections read; a section without a usable address is skipped.
QList<KnownBox> knownBoxesOf(const QList<QList<std::optional<QString>>>& sections) {
    QList<KnownBox> boxes;
    for (const QList<std::optional<QString>>& stored : sections) {
        KnownBox known;
        for (qsizetype k = 0; k < qsizetype(std::size(kBoxKeys)); ++k)
            kBoxKeys[k].field(known) = stored[k].value_or(QString());
        if (!isHost(known.box.address))
            continue;
        if (known.box.name.isEmpty())
            known.box.name = known.box.address;
        boxes.append(known);
    }
    return boxes;
}

// What the file says of a key, and what is to be written: no value and an empty one alike.
bool differs(const std::optional<QString>& was, const QString& is) {
    return was.value_or(QString()) != is;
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
        profile::readFile(iniPath, sectionsRead());
    const QList<std::optional<QString>>& stored = sections.front();
    Settings s;
    for (qsizetype k = 0; k < qsizetype(std::size(kIniKeys)); ++k) {
        const IniKey& key = kIniKeys[k];
        const std::optional<QString>& value = stored[k];
        std::visit(
            [&](auto field) {
                auto& to = s.*field;
                using T = std::remove_reference_t<decltype(to)>;
                if constexpr (std::is_same_v<T, QString>)
                    to = value.value_or(QString());
                else if constexpr (std::is_same_v<T, std::optional<QString>>)
                    to = value;
                else
                    to = numberOf<T>(value, key.fallback);
            },
            key.field);
    }
    s.knownBoxes = KnownBoxes(knownBoxesOf(sections.mid(1))).boxes();
    // The current box's password lives in [INI].
    for (KnownBox& known : s.knownBoxes) {
        if (known.box.isAt(s.boxAddress))
            known.password = s.password;
    }
    return s;
}

void saveSettings(const QString& iniPath, const Settings& s) {
    // The file holds the telnet password: a folder made for it is its owner's alone. A folder
    // that cannot be made shows as the save's own failure.
    const QString folder = QFileInfo(iniPath).absolutePath();
    if (!QFileInfo::exists(folder) && QDir().mkpath(folder))
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    // What the file says now: a key written only where it differs is compared with it, so that
    // a file reads back and writes back unchanged.
    const QList<QList<std::optional<QString>>> stored = profile::readFile(iniPath, sectionsRead());
    QList<profile::KeyValue> values;
    for (qsizetype k = 0; k < qsizetype(std::size(kIniKeys)); ++k) {
        const IniKey& key = kIniKeys[k];
        const QString name = QString::fromLatin1(key.name);
        std::optional<QString> value;
        switch (key.written) {
        case Written::Always:
            std::visit(
                [&](auto field) {
                    const auto& from = s.*field;
                    using T = std::remove_cvref_t<decltype(from)>;
                    if constexpr (std::is_same_v<T, QString>)
                        value = from;
                    else if constexpr (std::is_same_v<T, std::optional<QString>>)
                        value = from.value_or(QString());
                    else
                        value = QString::number(from);
                },
                key.field);
            break;
        case Written::WhereKept:
            if (const auto* field = std::get_if<std::optional<QString> Settings::*>(&key.field))
                value = s.**field;
            break;
        case Written::WhenNew:
            if (const std::optional<QString>& given = s.*key.newValue;
                given && differs(stored[0][k], *given))
                value = given;
            break;
        }
        if (value)
            values.append({name, *value});
    }
    QList<profile::SectionWrites> sections{{QStringLiteral("INI"), values}};

    QList<KnownBox> boxes = KnownBoxes(s.knownBoxes).boxes();
    // Someone with one box keeps a file of [INI] alone: it describes that box.
    const bool boxesInFile = std::any_of(stored.begin() + 1, stored.end(), [](const auto& keys) {
        return std::any_of(keys.begin(), keys.end(), [](const auto& value) { return bool(value); });
    });
    if (!boxesInFile && boxes.size() == 1 && boxes.front().box.isAt(s.boxAddress))
        boxes.clear();
    for (qsizetype i = 0; i < boxes.size(); ++i) {
        KnownBox known = boxes[i];
        // The current box's password lives in [INI] alone.
        if (known.box.isAt(s.boxAddress))
            known.password.clear();
        profile::SectionWrites section{boxSection(i), {}};
        for (qsizetype k = 0; k < qsizetype(std::size(kBoxKeys)); ++k) {
            const QString name = QString::fromLatin1(kBoxKeys[k].name);
            const QString& is = kBoxKeys[k].field(known);
            if (known.passwordInKeyring && &is == &known.password)
                section.writes.append({.key = name, .value = {}, .remove = true});
            else if (differs(stored[i + 1][k], is))
                section.writes.append({name, is});
        }
        sections.append(section);
    }
    profile::writeFile(iniPath, sections);
}

} // namespace kanalino
