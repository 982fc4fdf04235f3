#include "app/RemoteWindow.h"

#include "app/Assets.h"
#include "app/ConnectionLog.h"
#include "app/ErrorReport.h"
#include "app/SettingsStore.h"
#include "app/TrayIcon.h"
#include "app/WindowDragger.h"
#include "app/WindowShape.h"
#include "box/KeyMacros.h"
#include "box/KeySender.h"
#include "box/PopupSender.h"
#include "box/TelnetConnection.h"
#include "panel/KeyboardMode.h"
#include "platform/KeyState.h"
#include "platform/ProgramStarter.h"
#include "platform/WindowSystem.h"
#include "tools/ToolLauncher.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTimer>
#include <unistd.h>
#include <utility>

namespace kanalino {

namespace {

constexpr QRgb kKeyColour = qRgb(11, 12, 13);
const QColor kOlive(64, 64, 0);

void Paint(QWidget* box, const QColor& text, double pointSize) {
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, kOlive);
    palette.setColor(QPalette::Text, text);
    box->setPalette(palette);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(pointSize);
    box->setFont(font);
}

} // namespace

RemoteWindow::RemoteWindow(WindowOptions options, PlatformServices services, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), options_(std::move(options)),
      services_(std::move(services)) {
    EndProgramNow = [] { ::_exit(0); };
    InitAssets();
    setWindowTitle(kApplicationTitle);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(kKeyColour));
    setPalette(palette);
    // Design size and position; the load step sizes the window to its picture.
    setGeometry(181, 134, 689, 543);
    picture_ = QImage(QStringLiteral(":/assets/remote.png")).convertToFormat(QImage::Format_RGB32);
    setWindowIcon(QIcon(QStringLiteral(":/assets/icon.png")));

    CreateControls();

    log_ = std::make_unique<ConnectionLog>(text2_);
    telnet_ = std::make_unique<TelnetConnection>(options_.telnetPort);
    auto write = [this](const QByteArray& line) { return telnet_->SendData(line); };
    keySender_ = std::make_unique<KeySender>(write, flags_);
    macros_ = std::make_unique<KeyMacros>(write);
    popup_ = std::make_unique<PopupSender>(options_.programFolder, options_.httpPort);
    tray_ = std::make_unique<TrayIcon>(this, windowIcon());
    dragger_ = std::make_unique<WindowDragger>(this);
    tools_ = std::make_unique<ToolLauncher>(*services_.windowSystem, *services_.programStarter,
                                            *services_.errorReporter, settings_,
                                            [this] { return WindowId(winId()); });
    tools_->setLogWriter([this](const QByteArray& line) { log_->Append(line); });
    buttons_ = std::make_unique<KeyButtons>(MakePanelOperations());

    KeyboardMode::Hooks hooks;
    hooks.RestartConnection = [this] { telnet_->RestartConnection(); };
    hooks.MarkKeyboardMode = [this] { keySender_->MarkKeyboardMode(); };
    hooks.LastKeySent = [this] { return keySender_->LastKeySent(); };
    hooks.Announce = [this](const QString& text) { Announce(text); };
    keyboardMode_ = std::make_unique<KeyboardMode>(services_.keyState.get(), flags_, *buttons_,
                                                   std::move(hooks));

    telnet_->setHostSource([this] { return text3_->text(); });
    telnet_->setAnnounce([this](const QString& text) { Announce(text); });
    connect(telnet_.get(), &TelnetConnection::LogAppend, log_.get(), &ConnectionLog::Append);

    tMinimieren_.setInterval(3000);
    connect(&tMinimieren_, &QTimer::timeout, this, [this] {
        tMinimieren_.stop();
        MinimiseToTray();
    });
}

RemoteWindow::~RemoteWindow() = default;

void RemoteWindow::CreateControls() {
    text3_ = new QLineEdit(QStringLiteral("0.0.0.0"), this);
    text3_->setObjectName(QStringLiteral("Text3"));
    text3_->setGeometry(12, 38, 77, 16);
    text3_->setAlignment(Qt::AlignCenter);
    text3_->setFrame(false);
    Paint(text3_, Qt::white, 6.75);

    text2_ = new QPlainTextEdit(this);
    text2_->setObjectName(QStringLiteral("Text2"));
    text2_->setGeometry(15, 423, 114, 58);
    text2_->setReadOnly(true);
    text2_->setFrameShape(QFrame::NoFrame);
    text2_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    text2_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Paint(text2_, QColor(224, 224, 224), 6);

    txtSendMessage_ = new QLineEdit(QStringLiteral("your Message"), this);
    txtSendMessage_->setObjectName(QStringLiteral("txtSendMessage"));
    txtSendMessage_->setGeometry(15, 483, 114, 16);
    txtSendMessage_->setAlignment(Qt::AlignCenter);
    txtSendMessage_->setFrame(false);
    Paint(txtSendMessage_, Qt::white, 6.75);
    txtSendMessage_->installEventFilter(this);
    // Enter and Shift+Enter both send; there is no repeat guard for popups.
    connect(txtSendMessage_, &QLineEdit::returnPressed, this, &RemoteWindow::PopupSend);
}

PanelOperations RemoteWindow::MakePanelOperations() {
    PanelOperations ops;
    ops.SendKeyCommand = [this](const QString& key) { keySender_->SendKeyCommand(key); };
    ops.StartRecordMacro = [this] { macros_->BUT_RECORD_Click(); };
    ops.StartScartMacro = [this] { macros_->BUT_Scart_Click(); };
    ops.CloneDvd = [this] { tools_->BUT_clonedvd_Click(); };
    ops.DvdDecrypter = [this] { tools_->BUT_DVDdecrypter_Click(); };
    ops.PowerDvd = [this] { tools_->BUT_Powerdvd_Click(); };
    ops.Tmpgenc = [this] { tools_->BUT_tmpgnc_Click(); };
    ops.MpgBrowser = [this] { tools_->BUT_MpgBrowser_Click(); };
    ops.RaiseOtherProgram = [this] { tools_->Command1_Click(); };
    ops.MinimiseToTray = [this] { MinimiseToTray(); };
    ops.PopupSend = [this] { PopupSend(); };
    ops.RestartConnection = [this] { telnet_->RestartConnection(); };
    ops.EndProgram = [this] { EndProgramNow(); };
    return ops;
}

QString RemoteWindow::settingsFile() const {
    return options_.programFolder + QStringLiteral("/Kanalino.ini");
}

void RemoteWindow::FormLoad() {
    setWindowTitle(QStringLiteral("%1. %2.%3 %4")
                       .arg(kApplicationTitle)
                       .arg(KANALINO_VERSION_MAJOR)
                       .arg(KANALINO_VERSION_MINOR)
                       .arg(KANALINO_VERSION_PATCH));
    resize(162, height());

    settings_ = LoadSettings(settingsFile());
    text3_->setText(settings_.DBOXip);
    keySender_->SetTimeouT(settings_.TimeouT);
    macros_->SetTimeouT(settings_.TimeouT);
    keyboardMode_->SetCodeKey(settings_.CodeKey);
    telnet_->setPassword(settings_.DBOXpassword);

    setFixedSize(picture_.isNull() ? QSize(150, 533) : picture_.size());
    if (!picture_.isNull())
        ApplyTransparentColor(this, picture_, 0x000D0C0B);
}

void RemoteWindow::StartTimers() {
    telnet_->Start();
    keyboardMode_->Start();
    tMinimieren_.start();
    log_->Start();
}

void RemoteWindow::BringForward() {
    if (isHidden())
        tray_->RestoreFromTray();
    else
        setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    show();
    raise();
    activateWindow();
    // Window managers may refuse a program's own activation request as focus stealing; ask
    // the way a task bar does, once the map request has reached the server.
    if (services_.windowSystem) {
        QGuiApplication::sync();
        services_.windowSystem->Activate(WindowId(winId()));
    }
}

void RemoteWindow::PopupSend() {
    popup_->Send(text3_->text(), txtSendMessage_->text());
}

void RemoteWindow::Announce(const QString& text) {
    txtSendMessage_->setText(text);
    PopupSend();
    txtSendMessage_->setText(QStringLiteral("enter message here"));
}

void RemoteWindow::MinimiseToTray() {
    tray_->MinimiseToTray();
}

void RemoteWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, picture_);
}

void RemoteWindow::mousePressEvent(QMouseEvent* event) {
    // A press on a hot zone belongs to that zone and never drags the window.
    if (const HotZone* zone = HotZoneAt(event->position().toPoint())) {
        pressedZone_ = event->button() == Qt::LeftButton ? zone : nullptr;
        event->accept();
        return;
    }
    pressedZone_ = nullptr;
    dragger_->Press(event);
}

void RemoteWindow::mouseMoveEvent(QMouseEvent* event) {
    dragger_->Move(event);
}

void RemoteWindow::mouseReleaseEvent(QMouseEvent* event) {
    dragger_->Release(event);
    // A click is a press and a release of the left button on the same zone.
    const HotZone* zone = std::exchange(pressedZone_, nullptr);
    if (zone && event->button() == Qt::LeftButton && HotZoneAt(event->position().toPoint()) == zone)
        buttons_->ClickZone(*zone);
}

void RemoteWindow::changeEvent(QEvent* event) {
    // Form Resize: a minimised window goes to the notification area instead.
    if (event->type() == QEvent::WindowStateChange && (windowState() & Qt::WindowMinimized))
        MinimiseToTray();
    QWidget::changeEvent(event);
}

bool RemoteWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtSendMessage_ && event->type() == QEvent::FocusIn) {
        // After the click that gave the focus has placed the caret.
        QTimer::singleShot(0, txtSendMessage_, [box = QPointer<QLineEdit>(txtSendMessage_)] {
            if (box)
                box->selectAll();
        });
    }
    return QWidget::eventFilter(watched, event);
}

void RemoteWindow::closeEvent(QCloseEvent* event) {
    FormQueryUnload();
    FormUnload();
    event->accept();
}

void RemoteWindow::FormQueryUnload() {
    tray_->SetTrayIcon(false);
}

void RemoteWindow::FormUnload() {
    // An address typed into the address box is what the user wants next time.
    settings_.DBOXip = text3_->text();
    SaveSettings(settingsFile(), settings_);
    tray_->SetTrayIcon(false);
    QCoreApplication::exit(0);
}

} // namespace kanalino
