#include "app/Startup.h"

#include "app/AfterFirstFrame.h"
#include "app/MessageBoxReporter.h"
#include "app/QtPlatformChoice.h"
#include "app/Remote.h"
#include "app/RemoteWindow.h"
#include "app/RuntimeFolder.h"
#include "app/SingleInstance.h"
#include "app/StartupErrorText.h"
#include "app/TerminationSignals.h"
#include "platform/Platform.h"
#include "settings/SettingsPlace.h"
#include "text/ApplicationTitle.h"

#include <QApplication>
#include <QSessionManager>

namespace kanalino {

namespace {

// The error box of the start-up procedure. Its caption is the application title of that
// moment, which the second copy has already renamed.
void reportMainFailure(const QString& description, int line) {
    MessageBoxReporter().report(QStringLiteral("%&irgendwas"), startupErrorText(description, line));
}

} // namespace

int main(int argc, char** argv) {
    QtPlatformChoice platform;
    QApplication app(argc, argv);
    platform.forget();
    QApplication::setApplicationName(kApplicationTitle);
    QApplication::setQuitOnLastWindowClosed(false);

    SingleInstance instance;
    // Listening for a later copy waits for the first frame too; that copy asks again meanwhile.
    if (instance.claim(SingleInstance::Listen::Later) == SingleInstance::Role::Secondary) {
        if (!instance.error().isEmpty())
            reportMainFailure(instance.error(), kActivateRunningCopyLine);
        return 0;
    }

    PlatformServices services;
    services.keyState = createKeyState();
    services.windowSystem = createWindowSystem();
    services.programStarter = createProgramStarter();
    services.errorReporter = std::make_unique<MessageBoxReporter>();
    services.serviceBrowser = createServiceBrowser();

    RemoteOptions options;
    const QString programFolder = QCoreApplication::applicationDirPath();
    const SettingsPlace settings = settingsPlaceFor(programFolder);
    options.settingsFile = settings.file;
    // The popup's temporary file goes beside a portable copy's program file; an installed
    // copy cannot write there, and its settings folder appears only at the first close.
    options.temporaryFolder = settings.besideProgram ? programFolder : runtimeFolder();
    RemoteWindow window;
    Remote remote(std::move(options), std::move(services), window);
    window.show();
    // The login, keyboard mode and its key state wait for the first frame.
    const AfterFirstFrame started(window, [&remote, &instance] {
        remote.start();
        instance.listen();
    });

    QObject::connect(&instance, &SingleInstance::activationRequested, &remote,
                     &Remote::bringForward);
    TerminationSignals termination;
    QObject::connect(&termination, &TerminationSignals::terminationRequested, &window,
                     &QWidget::close);
    // The end of the desktop session closes the window like the window manager does.
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &window,
                     [&window](QSessionManager&) { window.close(); });
    return QApplication::exec();
}

} // namespace kanalino
