#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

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

    // Keys of newer boxes, kept as stored: no value when the file lacks the key (or leaves it
    // empty). Only those the file has, or the program learned, are written back, so a file
    // without them is written as it always was.
    std::optional<QString>
        boxKind; // BoxKind: "telnet" (also absent or unknown), "neutrino", "enigma2"
    std::optional<QString> boxUser;   // BoxUser: the user name of HTTP Basic authentication
    std::optional<QString> reconnect; // Reconnect: "1" tries a lost telnet connection again
    std::optional<QString> boxMac;    // BoxMac: the box's MAC for Wake-on-LAN, learned when empty
};

} // namespace kanalino
