#pragma once

#include <QString>
#include <QtGlobal>

namespace kanalino {

// The values of Kanalino.ini, one field per key, named as the keys are spelt in the file.
struct Settings {
    QString DBOXip;
    QString ProgramFilesPath;
    QString DVDdecrypterPath;
    QString CloneDVDPath;
    QString PowerDVDPath;
    QString DBOXpassword; // read only: never written back, shown or logged
    qint32 CodeKey = 27;
    qint16 TimeouT = 300;
};

} // namespace kanalino
