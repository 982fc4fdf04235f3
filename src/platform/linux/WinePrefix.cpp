#include "platform/linux/WinePrefix.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace kanalino {

namespace {

bool isSeparator(QChar c) {
    return c == u'\\' || c == u'/';
}

bool isDriveLetter(QChar c) {
    return c.unicode() < 0x80 && c.isLetter();
}

QString driveEntry(QChar letter) {
    return QString(letter.toLower()) + u':';
}

// The entry of `folder` called `name`: exactly that name when there is one, else the first
// whose name differs only in letter case. Empty when there is none (a dangling link counts as
// none).
QString findEntry(const QString& folder, const QString& name) {
    const QString exact = folder + u'/' + name;
    if (QFileInfo::exists(exact)) {
        return exact;
    }
    const QStringList entries = QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0) {
            const QString path = folder + u'/' + entry;
            if (QFileInfo::exists(path)) {
                return path;
            }
        }
    }
    return {};
}

// The drive whose folder holds `folder` most closely (the first letter on a tie, as Wine
// picks it), and the parts of `folder` below that drive's folder. False when no drive holds it.
bool driveOfFolder(const QString& dosdevices, const QString& folder, QChar* letter,
                   QStringList* parts) {
    const QString target = QFileInfo(folder).canonicalFilePath();
    if (target.isEmpty()) {
        return false;
    }
    qsizetype longest = -1;
    const QDir devices(dosdevices);
    const QStringList entries =
        devices.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& entry : entries) {
        if (entry.size() != 2 || entry.at(1) != u':' || !isDriveLetter(entry.at(0))) {
            continue;
        }
        const QFileInfo root(devices.filePath(entry));
        const QString rootPath = root.canonicalFilePath();
        if (rootPath.isEmpty() || !root.isDir() || rootPath.size() <= longest) {
            continue;
        }
        const bool holds = target == rootPath || rootPath == QLatin1String("/") ||
                           target.startsWith(rootPath + u'/');
        if (holds) {
            longest = rootPath.size();
            *letter = entry.at(0).toLower();
            *parts = target.mid(rootPath.size()).split(u'/', Qt::SkipEmptyParts);
        }
    }
    return longest >= 0;
}

// Appends the parts of a Windows path to `parts`, resolving "." and ".." by name as Windows
// does before it looks at any folder.
void appendParts(QStringView path, QStringList* parts) {
    qsizetype start = 0;
    for (qsizetype i = 0; i <= path.size(); ++i) {
        if (i < path.size() && !isSeparator(path.at(i))) {
            continue;
        }
        const QStringView part = path.mid(start, i - start);
        start = i + 1;
        if (part.isEmpty() || part == u".") {
            continue;
        }
        if (part == u"..") {
            if (!parts->isEmpty()) {
                parts->removeLast();
            }
            continue;
        }
        parts->append(part.toString());
    }
}

} // namespace

QString defaultWinePrefix() {
    const QString prefix = qEnvironmentVariable("WINEPREFIX");
    return prefix.isEmpty() ? QDir::homePath() + QStringLiteral("/.wine") : prefix;
}

WinePathTarget locateInWinePrefix(const QString& windowsPath, const QString& prefix,
                                  const QString& currentFolder) {
    using Kind = WinePathTarget::Kind;
    // "\\server\share\..." and the "\\?\" and "\\.\" forms reach beyond the drive mapping.
    if (windowsPath.size() >= 2 && isSeparator(windowsPath.at(0)) &&
        isSeparator(windowsPath.at(1))) {
        return {Kind::LeftToWine, {}};
    }
    const QString dosdevices = prefix + QStringLiteral("/dosdevices");
    const bool hasDrive =
        windowsPath.size() >= 2 && isDriveLetter(windowsPath.at(0)) && windowsPath.at(1) == u':';
    const QStringView rest = QStringView(windowsPath).mid(hasDrive ? 2 : 0);
    const bool rooted = !rest.isEmpty() && isSeparator(rest.at(0));

    QChar drive = hasDrive ? windowsPath.at(0).toLower() : QChar();
    QStringList parts;
    if (!hasDrive || !rooted) {
        QChar currentDrive;
        QStringList currentParts;
        if (driveOfFolder(dosdevices, currentFolder, &currentDrive, &currentParts)) {
            if (!hasDrive) {
                drive = currentDrive;
            }
            // Another drive's current folder is its root in a newly started program.
            if (!rooted && drive == currentDrive) {
                parts = currentParts;
            }
        } else if (!hasDrive) {
            return {Kind::LeftToWine, {}};
        }
    }
    appendParts(rest, &parts);

    QString path = findEntry(dosdevices, driveEntry(drive));
    if (path.isEmpty() || !QFileInfo(path).isDir()) {
        return {Kind::Missing, {}};
    }
    for (const QString& part : parts) {
        path = findEntry(path, part);
        if (path.isEmpty()) {
            return {Kind::Missing, {}};
        }
    }
    return {Kind::Found, path};
}

} // namespace kanalino
