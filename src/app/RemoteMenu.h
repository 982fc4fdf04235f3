#pragma once

#include "core/BoxIdentity.h"

#include <QList>
#include <QMenu>
#include <QObject>
#include <QString>
#include <QtGlobal>

class QAction;
class QActionGroup;

namespace kanalino {

// A known box as its menu item shows it.
struct MenuBox {
    BoxIdentity box;
    quint32 rgb = 0; // the colour of its last status, 0xRRGGBB
    bool current = false;
};

// The menu of a right click on the remote and of the tray icon, one and the same: "Boxes" with
// the known boxes, "Find boxes on the network…", "Channels…", "Watch on this PC", "TV
// picture…", "Wake the box", "Keyboard mode" and "Quit". It shows what it is told and hands on
// what is chosen.
class RemoteMenu : public QObject {
    Q_OBJECT
public:
    explicit RemoteMenu(QObject* parent = nullptr);
    ~RemoteMenu() override;

    // The known boxes, most recently used first: "name (address)" with a dot in the colour of
    // the box's last status, the current one checked.
    void showBoxes(const QList<MenuBox>& boxes);
    void showKeyboardMode(bool on);
    // Whether the box streams the channel it shows; why not in the entry's tooltip, greyed.
    void showStreamOffer(const QString& whyNot);

    QMenu& menu() { return menu_; }
    QMenu& boxesMenu() { return *boxes_; }
    QAction& findAction() { return *find_; }
    QAction& channelsAction() { return *channels_; }
    QAction& watchAction() { return *watch_; }
    QAction& pictureAction() { return *picture_; }
    QAction& wakeAction() { return *wake_; }
    QAction& keyboardModeAction() { return *keyboardMode_; }
    QAction& quitAction() { return *quit_; }

signals:
    void boxChosen(const QString& address);
    void findRequested();
    void channelsRequested();
    void watchRequested();
    void pictureRequested();
    void wakeRequested();
    void keyboardModeChosen(bool on);
    void quitRequested();

private:
    QMenu menu_;
    QMenu* boxes_ = nullptr;        // owned by menu_, as are the actions
    QActionGroup* group_ = nullptr; // the boxes' items, one of them checked
    QAction* find_ = nullptr;
    QAction* channels_ = nullptr;
    QAction* watch_ = nullptr;
    QAction* picture_ = nullptr;
    QAction* wake_ = nullptr;
    QAction* keyboardMode_ = nullptr;
    QAction* quit_ = nullptr;
};

} // namespace kanalino
