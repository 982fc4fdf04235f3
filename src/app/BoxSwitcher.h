#pragma once

#include "app/RemoteMenu.h"
#include "box/BoxLink.h"
#include "keyring/PasswordStore.h"
#include "settings/KnownBoxes.h"
#include "settings/Settings.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QTimer>

#include <functional>

namespace kanalino {

// The known boxes and the switching between them: it makes the box of the settings current,
// remembers every box that answers (with the name and MAC it tells), makes a chosen one
// current with its kind and credentials, asks for a login where a chosen box wants one, and
// says at the close what goes back into the settings.
//
// The passwords it keeps go into the system's keyring (`keyring`) as they come: those of the
// known boxes' sections, the login dialog's, the one of a box switched away from. Only what the
// keyring has said it holds leaves the file at the close; DBOXpassword as the user wrote it
// stays and is never waited for. A password the file lacks is asked of the keyring at the
// start, and a box whose answer has not come yet is made current once it has (at the latest
// kKeyringWaitMs later). Where no keyring answers, the file keeps them all, as it always did,
// and the log view is told once.
class BoxSwitcher : public QObject {
    Q_OBJECT
public:
    static constexpr int kKeyringWaitMs = 3000;

    // `link` and `keyring` must outlive this object.
    BoxSwitcher(BoxLink& link, const Settings& settings, PasswordStore& keyring,
                QObject* parent = nullptr);

    // Makes the box that [INI] describes current, once the link's signals are wired.
    void useSettingsBox();
    // Once the window is up: the keyring is asked for the known boxes' passwords that the file
    // lacks and given those the file holds. `ready` runs at once, or where [INI]'s box is a
    // known one without a password in the file, once the keyring has answered for it.
    void start(const std::function<void()>& ready);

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
    // A line for the log view (where the passwords went when no keyring answered; a login
    // refused twice).
    void noted(const QString& line);
    // A chosen box asks for a user name and password.
    void credentialsWanted(const QString& address, const QString& user);

private:
    friend class TestAccess;

    void chooseNow(const QString& address);
    void makeCurrent(const BoxIdentity& box, const QString& password);
    // The keyring asked for a key's password, once; what waits for the answer runs then.
    void ask(const QString& key);
    void afterRead(const QString& key, const std::function<void()>& then);
    void readAnswered(const QString& key, const KeyringAnswer& answer);
    void stopWaiting();
    // Every password known now that the file would hold and the keyring does not, written.
    void keepPasswords();
    void store(const QString& key, const QString& password);
    void keyringFailed(const QString& why);
    bool inKeyring(const QString& key, const QString& password) const;
    void answered();
    void statusChanged(const BoxStatus& status);

    BoxLink& link_;
    PasswordStore& keyring_;
    BoxIdentity settingsBox_;
    QString settingsPassword_; // DBOXpassword as the user wrote it
    KnownBoxes known_;
    QHash<QString, quint32> colours_; // by address in lower case: the last status's colour
    QString address_;                 // the current box's, which the two below belong to
    QString user_;                    // the current box's, as it is to be remembered
    QString password_;
    bool switched_ = false;          // the current box is no longer the one [INI] described
    bool fileHasMac_ = false;        // [INI] had BoxMac when it was read
    bool askForCredentials_ = false; // a 401 of the current box opens the login dialog

    QHash<QString, QString> stored_;  // by key: the password the keyring said it holds
    QHash<QString, QString> writing_; // by key: the password being written
    QSet<QString> asked_;             // keys whose read has been answered (or waited out)
    QHash<QString, QList<std::function<void()>>> reading_; // by key: what waits for the read
    QTimer keyringWait_; // how long a box's login waits for the keyring's answer
    QString choice_;     // the box chosen, made current once the keyring answered for it
    bool keyringDown_ = false;
    QString keyringWhy_;
    bool keyringNoted_ = false;

    // The login dialog's answers for the current box; after the second a 401 is told, once.
    static constexpr int kLoginAnswers = 2;
    int loginAnswers_ = 0;
    bool refusalTold_ = false;
    bool pinned_ = false; // a certificate was accepted since the start
};

} // namespace kanalino
