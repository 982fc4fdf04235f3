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

} // namespace

BoxSwitcher::BoxSwitcher(BoxLink& link, const Settings& settings, QObject* parent)
    : QObject(parent), link_(link), known_(settings.knownBoxes), address_(settings.boxAddress),
      user_(settings.boxUser.value_or(QString())), password_(settings.password),
      fileHasMac_(settings.boxMac.has_value()) {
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
    const KnownBox known = *found;
    BoxIdentity box = known.box;
    box.kind = nameOf(boxKindNamed(box.kind));
    box.mac = normalisedMac(box.mac);
    makeCurrent(box, known.password);
    user_ = known.box.user;
    password_ = known.password;
    known_.use(known);
    askForCredentials_ = true;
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
    settings.passwordToWrite = password_;
}

} // namespace kanalino
