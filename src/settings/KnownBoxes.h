#pragma once

#include "core/BoxIdentity.h"

#include <QList>
#include <QString>

#include <functional>

namespace kanalino {

// A box that has answered once, as the settings file keeps it in a section of its own: Address=,
// Kind= (as BoxKind), Scheme= (as BoxScheme), CertSha256= (its pinned certificate), Name= (its
// address when it says nothing), User= (as BoxUser), Mac= (as
// BoxMac), and Password= (as DBOXpassword, kept in [INI] for the current box).
struct KnownBox {
    BoxIdentity box;
    QString password;
    // The system's keyring holds the password: the section has no Password= line.
    bool passwordInKeyring = false;

    friend bool operator==(const KnownBox&, const KnownBox&) = default;
};

// The boxes that have answered, the most recently used first, at most kMost of them; one per
// address (host names match without regard to letter case).
class KnownBoxes {
public:
    static constexpr qsizetype kMost = 12;

    KnownBoxes() = default;
    // The first box of each address, the first kMost of them.
    explicit KnownBoxes(const QList<KnownBox>& boxes);

    const QList<KnownBox>& boxes() const { return boxes_; }
    const KnownBox* find(const QString& address) const;
    // The box goes first, in place of the one of its address; the oldest goes past kMost.
    void use(const KnownBox& box);
    // Changes the box of `address` where it stands; false when none is known there.
    bool change(const QString& address, const std::function<void(KnownBox&)>& how);

private:
    qsizetype indexOf(const QString& address) const;

    QList<KnownBox> boxes_;
};

} // namespace kanalino
