#pragma once

#include "settings/KnownBoxes.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>

namespace kanalino {

// What a CodeKey and a TimeouT of 0, or one that does not read as a number, stand for.
inline constexpr qint32 kDefaultCodeKey = 27;
inline constexpr qint16 kDefaultTimeout = 300;

// The values of Kanalino.ini, one field per key (the key's name in the file is given beside it;
// SettingsFile.cpp has the keys' table: their types, defaults and when each is written).
struct Settings {
    QString boxAddress;               // DBOXip: the box's IPv4 address or host name
    QString programFilesFolder;       // ProgramFilesPath: where the DVD tools are installed
    QString dvdDecrypterPath;         // DVDdecrypterPath, below programFilesFolder
    QString cloneDvdPath;             // CloneDVDPath, below programFilesFolder
    QString powerDvdPath;             // PowerDVDPath, below programFilesFolder
    QString password;                 // DBOXpassword as read: the telnet login's and HTTP
                                      // Basic authentication's; never shown or logged
    qint32 codeKey = kDefaultCodeKey; // CodeKey: the virtual-key code that arms keyboard mode
    qint16 timeout = kDefaultTimeout; // TimeouT: the repeat-guard time in ms, ending every key
                                      // line

    // Keys of newer boxes, kept as stored: no value when the file lacks the key (or leaves it
    // empty). Only those the file has, or the program learned, are written back, so a file
    // without them is written as it always was.
    std::optional<QString> boxKind;   // BoxKind: the kind's name; absent or unknown: the old box
    std::optional<QString> boxScheme; // BoxScheme: "https" speaks TLS to the box's web server
    // CertSha256: the SHA-256 fingerprint of the box's TLS certificate accepted, in Base64
    std::optional<QString> certSha256;
    std::optional<QString> boxUser;   // BoxUser: the user name of HTTP Basic authentication
    std::optional<QString> reconnect; // Reconnect: "1" tries a lost telnet connection again
    std::optional<QString> boxMac;    // BoxMac: the box's MAC for Wake-on-LAN, learned when empty
    std::optional<QString> player;    // Player: the command that plays a stream; %u its address
    std::optional<QString> mpris;     // Mpris: "0" keeps Kanalino off the desktop's media widget

    // DBOXpassword to write back: the current box's password, set only once another box was
    // made current or the box's login was asked for. The password read is never written.
    std::optional<QString> passwordToWrite;

    // The boxes that have answered, most recently used first: the sections "Box 1", "Box 2"...
    // after [INI], which keeps describing the current box.
    QList<KnownBox> knownBoxes;
};

} // namespace kanalino
