#pragma once

#include "LoopbackPeer.h"

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <chrono>
#include <functional>
#include <memory>

namespace kanalino::test {

// A copy of the program in a folder of its own, with its own settings file and its own
// runtime folder, so that tests running side by side never see each other's copy.
class AppUnderTest {
public:
    AppUnderTest();
    ~AppUnderTest();

    QString folder() const { return dir_.path(); }
    QString iniPath() const { return dir_.filePath(QStringLiteral("Kanalino.ini")); }
    void writeIni(const QByteArray& bytes) const;
    QByteArray readIni() const; // empty when there is no file
    bool iniExists() const;

    // Starts one more copy of the program; returns its index.
    int start();
    QProcess& process(int index = 0) { return *processes_.at(index); }
    // Waits for the copy to end; false on timeout.
    bool waitForExit(int index = 0, int timeoutMs = 10000);
    void terminate(int index = 0);

    QProcessEnvironment environment() const { return env_; }

private:
    QTemporaryDir dir_;
    QTemporaryDir runtime_;
    QProcessEnvironment env_;
    std::vector<std::unique_ptr<QProcess>> processes_;
};

// Runs a command line tool (xdotool, wmctrl, ...) and returns its standard output, trimmed.
QString runTool(const QString& program, const QStringList& arguments, int* exitCode = nullptr,
                int timeoutMs = 10000);

// Runs this test program once more on a fresh private X display of its own, with the given
// environment variables set (a name alone is set to 1, e.g. KANALINO_NO_WM; or NAME=VALUE),
// limited to the tests matching `filter`.
// Returns the child's exit code, or -1 when it crashed or did not end within two minutes.
int runInOwnSession(const QStringList& variables, const QString& filter);

// Lets the X server and the window manager deliver whatever an action set off.
void settle();

// Where tests save the pictures they take: <build>/screenshots, made when missing.
QString screenshotDir();

// The X window ids of visible windows whose title matches the pattern exactly.
QStringList visibleWindows(const QString& title);

} // namespace kanalino::test
