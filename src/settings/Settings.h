#pragma once

#include <QString>
#include <QtGlobal>

namespace kanalino {

// The values of Kanalino.ini, one field per key (the key's name in the file is given beside it).
struct Settings {
    QString boxAddress;         // DBOXip: the box's IPv4 address or host name
    QString programFilesFolder; // ProgramFilesPath: where the DVD tools are installed
    QString dvdDecrypterPath;   // DVDdecrypterPath, below programFilesFolder
    QString cloneDvdPath;       // CloneDVDPath, below programFilesFolder
    QString powerDvdPath;       // PowerDVDPath, below programFilesFolder
    QString telnetPassword;     // DBOXpassword: read only, never written back, shown or logged
    qint32 codeKey = 27;        // CodeKey: the virtual-key code that arms keyboard mode
    qint16 timeout = 300;       // TimeouT: the repeat-guard time in ms, ending every key line
};

} // namespace kanalino
