#include "FakeWinePrefix.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace kanalino::test {

FakeWinePrefix::FakeWinePrefix() {
    // Wine's own link to drive C is relative, so that the prefix can be moved.
    valid_ = dir_.isValid() && QDir().mkpath(prefix() + QStringLiteral("/dosdevices")) &&
             QDir().mkpath(driveC()) &&
             QFile::link(QStringLiteral("../drive_c"), prefix() + QStringLiteral("/dosdevices/c:"));
}

bool FakeWinePrefix::mapDrive(char letter, const QString& target) const {
    return QFile::link(target, prefix() + QStringLiteral("/dosdevices/") +
                                   QChar::fromLatin1(letter) + u':');
}

bool FakeWinePrefix::makeFile(const QString& path) {
    if (!QDir().mkpath(QFileInfo(path).path())) {
        return false;
    }
    QFile file(path);
    return file.open(QIODevice::WriteOnly);
}

} // namespace kanalino::test
