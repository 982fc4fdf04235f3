#pragma once

#include "app/RemoteMenu.h"
#include "box/BoxLink.h"
#include "settings/KnownBoxes.h"
#include "settings/Settings.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

namespace kanalino {

// The known boxes and the switching between them: it makes the box of the settings current,
// remembers every box that answers (with the name and MAC it tells), makes a chosen one
// current with its kind and credentials, asks for a login where a chosen box wants one, and
// says at the close what goes back into the settings.
class BoxSwitcher : public QObject {
    Q_OBJECT
public:
    // `link` must outlive this object.
    BoxSwitcher(BoxLink& link, const Settings& settings, QObject* parent = nullptr);

    // Makes the box that [INI] describes current, once the link's signals are wired.
    void useSettingsBox();

    // The known box at `address` becomes current (a menu's choice); an unknown one is ignored.
    void choose(const QString& address);
    // An address entered by hand becomes current: a known box's with its kind and credentials,
    // another with the current kind and credentials.
    void enterAddress(const QString& address);
    // An address entered by hand with the kind of box there (its stored name) becomes current:
    // a known box with its credentials, another with the current ones. A login the box asks
    // for is asked of the person, as for a box chosen from the menu.
    void enterBox(const QString& address, const QString& kindName);
    // A box found on the network becomes current and known, with its kind and what it told of
    // itself; what was known of it before (its login, its MAC) stays.
    void useFound(const BoxIdentity& found);
    // The user name and password asked for; `remember` keeps them for the next start.
    void giveCredentials(const QString& user, const QString& password, bool remember);

    const KnownBoxes& known() const { return known_; }
    // The known boxes as the menu shows them.
    QList<MenuBox> menuBoxes() const;
    // What goes back at the close: the known boxes, and once another box was made current
    // (or its credentials given), the current one's kind, user, MAC and password in [INI].
    void writeBack(Settings& settings) const;

signals:
    void boxesChanged();
    // A chosen box asks for a user name and password.
    void credentialsWanted(const QString& address, const QString& user);
    // A line for the log view.
    void noted(const QString& line);

private:
    void makeCurrent(const BoxIdentity& box, const QString& password);
    void answered();
    void statusChanged(const BoxStatus& status);

    BoxLink& link_;
    BoxIdentity settingsBox_;
    KnownBoxes known_;
    QHash<QString, quint32> colours_; // by address in lower case: the last status's colour
    QString address_;                 // the current box's, which the two below belong to
    QString user_;                    // the current box's, as it is to be remembered
    QString password_;
    bool switched_ = false;          // the current box is no longer the one [INI] described
    bool fileHasMac_ = false;        // [INI] had BoxMac when it was read
    bool askForCredentials_ = false; // a 401 of the current box opens the login dialog
    // The login dialog's answers for the current box; after the second a 401 is told, once.
    static constexpr int kLoginAnswers = 2;
    int loginAnswers_ = 0;
    bool refusalTold_ = false;
    bool pinned_ = false; // a certificate was accepted since the start
};

} // namespace kanalino
