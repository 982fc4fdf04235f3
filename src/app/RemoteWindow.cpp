#include "app/RemoteWindow.h"

#include "app/Assets.h"
#include "app/ConnectionLog.h"
#include "app/PaintedKeyToolTips.h"
#include "app/PaintedKeysAccessible.h"
#include "app/TrayIcon.h"
#include "app/WindowDragger.h"
#include "box/BoxLink.h"
#include "panel/HotZones.h"
#include "panel/KeyboardMode.h"
#include "panel/Layout.h"
#include "panel/PanelActions.h"
#include "platform/ErrorReporter.h"
#include "platform/KeyState.h"
#include "platform/ProgramStarter.h"
#include "platform/WindowSystem.h"
#include "settings/SettingsFile.h"
#include "text/ApplicationTitle.h"
#include "tools/ToolLauncher.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTimer>
#include <cstdlib>
#include <utility>

namespace kanalino {

namespace {

const QColor kOlive(64, 64, 0);
constexpr int kMinimiseAfterMs = 3000;

// Dresses a text box as part of the remote's olive display.
void styleAsDisplay(QWidget* box, const QColor& text, double pointSize) {
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, kOlive);
    palette.setColor(QPalette::Text, text);
    box->setPalette(palette);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(pointSize);
    box->setFont(font);
}

// A one-line box painted into the remote's display: centred white text, no frame.
QLineEdit* makeLineBox(QWidget* parent, const QString& name, const QString& text,
                       const QRect& rect) {
    auto* box = new QLineEdit(text, parent);
    box->setObjectName(name);
    box->setGeometry(rect);
    box->setAlignment(Qt::AlignCenter);
    box->setFrame(false);
    styleAsDisplay(box, Qt::white, 6.75);
    return box;
}

} // namespace

RemoteWindow::RemoteWindow(WindowOptions options, PlatformServices services, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), options_(std::move(options)),
      services_(std::move(services)) {
    endProgramNow = [] { std::_Exit(0); };
    initAssets();
    setWindowTitle(kApplicationTitle);
    setAutoFillBackground(true);
    // On Wayland the window's mask only decides where clicks go; what it leaves out must be
    // transparent pixels, so the window is translucent and paints only inside its mask.
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
        setAttribute(Qt::WA_TranslucentBackground);
        setAutoFillBackground(false);
    }
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(layout::kKeyColour));
    setPalette(palette);
    move(layout::kStartPosition);
    setWindowIcon(QIcon(QStringLiteral(":/assets/icon.png")));
    createTextBoxes();
    new PaintedKeyToolTips(this);
    installPaintedKeysAccessibility();

    log_ = std::make_unique<ConnectionLog>(logView_);
    boxLink_ = std::make_unique<BoxLink>(options_.programFolder,
                                         BoxLink::Ports{options_.telnetPort, options_.httpPort});
    // The address lives in the box link; the address box shows it and hands edits back.
    connect(boxLink_.get(), &BoxLink::addressChanged, this, [this](const QString& address) {
        if (addressBox_->text() != address)
            addressBox_->setText(address);
    });
    connect(addressBox_, &QLineEdit::textChanged, boxLink_.get(), &BoxLink::setAddress);
    connect(boxLink_.get(), &BoxLink::logged, log_.get(), &ConnectionLog::append);
    // After an announcement the message box asks for the user's own message.
    connect(boxLink_.get(), &BoxLink::announced, this,
            [this] { messageBox_->setText(QStringLiteral("enter message here")); });

    tray_ = std::make_unique<TrayIcon>(this, windowIcon());
    dragger_ = std::make_unique<WindowDragger>(this);
    tools_ = std::make_unique<ToolLauncher>(*services_.windowSystem, *services_.programStarter,
                                            *services_.errorReporter, settings_,
                                            [this] { return WindowId(winId()); });
    tools_->setLogWriter([this](const QByteArray& line) { log_->append(line); });

    BoxLink& box = *boxLink_;
    actions_ = std::make_unique<PanelActions>(PanelTargets{
        .sendKey = [&box](const QString& keyName) { box.sendKey(keyName); },
        .startRecordMacro = [&box] { box.startRecordMacro(); },
        .startScartMacro = [&box] { box.startScartMacro(); },
        .launchTool = [this](ToolId tool) { tools_->launch(tool); },
        .minimiseToTray = [this] { minimiseToTray(); },
        .sendMessage = [this] { sendMessage(); },
        .restartLogin = [&box] { box.restartLogin(); },
        .endProgram = [this] { endProgramNow(); },
    });
    // Keys that cannot be read are not polled at all; startTimers says why.
    KeyState* keyState = services_.keyState.get();
    if (keyState && !keyState->unavailableReason().isEmpty())
        keyState = nullptr;
    keyboardMode_ = std::make_unique<KeyboardMode>(keyState, *actions_);
    connect(boxLink_.get(), &BoxLink::keySent, keyboardMode_.get(), &KeyboardMode::keyCommandSent);
    connect(keyboardMode_.get(), &KeyboardMode::announcementDue, boxLink_.get(),
            &BoxLink::announce);
    // A keyboard-mode switch is no key command: the same key may go again at once.
    connect(keyboardMode_.get(), &KeyboardMode::scrollLockSeen, &box.keySender(),
            &KeySender::endGuardTime);

    minimiseTimer_.setInterval(kMinimiseAfterMs);
    connect(&minimiseTimer_, &QTimer::timeout, this, [this] {
        minimiseTimer_.stop();
        minimiseToTray();
    });
}

RemoteWindow::~RemoteWindow() = default;

void RemoteWindow::createTextBoxes() {
    addressBox_ = makeLineBox(this, QStringLiteral("addressBox"), QString(), layout::kAddressBox);

    logView_ = new QPlainTextEdit(this);
    logView_->setObjectName(QStringLiteral("logView"));
    logView_->setGeometry(layout::kConnectionLog);
    logView_->setReadOnly(true);
    logView_->setFrameShape(QFrame::NoFrame);
    logView_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    logView_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    styleAsDisplay(logView_, QColor(224, 224, 224), 6);

    messageBox_ = makeLineBox(this, QStringLiteral("messageBox"), QStringLiteral("your Message"),
                              layout::kMessageBox);
    messageBox_->installEventFilter(this);
    // Enter and Shift+Enter both send; there is no repeat guard for popups.
    connect(messageBox_, &QLineEdit::returnPressed, this, &RemoteWindow::sendMessage);
}

QString RemoteWindow::settingsFile() const {
    if (!options_.settingsFile.isEmpty())
        return options_.settingsFile;
    return options_.programFolder + QStringLiteral("/Kanalino.ini");
}

void RemoteWindow::load() {
    setWindowTitle(QStringLiteral("%1. %2.%3 %4")
                       .arg(kApplicationTitle)
                       .arg(KANALINO_VERSION_MAJOR)
                       .arg(KANALINO_VERSION_MINOR)
                       .arg(KANALINO_VERSION_PATCH));
    settings_ = loadSettings(settingsFile());
    boxLink_->setAddress(settings_.boxAddress);
    boxLink_->setTimeout(settings_.timeout);
    boxLink_->setPassword(settings_.telnetPassword);
    keyboardMode_->setCodeKey(settings_.codeKey);
    keyboardMode_->setSwitchGuardMs(boxLink_->keySender().guardTimeMs());

    setFixedSize(layout::kPictureSize);
    picture_.fitToScreen();
}

void RemoteWindow::startTimers() {
    boxLink_->startLogin();
    keyboardMode_->start();
    if (services_.keyState && !services_.keyState->unavailableReason().isEmpty())
        log_->note(QStringLiteral("Keyboard mode: off, ") +
                   services_.keyState->unavailableReason());
    minimiseTimer_.start();
    log_->start();
}

void RemoteWindow::bringForward() {
    if (isHidden())
        tray_->restoreFromTray();
    else
        setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    show();
    raise();
    activateWindow();
    // Window managers may refuse a program's own activation request as focus stealing; ask
    // the way a task bar does, once the map request has reached the server.
    if (services_.windowSystem) {
        QGuiApplication::sync();
        services_.windowSystem->activate(WindowId(winId()));
    }
}

void RemoteWindow::sendMessage() {
    boxLink_->sendPopup(messageBox_->text());
}

void RemoteWindow::minimiseToTray() {
    tray_->minimiseToTray();
}

void RemoteWindow::paintEvent(QPaintEvent*) {
    // The window may have moved to a screen of another density since the last paint.
    picture_.fitToScreen();
    QPainter painter(this);
    if (testAttribute(Qt::WA_TranslucentBackground) && !mask().isEmpty())
        painter.setClipRegion(mask());
    painter.drawImage(0, 0, picture_.image());
}

void RemoteWindow::mousePressEvent(QMouseEvent* event) {
    // A press on a hot zone belongs to that zone and never drags the window.
    if (const HotZone* zone = hotZoneAt(event->position().toPoint())) {
        pressedZone_ = event->button() == Qt::LeftButton ? zone : nullptr;
        event->accept();
        return;
    }
    pressedZone_ = nullptr;
    dragger_->press(event);
}

void RemoteWindow::mouseMoveEvent(QMouseEvent* event) {
    dragger_->move(event);
}

void RemoteWindow::mouseReleaseEvent(QMouseEvent* event) {
    dragger_->release(event);
    // A click is a press and a release of the left button on the same zone.
    const HotZone* zone = std::exchange(pressedZone_, nullptr);
    if (zone && event->button() == Qt::LeftButton && hotZoneAt(event->position().toPoint()) == zone)
        actions_->click(*zone);
}

void RemoteWindow::changeEvent(QEvent* event) {
    // A minimised window goes to the notification area instead.
    if (event->type() == QEvent::WindowStateChange && (windowState() & Qt::WindowMinimized))
        minimiseToTray();
    QWidget::changeEvent(event);
}

bool RemoteWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == messageBox_ && event->type() == QEvent::FocusIn) {
        // After the click that gave the focus has placed the caret.
        QTimer::singleShot(0, messageBox_, [box = QPointer<QLineEdit>(messageBox_)] {
            if (box)
                box->selectAll();
        });
    }
    return QWidget::eventFilter(watched, event);
}

void RemoteWindow::closeEvent(QCloseEvent* event) {
    // Closed by the system: the icon goes, the settings are written, the program ends.
    tray_->setIconShown(false);
    // An address typed into the address box is what the user wants next time.
    settings_.boxAddress = boxLink_->address();
    saveSettings(settingsFile(), settings_);
    event->accept();
    QCoreApplication::exit(0);
}

} // namespace kanalino
