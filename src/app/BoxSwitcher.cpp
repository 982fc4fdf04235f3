#include "app/BoxSwitcher.h"

#include "box/AnswerReading.h"
#include "box/BoxKinds.h"

namespace kanalino {

namespace {

// A value of [INI] that the file need not have: set when the file has the key, or when the
// value is other than what no key means.
void keep(std::optional<QString>& stored, const QString& value, bool meansNoKey) {
    if (stored || !meansNoKey)
        stored = value;
}

// The name a kind is stored by.
QString nameOf(const BoxKind& kind) {
    return QString::fromLatin1(kind.name);
}

QString keyOf(const KnownBox& known) {
    return passwordKey(known.box.address, known.box.user);
}

} // namespace

BoxSwitcher::BoxSwitcher(BoxLink& link, const Settings& settings, PasswordStore& keyring,
                         QObject* parent)
    : QObject(parent), link_(link), keyring_(keyring), settingsPassword_(settings.password),
      known_(settings.knownBoxes), address_(settings.boxAddress),
      user_(settings.boxUser.value_or(QString())), password_(settings.password),
      fileHasMac_(settings.boxMac.has_value()) {
    keyringWait_.setSingleShot(true);
    keyringWait_.setInterval(kKeyringWaitMs);
    connect(&keyringWait_, &QTimer::timeout, this, &BoxSwitcher::stopWaiting);
    connect(&link_, &BoxLink::answered, this, &BoxSwitcher::answered);
    connect(&link_, &BoxLink::statusChanged, this, &BoxSwitcher::statusChanged);
    connect(&link_, &BoxLink::macLearned, this, [this](const QString& mac) {
        if (known_.change(link_.address(), [&](KnownBox& known) { known.box.mac = mac; }))
            emit boxesChanged();
    });
    // An accepted certificate stays the box's, for the next start too.
    connect(&link_, &BoxLink::certificatePinned, this, [this](const QString& sha256) {
        pinned_ = true;
        if (known_.change(link_.address(), [&](KnownBox& known) { known.box.certSha256 = sha256; }))
            emit boxesChanged();
    });
    connect(&link_, &BoxLink::nameLearned, this, [this](const QString& name) {
        if (known_.change(link_.address(), [&](KnownBox& known) { known.box.name = name; }))
            emit boxesChanged();
    });
    // The address box changes the current address as it is typed.
    connect(&link_, &BoxLink::addressChanged, this, &BoxSwitcher::boxesChanged);

    const KnownBox* current = known_.find(settings.boxAddress);
    settingsBox_ = {
        .address = settings.boxAddress,
        .kind = nameOf(boxKindNamed(settings.boxKind.value_or(QString()))),
        .name = current ? current->box.name : QString(),
        .user = user_,
        .mac = normalisedMac(settings.boxMac.value_or(QString())),
        .scheme = settings.boxScheme.value_or(QString()).trimmed(),
        .certSha256 = settings.certSha256.value_or(QString()).trimmed(),
    };
}

void BoxSwitcher::useSettingsBox() {
    link_.setBox(settingsBox_, password_);
}

void BoxSwitcher::start(const std::function<void()>& ready) {
    for (const KnownBox& known : known_.boxes()) {
        if (known.password.isEmpty())
            ask(keyOf(known));
    }
    keepPasswords();
    // [INI]'s box without a password in the file, known before or with a user name: its
    // password may be the keyring's (a login dialog's, a box switched to).
    const KnownBox* settingsBox = known_.find(settingsBox_.address);
    if (!settingsPassword_.isEmpty() || (!settingsBox && settingsBox_.user.isEmpty()))
        return ready();
    const QString key =
        settingsBox ? keyOf(*settingsBox) : passwordKey(settingsBox_.address, settingsBox_.user);
    ask(key);
    afterRead(key, [this, key, ready] {
        if (!switched_ && password_.isEmpty() && !stored_.value(key).isEmpty()) {
            password_ = stored_.value(key);
            link_.setPassword(password_);
        }
        ready();
    });
}

void BoxSwitcher::ask(const QString& key) {
    if (keyringDown_ || asked_.contains(key) || reading_.contains(key))
        return;
    reading_.insert(key, {});
    keyring_.read(key, this,
                  [this, key](const KeyringAnswer& answer) { readAnswered(key, answer); });
}

void BoxSwitcher::afterRead(const QString& key, const std::function<void()>& then) {
    const auto waiting = reading_.find(key);
    if (waiting == reading_.end() || asked_.contains(key))
        return then();
    waiting->append(then);
    if (!keyringWait_.isActive())
        keyringWait_.start();
}

void BoxSwitcher::readAnswered(const QString& key, const KeyringAnswer& answer) {
    asked_.insert(key);
    if (answer.kind == KeyringAnswer::Kind::Unavailable) {
        keyringDown_ = true;
        keyringWhy_ = answer.why;
    } else if (answer.kind == KeyringAnswer::Kind::Done && !answer.password.isEmpty()) {
        stored_.insert(key, answer.password);
        for (const KnownBox& known : known_.boxes()) {
            if (keyOf(known) == key && known.password.isEmpty())
                known_.change(known.box.address,
                              [&](KnownBox& box) { box.password = answer.password; });
        }
    }
    const QList<std::function<void()>> waiting = reading_.take(key);
    if (reading_.isEmpty())
        keyringWait_.stop();
    for (const std::function<void()>& then : waiting)
        then();
}

void BoxSwitcher::stopWaiting() {
    // A keyring that does not answer (a prompt nobody sees) holds up no login for longer; its
    // late answer is still learned.
    QList<std::function<void()>> waiting;
    for (auto it = reading_.begin(); it != reading_.end(); ++it) {
        asked_.insert(it.key());
        waiting += *it;
        it->clear();
    }
    for (const std::function<void()>& then : waiting)
        then();
}

bool BoxSwitcher::inKeyring(const QString& key, const QString& password) const {
    const auto stored = stored_.find(key);
    return !password.isEmpty() && stored != stored_.end() && *stored == password;
}

void BoxSwitcher::keepPasswords() {
    const auto keep = [this](const QString& address, const QString& user, const QString& password) {
        // The user's own DBOXpassword stays in the file while [INI] describes its box.
        const bool usersOwn =
            !switched_ && settingsBox_.isAt(address) && password == settingsPassword_;
        if (!password.isEmpty() && !usersOwn)
            store(passwordKey(address, user), password);
    };
    for (const KnownBox& known : known_.boxes())
        keep(known.box.address, known.box.user, known.password);
    keep(address_, user_, password_);
}

void BoxSwitcher::store(const QString& key, const QString& password) {
    if (keyringDown_)
        return keyringFailed(keyringWhy_);
    if (inKeyring(key, password) || writing_.value(key) == password)
        return;
    writing_.insert(key, password);
    keyring_.write(key, password, this, [this, key, password](const KeyringAnswer& answer) {
        if (writing_.value(key) == password)
            writing_.remove(key);
        if (answer.kind == KeyringAnswer::Kind::Done)
            stored_.insert(key, password);
        else
            keyringFailed(answer.why);
    });
}

void BoxSwitcher::keyringFailed(const QString& why) {
    keyringDown_ = true;
    keyringWhy_ = why;
    if (keyringNoted_)
        return;
    keyringNoted_ = true;
    emit noted(why.isEmpty()
                   ? tr("Passwords: no keyring answers, so Kanalino.ini keeps them")
                   : tr("Passwords: no keyring answers (%1), so Kanalino.ini keeps them").arg(why));
}

void BoxSwitcher::makeCurrent(const BoxIdentity& box, const QString& password) {
    // What is known of the box being left, its password above all, stays with it.
    known_.change(address_, [this](KnownBox& known) {
        known.box.user = user_;
        known.password = password_;
    });
    address_ = box.address;
    switched_ = true;
    loginAnswers_ = 0;
    link_.setBox(box, password);
    emit boxesChanged();
}

void BoxSwitcher::choose(const QString& address) {
    const KnownBox* found = known_.find(address);
    if (!found)
        return;
    // A password the keyring is being asked for is waited for; one in memory (the file's, the
    // keyring's answer) is not, nor is a box the keyring was not asked about at the start.
    choice_ = address;
    afterRead(keyOf(*found), [this, address] {
        if (choice_ != address)
            return;
        choice_.clear();
        chooseNow(address);
    });
}

void BoxSwitcher::chooseNow(const QString& address) {
    const KnownBox* found = known_.find(address);
    if (!found)
        return;
    const KnownBox known = *found;
    BoxIdentity box = known.box;
    box.kind = nameOf(boxKindNamed(box.kind));
    box.mac = normalisedMac(box.mac);
    makeCurrent(box, known.password);
    user_ = known.box.user;
    password_ = known.password;
    known_.use(known);
    askForCredentials_ = true;
    keepPasswords();
    emit boxesChanged();
}

void BoxSwitcher::useFound(const BoxIdentity& found) {
    const KnownBox* before = known_.find(found.address);
    KnownBox known;
    if (before)
        known = *before;
    known.box.address = found.address;
    known.box.kind = found.kind;
    if (!found.name.isEmpty())
        known.box.name = found.name;
    else if (known.box.name.isEmpty())
        known.box.name = found.address;
    known_.use(known);
    choose(found.address);
}

void BoxSwitcher::enterAddress(const QString& address) {
    const QString trimmed = address.trimmed();
    if (known_.find(trimmed))
        return choose(trimmed);
    // Another box: what is known of the one before is not its.
    BoxIdentity box = link_.box();
    box.address = trimmed;
    box.mac.clear();
    box.name.clear();
    box.certSha256.clear();
    makeCurrent(box, link_.password());
    keepPasswords();
}

void BoxSwitcher::enterBox(const QString& address, const QString& kindName) {
    const QString trimmed = address.trimmed();
    const QString kind = nameOf(boxKindNamed(kindName));
    // A known box keeps its credentials; the kind is the person's word.
    if (known_.find(trimmed)) {
        known_.change(trimmed, [&](KnownBox& known) { known.box.kind = kind; });
        return choose(trimmed);
    }
    BoxIdentity box = link_.box();
    box.address = trimmed;
    box.kind = kind;
    box.mac.clear();
    box.name.clear();
    box.certSha256.clear();
    makeCurrent(box, link_.password());
    askForCredentials_ = true;
    keepPasswords();
}

void BoxSwitcher::giveCredentials(const QString& user, const QString& password, bool remember) {
    BoxIdentity box = link_.box();
    box.user = user;
    if (remember) {
        user_ = user;
        password_ = password;
        switched_ = true;
        known_.change(box.address, [&](KnownBox& known) {
            known.box.user = user;
            known.password = password;
        });
    }
    // Wrong ones are asked for once more; then the log view says so instead.
    ++loginAnswers_;
    askForCredentials_ = loginAnswers_ < kLoginAnswers;
    refusalTold_ = false;
    link_.setBox(box, password);
    if (remember)
        keepPasswords();
}

void BoxSwitcher::answered() {
    const BoxIdentity& current = link_.box();
    const KnownBox* before = known_.find(current.address);
    QString name = current.nameKnown() ? current.name : QString();
    if (name.isEmpty())
        name = before ? before->box.name : current.address;
    known_.use({
        .box =
            {
                .address = current.address,
                .kind = nameOf(link_.kind()),
                .name = name,
                .user = user_,
                .mac = current.mac,
                .scheme = current.scheme,
                .certSha256 = current.certSha256,
            },
        .password = password_,
    });
    keepPasswords();
    emit boxesChanged();
}

void BoxSwitcher::statusChanged(const BoxStatus& status) {
    // A box made current again keeps its colour until it says more.
    if (status.state != BoxStatus::State::Unknown)
        colours_.insert(link_.address().toLower(), status.rgb());
    if (status.state == BoxStatus::State::LoginAsked && askForCredentials_) {
        askForCredentials_ = false;
        emit credentialsWanted(link_.address(), link_.box().user);
    } else if (status.state == BoxStatus::State::LoginAsked && loginAnswers_ >= kLoginAnswers &&
               !refusalTold_) {
        refusalTold_ = true;
        emit noted(tr("Login: %1 refused the user name and password given twice; the login "
                      "dialog opens again when the box is chosen anew")
                       .arg(link_.address()));
    }
    emit boxesChanged();
}

QList<MenuBox> BoxSwitcher::menuBoxes() const {
    QList<MenuBox> boxes;
    const quint32 unknown = BoxStatus().rgb();
    for (const KnownBox& known : known_.boxes()) {
        boxes.append({
            .box = known.box,
            .rgb = colours_.value(known.box.address.toLower(), unknown),
            .current = known.box.isAt(link_.address()),
        });
    }
    return boxes;
}

void BoxSwitcher::writeBack(Settings& settings) const {
    settings.knownBoxes = known_.boxes();
    for (KnownBox& known : settings.knownBoxes)
        known.passwordInKeyring = inKeyring(keyOf(known), known.password);
    // The certificate accepted for the current box, also where it is the one [INI] described.
    if (switched_ || pinned_)
        keep(settings.certSha256, link_.box().certSha256, link_.box().certSha256.isEmpty());
    if (!switched_)
        return;
    const BoxIdentity& current = link_.box();
    const BoxKind& kind = link_.kind();
    keep(settings.boxScheme, current.scheme, current.scheme.isEmpty());
    keep(settings.boxKind, nameOf(kind), &kind == &defaultBoxKind());
    keep(settings.boxUser, user_, user_.isEmpty());
    // A MAC learned from a box switched away from is that box's, not the current one's.
    if (!fileHasMac_ && current.mac.isEmpty())
        settings.boxMac.reset();
    keep(settings.boxMac, current.mac, current.mac.isEmpty());
    // [INI] now describes another box, or the login dialog gave a new password: the keyring's
    // is not written into the file, which keeps the password only where no keyring holds it.
    settings.passwordToWrite =
        inKeyring(passwordKey(current.address, user_), password_) ? QString() : password_;
}

} // namespace kanalino
