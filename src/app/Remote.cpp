#include "app/Remote.h"

#include "app/CertificateDialog.h"
#include "app/ConnectionLog.h"
#include "app/FinderDialog.h"
#include "app/LoginDialog.h"
#include "app/PictureWindow.h"
#include "app/RemoteMenu.h"
#include "app/RemoteWindow.h"
#include "app/RuntimeFolder.h"
#include "app/SetupDialog.h"
#include "panel/HotZones.h"
#include "settings/SettingsFile.h"

#include <QEvent>
#include <QGuiApplication>
#include <cstdlib>
#include <utility>

namespace kanalino {

Remote::Remote(RemoteOptions options, PlatformServices services, RemoteWindow& window,
               QObject* parent)
    : QObject(parent), options_(std::move(options)), services_(std::move(services)),
      window_(window), settings_(loadSettings(options_.settingsFile)),
      boxLink_(options_.temporaryFolder, options_.ports),
      switcher_(boxLink_, settings_, *services_.keyring), firstStart_(boxLink_),
      tools_(*services_.windowSystem, *services_.programStarter, *services_.errorReporter,
             settings_, [this] { return WindowId(window_.winId()); }),
      actions_(panelTargets()), keyboardMode_(services_.keyState.get(), actions_),
      scan_(
          *services_.serviceBrowser,
          options_.scanPlan ? options_.scanPlan
                            : [] { return planScan(localInterfaceAddresses()); },
          options_.ports),
      channels_(boxLink_, &window_),
      stream_(boxLink_,
              options_.runtimeFolder.isEmpty() ? runtimeFolder() : options_.runtimeFolder),
      commands_({.link = boxLink_,
                 .switcher = switcher_,
                 .show = [this] { bringForward(); },
                 .quit = [this] { window_.close(); }}),
      mediaPlayer_(boxLink_,
                   options_.runtimeFolder.isEmpty() ? runtimeFolder() : options_.runtimeFolder) {
    endProgramNow = [] { std::_Exit(0); };

    // The box's address lives in the box link; the address box shows it and hands edits back.
    connect(&boxLink_, &BoxLink::addressChanged, &window_, &RemoteWindow::showAddress);
    connect(&window_, &RemoteWindow::addressBoxChanged, &boxLink_, &BoxLink::setAddress);

    // What the box sends, failed connections and popups, and tool starts go to the log view.
    connect(&boxLink_, &BoxLink::logged, &window_.log(), &ConnectionLog::append);
    tools_.setLogWriter([&log = window_.log()](const QByteArray& line) { log.append(line); });

    // The painted keys, clicked or pressed through assistive technology.
    connect(&window_, &RemoteWindow::zoneClicked, this,
            [this](const HotZone& zone) { actions_.click(zone); });
    // The user's message on the television; after one of the program's own the message box
    // asks for the user's again.
    connect(&window_, &RemoteWindow::messageSubmitted, &boxLink_,
            [this](const QString& message) { boxLink_.sendPopup(message); });
    connect(&boxLink_, &BoxLink::announced, &window_, &RemoteWindow::promptForMessage);

    // Keyboard mode: a key command ends one armed for one key; a switch is announced, and
    // since it is no key command, the same key may go again at once.
    connect(&boxLink_, &BoxLink::keySent, &keyboardMode_, &KeyboardMode::keyCommandSent);
    connect(&keyboardMode_, &KeyboardMode::announcementDue, &boxLink_, &BoxLink::announce);
    connect(&keyboardMode_, &KeyboardMode::scrollLockSeen, &boxLink_, &BoxLink::endGuardTime);

    connect(&window_, &RemoteWindow::closedBySystem, this, &Remote::writeSettingsBack);

    // The status light, its words and the tray icon's tooltip follow the box.
    connect(&boxLink_, &BoxLink::statusChanged, this, [this](const BoxStatus& status) {
        window_.showStatus(status.rgb(), status.describe(boxLink_.address()));
    });
    // "Wake the box" from the tray icon's menu: the magic packet, whatever the light says.
    connect(&window_, &RemoteWindow::wakeRequested, &boxLink_, [this] { boxLink_.wake(); });
    // A learned MAC is written at the close, like the other keys.
    connect(&boxLink_, &BoxLink::macLearned, this,
            [this](const QString& mac) { settings_.boxMac = mac; });
    // The status is asked more often while someone looks: the window shown, or keyboard mode
    // on for good.
    window_.installEventFilter(this);
    connect(&keyboardMode_, &KeyboardMode::latchedChanged, this, &Remote::updateWatched);

    // The known boxes in the menu, and switching between them; a chosen box that asks for a
    // login gets the dialog.
    RemoteMenu& menu = window_.menu();
    connect(&switcher_, &BoxSwitcher::boxesChanged, this,
            [this, &menu] { menu.showBoxes(switcher_.menuBoxes()); });
    menu.showBoxes(switcher_.menuBoxes());
    connect(&menu, &RemoteMenu::boxChosen, &switcher_, &BoxSwitcher::choose);
    connect(&window_, &RemoteWindow::addressEntered, &switcher_, &BoxSwitcher::enterAddress);
    connect(
        &switcher_, &BoxSwitcher::credentialsWanted, this,
        [this](const QString& address, const QString& user) { loginDialog().ask(address, user); });
    connect(&switcher_, &BoxSwitcher::noted, &window_.log(), &ConnectionLog::note);
    // A box's certificate that is not the pinned one: the person decides, nothing goes to the
    // box meanwhile.
    connect(&boxLink_, &BoxLink::certificateToDecide, this,
            [this](const QString& address, const QString& sha256, const QString& pinned) {
                certificateDialog().ask(address, sha256, pinned);
            });
    // Finding boxes runs only when asked for; the box chosen becomes current and known.
    connect(&menu, &RemoteMenu::findRequested, this, [this] { finderDialog().findBoxes(); });
    // The box's channels, its stream in the person's player, the television's picture; the
    // menu greys the stream where the box has none for the channel shown.
    connect(&menu, &RemoteMenu::channelsRequested, &channels_, &ChannelChooser::open);
    connect(&menu, &RemoteMenu::watchRequested, &stream_, &StreamOpener::watch);
    connect(&stream_, &StreamOpener::failed, &window_.log(), &ConnectionLog::note);
    connect(&menu, &RemoteMenu::pictureRequested, this, [this] { pictureWindow().present(); });
    connect(&boxLink_, &BoxLink::statusChanged, this, &Remote::showStreamOffer);
    showStreamOffer();
    // Keyboard mode from the menu, switched as Scroll Lock does; the menu shows either's.
    connect(&menu, &RemoteMenu::keyboardModeChosen, &keyboardMode_, &KeyboardMode::setLatched);
    connect(&keyboardMode_, &KeyboardMode::latchedChanged, &menu, &RemoteMenu::showKeyboardMode);

    // The desktop's media keys and media widget: Raise brings the remote forward, Quit ends
    // the program as the menu's Quit does.
    connect(&mediaPlayer_, &MediaPlayerService::raiseRequested, this, &Remote::bringForward);
    connect(&mediaPlayer_, &MediaPlayerService::quitRequested, &window_, &QWidget::close,
            Qt::QueuedConnection);
    connect(&mediaPlayer_, &MediaPlayerService::noted, &window_.log(), &ConnectionLog::note);

    // A start without a box address asks where the box is; the contact waits for the answer,
    // which any way of making a box current gives (the menu's finder and boxes, the address box).
    connect(&firstStart_, &FirstStart::addressWanted, this,
            [this] { setupDialog().present(boxLink_.box().kind); });
    connect(&firstStart_, &FirstStart::addressCame, this, [this] {
        if (setup_)
            setup_->settle();
    });

    switcher_.useSettingsBox();
    boxLink_.setReconnect(settings_.reconnect.value_or(QString()).trimmed() == QLatin1String("1"));
    boxLink_.setTimeout(settings_.timeout);
    stream_.setPlayer(settings_.player.value_or(QString()));
    keyboardMode_.setCodeKey(settings_.codeKey);
    keyboardMode_.setSwitchGuardMs(boxLink_.guardTimeMs());
}

Remote::~Remote() = default;

ActionTargets Remote::panelTargets() {
    return {
        .sendKey = [this](const QString& keyName) { boxLink_.sendKey(keyName); },
        .startRecordMacro = [this] { boxLink_.startRecordMacro(); },
        .startScartMacro = [this] { boxLink_.startScartMacro(); },
        .launchTool = [this](ToolId tool) { tools_.launch(tool); },
        .minimiseToTray = [this] { window_.minimiseToTray(); },
        .sendMessage = [this] { window_.submitMessage(); },
        .contactAgain = [this] { boxLink_.contactAgain(); },
        .endProgram = [this] { endProgramNow(); },
        .showChannels = [this] { channels_.open(); },
    };
}

bool Remote::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &window_ && (event->type() == QEvent::Show || event->type() == QEvent::Hide))
        updateWatched();
    return QObject::eventFilter(watched, event);
}

void Remote::updateWatched() {
    boxLink_.setWatched(window_.isVisible() || keyboardMode_.state().latched);
}

void Remote::start() {
    // The login waits only for a password the file lacks and the keyring may have.
    switcher_.start([this] { firstStart_.start(); });
    keyboardMode_.start();
    const QString noKeys = services_.keyState->unavailableReason();
    const KeyState& keys = *services_.keyState;
    if (!noKeys.isEmpty())
        window_.log().note(tr("Keyboard mode: off, ") + noKeys);
    else if (!keys.reportsPresses() && !keys.pollingReason().isEmpty())
        window_.log().note(tr("Keyboard mode: polling, ") + keys.pollingReason());
    window_.hideAfterStart();
    window_.log().start();
    if (settings_.mpris.value_or(QString()).trimmed() != QLatin1String("0"))
        mediaPlayer_.start();
}

void Remote::bringForward() {
    window_.bringForward();
    // Window managers may refuse a program's own activation request as focus stealing; ask
    // the way a task bar does, once the map request has reached the server.
    QGuiApplication::sync();
    services_.windowSystem->activate(WindowId(window_.winId()));
}

LoginDialog& Remote::loginDialog() {
    if (!login_) {
        login_ = new LoginDialog(&window_);
        connect(login_, &LoginDialog::credentialsGiven, &switcher_, &BoxSwitcher::giveCredentials);
    }
    return *login_;
}

CertificateDialog& Remote::certificateDialog() {
    if (!certificate_) {
        certificate_ = new CertificateDialog(&window_);
        connect(certificate_, &CertificateDialog::certificateAccepted, &boxLink_,
                &BoxLink::acceptCertificate);
        connect(certificate_, &CertificateDialog::certificateRefused, this,
                [this](const QString& address) {
                    window_.log().note(tr("Box: the certificate of %1 is refused; nothing goes "
                                          "to it, the reset key asks again")
                                           .arg(address));
                });
    }
    return *certificate_;
}

FinderDialog& Remote::finderDialog() {
    if (!finder_) {
        finder_ = new FinderDialog(scan_, &window_);
        connect(finder_, &FinderDialog::boxChosen, this,
                [this](const FoundBox& found) { switcher_.useFound(found.box); });
    }
    return *finder_;
}

SetupDialog& Remote::setupDialog() {
    if (!setup_) {
        setup_ = new SetupDialog(&window_);
        connect(setup_, &SetupDialog::findRequested, this, [this] { finderDialog().findBoxes(); });
        connect(setup_, &SetupDialog::addressGiven, &switcher_, &BoxSwitcher::enterBox);
        connect(setup_, &SetupDialog::laterChosen, &firstStart_, &FirstStart::later);
    }
    return *setup_;
}

PictureWindow& Remote::pictureWindow() {
    if (!picture_) {
        picture_ = new PictureWindow(&window_);
        connect(picture_, &PictureWindow::pictureShown, &mediaPlayer_,
                &MediaPlayerService::showPicture);
        connect(picture_, &PictureWindow::pictureWanted, this, [this] {
            boxLink_.askPicture([window = picture_](const Outcome<QByteArray>& image) {
                if (!window)
                    return;
                if (image.value)
                    window->showPicture(*image.value);
                else
                    window->showFailure(image.failure);
            });
        });
    }
    return *picture_;
}

void Remote::showStreamOffer() {
    QString why;
    const bool streams = !boxLink_.streamAddress(&why).isEmpty();
    window_.menu().showStreamOffer(streams ? QString() : why);
}

void Remote::writeSettingsBack() {
    // An address typed into the address box, or a box chosen, is what the user wants next time.
    settings_.boxAddress = boxLink_.address();
    switcher_.writeBack(settings_);
    saveSettings(options_.settingsFile, settings_);
}

} // namespace kanalino
