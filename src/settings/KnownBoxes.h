#pragma once

#include <QList>
#include <QString>

#include <functional>

namespace kanalino {

// A box that has answered once, as the settings file keeps it in a section of its own.
struct KnownBox {
    QString address;  // Address=: IPv4 address or host name
    QString kind;     // Kind=: as BoxKind stores it ("telnet", "neutrino", "enigma2")
    QString name;     // Name=: what the box calls itself; its address when it says nothing
    QString user;     // User=: as BoxUser
    QString mac;      // Mac=: as BoxMac
    QString password; // Password=: as DBOXpassword, kept in [INI] for the current box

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
