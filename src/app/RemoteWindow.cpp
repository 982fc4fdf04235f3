#include "app/RemoteWindow.h"

#include "app/StatusLight.h"

#include "app/Assets.h"
#include "app/ConnectionLog.h"
#include "app/PaintedKeyToolTips.h"
#include "app/PaintedKeysAccessible.h"
#include "app/RemoteMenu.h"
#include "app/TrayIcon.h"
#include "app/WindowDragger.h"
#include "panel/HotZones.h"
#include "panel/Layout.h"
#include "text/ApplicationTitle.h"

#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTimer>
#include <utility>

namespace kanalino {

namespace {

const QColor kOlive(64, 64, 0);
constexpr int kHideAfterStartMs = 3000;

QImage programIcon() {
    const QImage stored = embeddedPixels(QStringLiteral(":/assets/icon.argb32"), QSize(32, 32),
                                         QImage::Format_ARGB32);
    return stored.isNull() ? embeddedPng(QStringLiteral(":/assets/icon.png")) : stored;
}

// Dresses a text box as part of the remote's olive display.
void styleAsDisplay(QWidget* box, const QColor& text, double pointSize) {
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, kOlive);
    palette.setColor(QPalette::Text, text);
    box->setPalette(palette);
    QFont font(QStringLiteral("DejaVu Sans")); // untranslated: a font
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

RemoteWindow::RemoteWindow(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint) {
    initAssets();
    setWindowTitle(QStringLiteral("%1. %2.%3 %4")
                       .arg(kApplicationTitle)
                       .arg(KANALINO_VERSION_MAJOR)
                       .arg(KANALINO_VERSION_MINOR)
                       .arg(KANALINO_VERSION_PATCH));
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
    setWindowIcon(QIcon(QPixmap::fromImage(programIcon())));
    createTextBoxes();
    new PaintedKeyToolTips(this);
    installPaintedKeysAccessibility();

    log_ = std::make_unique<ConnectionLog>(logView_);
    menu_ = std::make_unique<RemoteMenu>();
    connect(menu_.get(), &RemoteMenu::wakeRequested, this, &RemoteWindow::wakeRequested);
    // "Quit" is the user's own close: the settings are written, as at the system's.
    connect(menu_.get(), &RemoteMenu::quitRequested, this, &QWidget::close, Qt::QueuedConnection);
    tray_ = std::make_unique<TrayIcon>(this, windowIcon(), menu_->menu());
    dragger_ = std::make_unique<WindowDragger>(this);
    hideTimer_.setSingleShot(true);
    hideTimer_.setInterval(kHideAfterStartMs);
    connect(&hideTimer_, &QTimer::timeout, this, &RemoteWindow::minimiseToTray);

    setFixedSize(layout::kPictureSize);
    picture_.fitToScreen();
}

RemoteWindow::~RemoteWindow() = default;

void RemoteWindow::createTextBoxes() {
    addressBox_ = makeLineBox(this, QStringLiteral("addressBox"), QString(), layout::kAddressBox);
    connect(addressBox_, &QLineEdit::textChanged, this, &RemoteWindow::addressBoxChanged);
    connect(addressBox_, &QLineEdit::returnPressed, this,
            [this] { emit addressEntered(addressBox_->text()); });

    logView_ = new QPlainTextEdit(this);
    logView_->setObjectName(QStringLiteral("logView"));
    logView_->setGeometry(layout::kConnectionLog);
    logView_->setReadOnly(true);
    logView_->setFrameShape(QFrame::NoFrame);
    logView_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    logView_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    styleAsDisplay(logView_, QColor(224, 224, 224), 6);

    // untranslated: the message box's first words, which Enter sends to the television
    messageBox_ = makeLineBox(this, QStringLiteral("messageBox"), QStringLiteral("your Message"),
                              layout::kMessageBox);
    messageBox_->installEventFilter(this);
    // Enter and Shift+Enter both send; there is no repeat guard for popups.
    connect(messageBox_, &QLineEdit::returnPressed, this, &RemoteWindow::submitMessage);

    statusLight_ = new StatusLight(this);
}

void RemoteWindow::showStatus(quint32 rgb, const QString& description) {
    statusLight_->showStatus(rgb, description);
    tray_->setStatusText(description);
}

void RemoteWindow::bringForward() {
    if (isHidden())
        tray_->restoreFromTray();
    else
        setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    show();
    raise();
    activateWindow();
}

void RemoteWindow::minimiseToTray() {
    tray_->minimiseToTray();
}

void RemoteWindow::hideAfterStart() {
    hideTimer_.start();
}

void RemoteWindow::clickZone(const HotZone& zone) {
    emit zoneClicked(zone);
}

void RemoteWindow::submitMessage() {
    emit messageSubmitted(messageBox_->text());
}

void RemoteWindow::showAddress(const QString& address) {
    // Setting the same text again would move the caret of someone typing.
    if (addressBox_->text() != address)
        addressBox_->setText(address);
}

void RemoteWindow::promptForMessage() {
    // untranslated: the message box's own words, which Enter sends to the television
    messageBox_->setText(QStringLiteral("enter message here"));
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
    if (event->button() == Qt::RightButton) {
        rightPress_ = event->globalPosition().toPoint();
        windowAtRightPress_ = pos();
    }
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
    // A right click, not a right drag, shows the menu.
    const QPoint at = event->globalPosition().toPoint();
    if (event->button() == Qt::RightButton && pos() == windowAtRightPress_ &&
        (at - rightPress_).manhattanLength() < QApplication::startDragDistance())
        menu_->menu().popup(at);
    // A click is a press and a release of the left button on the same zone.
    const HotZone* zone = std::exchange(pressedZone_, nullptr);
    if (zone && event->button() == Qt::LeftButton && hotZoneAt(event->position().toPoint()) == zone)
        clickZone(*zone);
}

void RemoteWindow::changeEvent(QEvent* event) {
    // A minimised window goes to the notification area instead.
    if (event->type() == QEvent::WindowStateChange && (windowState() & Qt::WindowMinimized))
        minimiseToTray();
    QWidget::changeEvent(event);
}

bool RemoteWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == messageBox_) {
        switch (event->type()) {
        case QEvent::FocusIn:
            // After the click that gave the focus has placed the caret.
            selectOnRelease_ = true;
            QTimer::singleShot(0, messageBox_, [box = QPointer<QLineEdit>(messageBox_)] {
                if (box)
                    box->selectAll();
            });
            break;
        case QEvent::MouseButtonPress:
            // A click into a window that is not active yet: its focus comes later, or never
            // (a window manager too busy to hand it over, the keys then following the pointer).
            if (!isActiveWindow())
                selectOnRelease_ = true;
            break;
        case QEvent::MouseButtonRelease:
            // The focus may have come a moment before the click, with the window's activation
            // by that same click: the click's caret does not undo the selection either. A text
            // the person selected by dragging stays as it is.
            if (std::exchange(selectOnRelease_, false) && !messageBox_->hasSelectedText())
                QTimer::singleShot(0, messageBox_, [box = QPointer<QLineEdit>(messageBox_)] {
                    if (box)
                        box->selectAll();
                });
            break;
        case QEvent::KeyPress:
        case QEvent::FocusOut:
            selectOnRelease_ = false;
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void RemoteWindow::contextMenuEvent(QContextMenuEvent* event) {
    // The mouse's comes with the right button's press, which may begin a drag: its release
    // shows the menu instead. The keyboard's shows it at once.
    if (event->reason() != QContextMenuEvent::Mouse)
        menu_->menu().popup(mapToGlobal(rect().center()));
    event->accept();
}

void RemoteWindow::closeEvent(QCloseEvent* event) {
    // Closed by the system: the icon goes, the settings are written, the program ends.
    tray_->setIconShown(false);
    emit closedBySystem();
    event->accept();
    QCoreApplication::exit(0);
}

} // namespace kanalino
