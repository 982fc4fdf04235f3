#include "app/Startup.h"

#include "app/AfterFirstFrame.h"
#include "app/CommandLine.h"
#include "app/ConsoleOutput.h"
#include "app/MessageBoxReporter.h"
#include "app/QtPlatformChoice.h"
#include "app/Remote.h"
#include "app/RemoteWindow.h"
#include "app/RuntimeFolder.h"
#include "app/SingleInstance.h"
#include "app/StartupErrorText.h"
#include "app/TerminationSignals.h"
#include "app/Translations.h"
#include "platform/Platform.h"
#include "settings/SettingsPlace.h"
#include "text/ApplicationTitle.h"

#include <QApplication>
#include <QCoreApplication>
#include <QSessionManager>

#include <memory>
#include <optional>

namespace kanalino {

namespace {

// The error box of the start-up procedure. Its caption is the application title of that
// moment, which the second copy has already renamed.
void reportMainFailure(const QString& description, int line) {
    MessageBoxReporter().report(QStringLiteral("%&irgendwas"), startupErrorText(description, line));
}

// A command's reply, as its process prints it.
int printed(const CommandReply& reply) {
    for (const CommandReply::Line& line : reply.lines)
        writeToConsole(line.text + u'\n', line.error);
    return reply.exitCode;
}

// What the arguments ask, before any window: a text to print, a usage error, or a command for
// the running copy, which is handed over here (a command's process loads no window system,
// reads no settings and shows nothing). Empty: this process starts the remote, with `pending`
// to carry out once it has started; `instance` then holds the claim.
std::optional<int> handledArguments(int argc, char** argv, std::optional<RemoteCommand>* pending,
                                    std::unique_ptr<SingleInstance>* instance) {
    QCoreApplication core(argc, argv);
    QCoreApplication::setApplicationName(kApplicationTitle);
    const Translations translations;
    const CommandLine line = readCommandLine(QCoreApplication::arguments().mid(1));
    switch (line.kind) {
    case CommandLine::Kind::Start:
        return std::nullopt;
    case CommandLine::Kind::Print:
        writeToConsole(line.text);
        return 0;
    case CommandLine::Kind::UsageError:
        writeToConsole(line.text + u'\n', true);
        return 2;
    case CommandLine::Kind::Command:
        break;
    }
    using Action = RemoteCommand::Action;
    const Action action = line.command.action;
    *instance = std::make_unique<SingleInstance>();
    if ((*instance)->claim(SingleInstance::Listen::Later, line.command) ==
        SingleInstance::Role::Secondary) {
        if (!(*instance)->error().isEmpty()) {
            writeToConsole(QStringLiteral("kanalino: ") + (*instance)->error() + u'\n', true);
            return 1;
        }
        return printed((*instance)->commandReply());
    }
    // No copy runs. A question for one, or its end, needs none started.
    if (action == Action::Status || action == Action::Quit) {
        instance->reset();
        if (action == Action::Quit)
            return 0;
        writeToConsole(
            QCoreApplication::translate("Startup", "kanalino: Kanalino is not running\n"), true);
        return 1;
    }
    *pending = line.command;
    return std::nullopt;
}

} // namespace

int main(int argc, char** argv) {
    std::optional<RemoteCommand> pending;
    std::unique_ptr<SingleInstance> instance;
    if (argc > 1)
        if (const std::optional<int> code = handledArguments(argc, argv, &pending, &instance))
            return *code;

    QtPlatformChoice platform;
    QApplication app(argc, argv);
    platform.forget();
    QApplication::setApplicationName(kApplicationTitle);
    QApplication::setQuitOnLastWindowClosed(false);
    const Translations translations;

    if (!instance) {
        instance = std::make_unique<SingleInstance>();
        // Listening for a later copy waits for the first frame too; that copy asks again
        // meanwhile.
        if (instance->claim(SingleInstance::Listen::Later) == SingleInstance::Role::Secondary) {
            if (!instance->error().isEmpty())
                reportMainFailure(instance->error(), kActivateRunningCopyLine);
            return 0;
        }
    }

    PlatformServices services;
    services.keyState = createKeyState();
    services.windowSystem = createWindowSystem();
    services.programStarter = createProgramStarter();
    services.errorReporter = std::make_unique<MessageBoxReporter>();
    services.serviceBrowser = createServiceBrowser();
    services.keyring = createSystemKeyring();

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
    // The login, keyboard mode and its key state wait for the first frame; so does a command
    // this copy was started with.
    const AfterFirstFrame started(window, [&remote, &instance, &pending] {
        remote.start();
        instance->listen();
        if (pending)
            remote.runCommand(*pending, [](const CommandReply& reply) { printed(reply); });
    });

    QObject::connect(instance.get(), &SingleInstance::activationRequested, &remote,
                     &Remote::bringForward);
    QObject::connect(instance.get(), &SingleInstance::commandReceived, &remote,
                     &Remote::runCommand);
    TerminationSignals termination;
    QObject::connect(&termination, &TerminationSignals::terminationRequested, &window,
                     &QWidget::close);
    // The end of the desktop session closes the window like the window manager does.
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &window,
                     [&window](QSessionManager&) { window.close(); });
    return QApplication::exec();
}

} // namespace kanalino
