#pragma once

#include <QString>
#include <QTemporaryDir>

namespace kanalino::test {

// A Wine prefix made of plain folders, files and links, as Wine lays it out, without Wine:
// `prefix()/dosdevices/c:` links to `prefix()/drive_c`. Nothing in it is ever run.
class FakeWinePrefix {
public:
    FakeWinePrefix();

    bool isValid() const { return valid_; }
    // The temporary folder that holds the prefix and anything else a test puts beside it.
    QString root() const { return dir_.path(); }
    QString prefix() const { return dir_.filePath(QStringLiteral("prefix")); }
    QString driveC() const { return dir_.filePath(QStringLiteral("prefix/drive_c")); }

    // Links `dosdevices/<letter>:` to `target` (which need not exist); false on failure.
    bool mapDrive(char letter, const QString& target) const;
    // Makes an empty file, and the folders above it, at a Linux path; false on failure.
    static bool makeFile(const QString& path);

private:
    QTemporaryDir dir_;
    bool valid_ = false;
};

} // namespace kanalino::test
