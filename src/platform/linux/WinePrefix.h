#pragma once

#include <QString>

namespace kanalino {

// What a Windows path names in a Wine prefix.
struct WinePathTarget {
    enum class Kind {
        Found,      // linuxPath is the file or folder
        Missing,    // nothing there, or the drive is not mapped
        LeftToWine, // not decidable without Wine (a UNC path, a current folder on no drive)
    };
    Kind kind = Kind::Missing;
    QString linuxPath;
};

// The prefix Wine itself would use: $WINEPREFIX, else ~/.wine.
QString defaultWinePrefix();

// Finds what a Windows path names in the Wine prefix `prefix` without starting Wine, so that a
// missing tool can be reported at once instead of failing inside `wine start`. The drive
// letter goes through the prefix's `dosdevices/<letter>:` links and each path part is matched
// without regard to letter case, as on Windows; "\" and "/" both separate parts, empty parts
// and "." are dropped and ".." goes up one part. A path without a drive letter, or with a
// drive letter but no root ("C:x.exe"), starts from `currentFolder` (a Linux folder) as Wine
// sees it: the drive holding that folder most closely, and that folder on it.
WinePathTarget locateInWinePrefix(const QString& windowsPath, const QString& prefix,
                                  const QString& currentFolder);

} // namespace kanalino
