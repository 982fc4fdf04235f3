#pragma once

#include <QDBusConnection>
#include <QDBusVirtualObject>
#include <QString>
#include <QVariantList>

#include <optional>

namespace kanalino {

class MprisPlayer;

// The object /org/mpris/MediaPlayer2 on the bus: both interfaces of MPRIS, their methods and
// properties one table each, translated to calls on the player. It checks each call's types
// and answers a wrong one with a D-Bus error; it tells PropertiesChanged with the values that
// differ from those told before, once the player says something may have changed.
class MprisObject : public QDBusVirtualObject {
    Q_OBJECT
public:
    static constexpr const char* kPath = "/org/mpris/MediaPlayer2";

    // `player` must outlive this object.
    explicit MprisObject(MprisPlayer& player, QObject* parent = nullptr);

    // Changes are told on `bus` from now on.
    void publishOn(const QDBusConnection& bus);

    QString introspect(const QString& path) const override;
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;

private:
    QDBusMessage call(const QDBusMessage& message);
    QDBusMessage properties(const QDBusMessage& message);
    void tellChanges();

    MprisPlayer& player_;
    std::optional<QDBusConnection> bus_;
    QVariantList told_; // by row of the property table: the value the bus was told last
};

} // namespace kanalino
