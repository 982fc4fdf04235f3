// The settings file as the program loads and saves it, from any bytes a user's editor may leave:
// the numbers are never 0 (their defaults stand for it), the known boxes are at most twelve, each
// at a usable address of its own and named; the current box's password is DBOXpassword. Saving
// what was loaded, then loading again, gives the same settings (but for a value of the longest
// read that needs quotes when written, which loses its last character), and a second save of
// them leaves the file's bytes as the first left them.

#include "FuzzCheck.h"
#include "settings/KnownBoxes.h"
#include "settings/SettingsFile.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdint>

using namespace kanalino;

namespace {

QString path;

QByteArray bytesOf(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool isUsableAddress(const QString& address) {
    return !address.isEmpty() && std::all_of(address.begin(), address.end(), [](QChar c) {
        return (c.unicode() < 0x80 && c.isLetterOrNumber()) || c == u'.' || c == u'-' ||
               c == u'_' || c == u':' || c == u'%';
    });
}

void checkLoaded(const Settings& s) {
    FUZZ_CHECK(s.timeout != 0 && s.codeKey != 0);
    FUZZ_CHECK(s.knownBoxes.size() <= KnownBoxes::kMost);
    for (qsizetype i = 0; i < s.knownBoxes.size(); ++i) {
        const KnownBox& known = s.knownBoxes[i];
        FUZZ_CHECK(isUsableAddress(known.box.address));
        FUZZ_CHECK(!known.box.name.isEmpty());
        if (known.box.isAt(s.boxAddress))
            FUZZ_CHECK(known.password == s.password);
        for (qsizetype j = 0; j < i; ++j)
            FUZZ_CHECK(!s.knownBoxes[j].box.isAt(known.box.address));
    }
}

bool isBlank(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\v' || c == u'\f' || c == QChar(0x1A);
}

// What a value read reads as once written: the same, but for one of the 49 characters read
// that needs quotes (blanks at an end), of which 48 fit beside them, as Windows reads it.
QString writtenAndRead(const QString& value) {
    const bool quoted = !value.isEmpty() && (isBlank(value.front()) || isBlank(value.back()) ||
                                             ((value.front() == u'"' || value.front() == u'\'') &&
                                              value.size() >= 2 && value.back() == value.front()));
    return quoted && value.size() == 49 ? value.left(48) : value;
}

// A line that already holds the value stays as it is: it reads as before.
bool readsAs(const QString& value, const QString& read) {
    return read == value || read == writtenAndRead(value);
}

bool readsAs(const std::optional<QString>& value, const std::optional<QString>& read) {
    return value && read ? readsAs(*value, *read) : value == read;
}

void checkSame(const Settings& a, const Settings& b) {
    FUZZ_CHECK(readsAs(a.boxAddress, b.boxAddress));
    FUZZ_CHECK(readsAs(a.programFilesFolder, b.programFilesFolder));
    FUZZ_CHECK(readsAs(a.dvdDecrypterPath, b.dvdDecrypterPath));
    FUZZ_CHECK(readsAs(a.cloneDvdPath, b.cloneDvdPath));
    FUZZ_CHECK(readsAs(a.powerDvdPath, b.powerDvdPath));
    FUZZ_CHECK(a.password == b.password); // only read
    FUZZ_CHECK(a.codeKey == b.codeKey);
    FUZZ_CHECK(a.timeout == b.timeout);
    FUZZ_CHECK(readsAs(a.boxKind, b.boxKind));
    FUZZ_CHECK(readsAs(a.boxUser, b.boxUser));
    FUZZ_CHECK(readsAs(a.reconnect, b.reconnect));
    FUZZ_CHECK(readsAs(a.boxMac, b.boxMac));
    FUZZ_CHECK(readsAs(a.player, b.player));
    FUZZ_CHECK(a.knownBoxes.size() == b.knownBoxes.size());
    for (qsizetype i = 0; i < a.knownBoxes.size(); ++i) {
        const KnownBox& was = a.knownBoxes[i];
        const KnownBox& is = b.knownBoxes[i];
        FUZZ_CHECK(readsAs(was.box.address, is.box.address));
        FUZZ_CHECK(readsAs(was.box.kind, is.box.kind));
        FUZZ_CHECK(readsAs(was.box.name, is.box.name));
        FUZZ_CHECK(readsAs(was.box.user, is.box.user));
        FUZZ_CHECK(readsAs(was.box.mac, is.box.mac));
        FUZZ_CHECK(is.box.isAt(b.boxAddress) ? is.password == b.password
                                             : readsAs(was.password, is.password));
    }
}

} // namespace

// One file in a folder of its own for the whole run (a memory file system is faster, where the
// system has one).
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static QTemporaryDir folder(QFile::exists(QStringLiteral("/dev/shm"))
                                    ? QStringLiteral("/dev/shm/kanalino-fuzz-XXXXXX")
                                    : QDir::tempPath() + QStringLiteral("/kanalino-fuzz-XXXXXX"));
    path = folder.filePath(QStringLiteral("Kanalino.ini"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    {
        QFile file(path);
        FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        FUZZ_CHECK(file.write(reinterpret_cast<const char*>(data), qint64(size)) == qint64(size));
    }
    const Settings loaded = loadSettings(path);
    checkLoaded(loaded);

    saveSettings(path, loaded);
    const QByteArray saved = bytesOf(path);
    const Settings again = loadSettings(path);
    checkSame(loaded, again);

    saveSettings(path, again);
    FUZZ_CHECK(bytesOf(path) == saved);
    return 0;
}
