/*
 * Puts a remote and its window together for a test: the three constructors end in build(), which
 * writes the settings file, gathers the platform services and hands them to Remote along with the
 * window. A service passed as null is replaced by a fake or, for the keyring, by one in memory.
 * Ownership moves to Remote; the rig keeps plain pointers for steering and inspecting the
 * services, so they must not be used once remote is gone. connect() is a separate call for tests
 * that need a telnet connection.
 */
#include "WindowRig.h"

#include "box/BoxLink.h"
#include "platform/fake/FakeErrorReporter.h"
#include "platform/fake/FakeKeyState.h"
#include "platform/fake/FakeProgramStarter.h"
#include "platform/fake/FakeServiceBrowser.h"
#include "platform/fake/FakeWindowSystem.h"

#include "LoopbackPeer.h"
#include "MemoryKeyring.h"
#include "TestAccess.h"

#include <QFile>
#include <QLineEdit>

namespace kanalino::test {

WindowRig::WindowRig(quint16 telnetPort, quint16 httpPort, const QByteArray& settings,
                     std::unique_ptr<KeyState> keyState,
                     std::unique_ptr<ServiceBrowser> serviceBrowser,
                     std::unique_ptr<PasswordStore> keyring) {
    build({.telnet = telnetPort, .http = httpPort}, settings, std::move(keyState),
          std::move(serviceBrowser), std::move(keyring));
}

WindowRig::WindowRig(BoxPorts ports, const QByteArray& settings) {
    build(ports, settings, nullptr, nullptr, nullptr);
}

WindowRig::WindowRig(BoxPorts ports, NoAddress) {
    build(ports, {}, nullptr, nullptr, nullptr, false);
}

void WindowRig::build(BoxPorts ports, const QByteArray& settings,
                      std::unique_ptr<KeyState> keyState,
                      std::unique_ptr<ServiceBrowser> serviceBrowser,
                      std::unique_ptr<PasswordStore> keyring, bool loopbackAddress) {
    // The file has to be there before Remote is made with its path; empty settings write no file.
    if (!settings.isEmpty()) {
        QFile ini(folder.filePath(QStringLiteral("Kanalino.ini")));
        if (ini.open(QIODevice::WriteOnly))
            ini.write(settings);
    }
    PlatformServices services;
    if (!keyState) {
        auto fake = std::make_unique<FakeKeyState>();
        // Taken before the move, which leaves `fake` null; with a key state from the caller `keys`
        // stays null.
        keys = fake.get();
        keyState = std::move(fake);
    }
    services.keyState = std::move(keyState);
    auto windowSystem = std::make_unique<FakeWindowSystem>();
    auto starter = std::make_unique<FakeProgramStarter>();
    auto reporter = std::make_unique<FakeErrorReporter>();
    windows = windowSystem.get();
    starts = starter.get();
    reports = reporter.get();
    services.windowSystem = std::move(windowSystem);
    services.programStarter = std::move(starter);
    services.errorReporter = std::move(reporter);
    if (!serviceBrowser) {
        auto fake = std::make_unique<FakeServiceBrowser>();
        browser = fake.get();
        serviceBrowser = std::move(fake);
    }
    services.serviceBrowser = std::move(serviceBrowser);
    if (!keyring)
        keyring = std::make_unique<MemoryKeyring>(false);
    // The parameter hides the member of the same name, hence `this->`; it is read before the move
    // below empties it.
    this->keyring = keyring.get();
    services.keyring = std::move(keyring);
    window = std::make_unique<RemoteWindow>();
    RemoteOptions options{.settingsFile = folder.filePath(QStringLiteral("Kanalino.ini")),
                          .temporaryFolder = folder.path(),
                          .ports = ports,
                          .runtimeFolder = folder.path()};
    // A test's scan asks only what the test says, never the machine's own networks.
    options.scanPlan = [this] { return scanPlan; };
    remote = std::make_unique<Remote>(std::move(options), std::move(services), *window);
    // Counts the call, so that the test process itself goes on.
    remote->endProgramNow = [this] { ++ended; };
    if (settings.isEmpty() && loopbackAddress)
        window->addressBox()->setText(QStringLiteral("127.0.0.1"));
}

// Members go in reverse order: remote before the window it was given by reference, the folder
// after both.
WindowRig::~WindowRig() = default;

// Runs the one login step by hand and returns false when the socket is not connected within 5
// seconds.
bool WindowRig::connect() {
    TelnetConnection& telnet = TestAccess::telnet(TestAccess::boxLink(*remote));
    telnet.performLoginStep(); // step 0: the connection attempt
    return waitUntil([&] { return telnet.socket().state() == QAbstractSocket::ConnectedState; },
                     5000);
}

} // namespace kanalino::test
