#pragma once

#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

namespace kanalino::test {

// Settings files in a temporary folder of their own, written and read as bytes.
class IniFileFolder {
public:
    QString path(const char* name = "Kanalino.ini") const {
        return dir_.filePath(QString::fromLatin1(name));
    }

    void put(const std::string& bytes, const char* name = "Kanalino.ini") const {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    }

    QString folder() const { return dir_.path(); }

    // Empty when the file is missing.
    std::string bytes(const char* name = "Kanalino.ini") const {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
    }

private:
    QTemporaryDir dir_;
};

} // namespace kanalino::test
