#include "app/BoxSwitcher.h"

#include "box/BoxAnswers.h"
#include "box/BoxKind.h"

namespace kanalino {

namespace {

// A value of [INI] that the file need not have: set when the file has the key, or when the
// value is other than what no key means.
void keep(std::optional<QString>& stored, const QString& value, bool meansNoKey) {
    if (stored || !meansNoKey)
        stored = value;
}

// What the box calls itself as the box link wants it: empty while it has told nothing.
QString announcedName(const KnownBox& box) {
    return box.name == box.address ? QString() : box.name;
}

} // namespace

BoxSwitcher::BoxSwitcher(BoxLink& link, const Settings& settings, QObject* parent)
    : QObject(parent), link_(link), known_(settings.knownBoxes), address_(settings.boxAddress),
      user_(settings.boxUser.value_or(QString())), password_(settings.telnetPassword),
      fileHasMac_(settings.boxMac.has_value()) {
    connect(&link_, &BoxLink::answered, this, &BoxSwitcher::answered);
    connect(&link_, &BoxLink::statusChanged, this, &BoxSwitcher::statusChanged);
    connect(&link_, &BoxLink::macLearned, this, [this](const QString& mac) {
        if (known_.change(link_.address(), [&](KnownBox& box) { box.mac = mac; }))
            emit boxesChanged();
    });
    connect(&link_, &BoxLink::nameLearned, this, [this](const QString& name) {
        if (known_.change(link_.address(), [&](KnownBox& box) { box.name = name; }))
            emit boxesChanged();
    });
    // The address box changes the current address as it is typed.
    connect(&link_, &BoxLink::addressChanged, this, &BoxSwitcher::boxesChanged);

    const KnownBox* current = known_.find(settings.boxAddress);
    settingsBox_ = {
        .address = settings.boxAddress,
        .kind = boxKindNamed(settings.boxKind),
        .user = user_,
        .password = password_,
        .mac = normalisedMac(settings.boxMac.value_or(QString())),
        .name = current ? announcedName(*current) : QString(),
    };
}

void BoxSwitcher::useSettingsBox() {
    link_.setBox(settingsBox_);
}

void BoxSwitcher::makeCurrent(const BoxAccess& access) {
    // What is known of the box being left, its password above all, stays with it.
    known_.change(address_, [this](KnownBox& box) {
        box.user = user_;
        box.password = password_;
    });
    address_ = access.address;
    switched_ = true;
    link_.setBox(access);
    emit boxesChanged();
}

void BoxSwitcher::choose(const QString& address) {
    const KnownBox* found = known_.find(address);
    if (!found)
        return;
    const KnownBox box = *found;
    makeCurrent({
        .address = box.address,
        .kind = boxKindNamed(box.kind),
        .user = box.user,
        .password = box.password,
        .mac = normalisedMac(box.mac),
        .name = announcedName(box),
    });
    user_ = box.user;
    password_ = box.password;
    known_.use(box);
    askForCredentials_ = true;
    emit boxesChanged();
}

void BoxSwitcher::useFound(const QString& address, BoxKind kind, const QString& name) {
    const KnownBox* before = known_.find(address);
    KnownBox box;
    if (before)
        box = *before;
    box.address = address;
    box.kind = boxKindName(kind);
    if (!name.isEmpty())
        box.name = name;
    else if (box.name.isEmpty())
        box.name = address;
    known_.use(box);
    choose(address);
}

void BoxSwitcher::enterAddress(const QString& address) {
    const QString trimmed = address.trimmed();
    if (known_.find(trimmed))
        return choose(trimmed);
    // Another box: what is known of the one before is not its.
    BoxAccess access = link_.box();
    access.address = trimmed;
    access.mac.clear();
    access.name.clear();
    makeCurrent(access);
}

void BoxSwitcher::giveCredentials(const QString& user, const QString& password, bool remember) {
    BoxAccess access = link_.box();
    access.user = user;
    access.password = password;
    if (remember) {
        user_ = user;
        password_ = password;
        switched_ = true;
        known_.change(access.address, [&](KnownBox& box) {
            box.user = user;
            box.password = password;
        });
    }
    // Wrong ones are asked for again.
    askForCredentials_ = true;
    link_.setBox(access);
}

void BoxSwitcher::answered() {
    const BoxAccess& access = link_.box();
    const KnownBox* before = known_.find(access.address);
    QString name = access.name;
    if (name.isEmpty())
        name = before ? before->name : access.address;
    known_.use({
        .address = access.address,
        .kind = boxKindName(access.kind),
        .name = name,
        .user = user_,
        .mac = access.mac,
        .password = password_,
    });
    emit boxesChanged();
}

void BoxSwitcher::statusChanged(const BoxStatus& status) {
    // A box made current again keeps its colour until it says more.
    if (status.state != BoxStatus::State::Unknown)
        colours_.insert(link_.address().toLower(), status.rgb());
    if (status.state == BoxStatus::State::LoginAsked && askForCredentials_) {
        askForCredentials_ = false;
        emit credentialsWanted(link_.address(), link_.box().user);
    }
    emit boxesChanged();
}

QList<MenuBox> BoxSwitcher::menuBoxes() const {
    QList<MenuBox> boxes;
    const quint32 unknown = BoxStatus().rgb();
    for (const KnownBox& box : known_.boxes()) {
        boxes.append({
            .name = box.name,
            .address = box.address,
            .rgb = colours_.value(box.address.toLower(), unknown),
            .current = box.address.compare(link_.address(), Qt::CaseInsensitive) == 0,
        });
    }
    return boxes;
}

void BoxSwitcher::writeBack(Settings& settings) const {
    settings.knownBoxes = known_.boxes();
    if (!switched_)
        return;
    const BoxAccess& access = link_.box();
    keep(settings.boxKind, boxKindName(access.kind), access.kind == BoxKind::Telnet);
    keep(settings.boxUser, user_, user_.isEmpty());
    // A MAC learned from a box switched away from is that box's, not the current one's.
    if (!fileHasMac_ && access.mac.isEmpty())
        settings.boxMac.reset();
    keep(settings.boxMac, access.mac, access.mac.isEmpty());
    settings.newPassword = password_;
}

} // namespace kanalino
