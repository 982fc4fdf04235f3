#include "settings/ProfileFile.h"

#include "settings/FileSync.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

namespace kanalino::profile {

namespace {

void complain(const QString& path, const QString& why) {
    std::fprintf(stderr, "Kanalino: settings not saved, %s is left as it was: %s\n",
                 qPrintable(QDir::toNativeSeparators(path)), qPrintable(why));
}

QString systemError() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

// The file's bytes; false when it exists but cannot be read, so that a write never replaces
// content it has not seen.
bool load(const QString& path, QByteArray* raw, QString* why = nullptr) {
    QFile file(path);
    if (!file.exists()) {
        raw->clear();
        return true;
    }
    bool read = file.open(QIODevice::ReadOnly);
    if (read) {
        *raw = file.readAll();
        read = file.error() == QFileDevice::NoError;
    }
    if (!read && why)
        *why = file.errorString();
    return read;
}

// Replaces the file by a complete copy or not at all. The copy is written without Qt's
// buffer, so that a full disk shows at the write itself, then synced and its size checked
// before it is renamed over the original; any failure removes the copy.
void save(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        complain(path, file.errorString());
        return;
    }
    const auto fail = [&](const QString& why) {
        file.cancelWriting();
        complain(path, why);
    };
    if (file.write(bytes) != bytes.size()) {
        fail(file.errorString());
        return;
    }
    if (!syncToDisk(file.handle())) {
        fail(systemError());
        return;
    }
    struct stat written {};
    if (::fstat(file.handle(), &written) != 0) {
        fail(systemError());
        return;
    }
    if (written.st_size != bytes.size()) {
        fail(QStringLiteral("the new copy holds %1 of %2 bytes")
                 .arg(qint64(written.st_size))
                 .arg(bytes.size()));
        return;
    }
    if (!file.commit())
        complain(path, file.errorString());
}

} // namespace

QList<QList<std::optional<QString>>> readFile(const QString& path,
                                              const QList<SectionKeys>& sections) {
    QByteArray raw;
    if (load(path, &raw))
        return readSections(raw, sections);
    QList<QList<std::optional<QString>>> none;
    for (const SectionKeys& section : sections)
        none.append(QList<std::optional<QString>>(section.keys.size()));
    return none;
}

void writeFile(const QString& path, const QList<SectionWrites>& values) {
    // Nothing to write: the file is not even read.
    if (usableWrites(values).isEmpty())
        return;
    QByteArray raw;
    QString why;
    if (!load(path, &raw, &why)) {
        complain(path, QStringLiteral("it cannot be read (%1)").arg(why));
        return;
    }
    const QByteArray out = applyWrites(raw, values);
    if (out != raw)
        save(path, out);
}

} // namespace kanalino::profile
