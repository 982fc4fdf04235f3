/*
 * Answers D-Bus calls for the two MPRIS interfaces from a table of methods and a table of
 * properties, and signals property changes. handleMessage() passes a call to properties(), which
 * reads or writes a property row, or to call(), which runs a method row; introspect() describes
 * the same tables, so a new row is served and announced together. publishOn() must come before any
 * change can be told: it stores the bus and the current values in told_, and tellChanges()
 * compares against these, row by row, when the player reports a change.
 */
#include "app/linux/MprisObject.h"

#include "app/linux/MprisPlayer.h"
#include "box/BoxKind.h"
#include "text/ApplicationTitle.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusVariant>
#include <QStringList>

#include <array>
#include <cmath>

namespace kanalino {

namespace {

// The two interfaces of MPRIS, by the place of their names in kInterfaces.
enum class Interface { Root, Player };
constexpr const char* kInterfaces[] = {"org.mpris.MediaPlayer2", "org.mpris.MediaPlayer2.Player"};

QLatin1String nameOf(Interface interface) {
    return QLatin1String(kInterfaces[int(interface)]);
}

const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");
// Qt's own filters answer these, with introspect()'s text in Introspect.
const QString kIntrospectable = QStringLiteral("org.freedesktop.DBus.Introspectable");
const QString kPeer = QStringLiteral("org.freedesktop.DBus.Peer");

struct Argument {
    const char* type = nullptr; // nullptr: no more arguments
    const char* name = nullptr;
};

// A method of either interface: what it takes, and what it does with the player; nullptr: it is
// not supported, and says so.
struct Method {
    Interface interface;
    const char* name;
    // Unused places keep a null type, which signatureOf() and introspect() skip. SetPosition fills
    // both.
    std::array<Argument, 2> arguments;
    // Gets the player alone: the call's arguments are checked for their types but not handed on.
    void (*run)(MprisPlayer& player);
};

// For methods that are accepted without effect: the caller gets an ordinary empty reply, where a
// null run would give it a NotSupported error.
void nothing(MprisPlayer&) {}

// A call may leave out the interface and then gets the first row with its name, so a name must not
// occur under both interfaces.
const Method kMethods[] = {
    {Interface::Root, "Raise", {}, [](MprisPlayer& p) { p.raise(); }},
    {Interface::Root, "Quit", {}, [](MprisPlayer& p) { p.quit(); }},
    {Interface::Player, "Next", {}, [](MprisPlayer& p) { p.press(&MediaKeys::channelUp); }},
    {Interface::Player, "Previous", {}, [](MprisPlayer& p) { p.press(&MediaKeys::channelDown); }},
    {Interface::Player, "Pause", {}, [](MprisPlayer& p) { p.press(&MediaKeys::pause); }},
    {Interface::Player, "PlayPause", {}, [](MprisPlayer& p) { p.press(&MediaKeys::playPause); }},
    {Interface::Player, "Stop", {}, [](MprisPlayer& p) { p.press(&MediaKeys::stop); }},
    {Interface::Player, "Play", {}, [](MprisPlayer& p) { p.press(&MediaKeys::play); }},
    // Live television has nothing to seek (CanSeek is false).
    {Interface::Player, "Seek", {{{"x", "Offset"}}}, &nothing},
    {Interface::Player, "SetPosition", {{{"o", "TrackId"}, {"x", "Position"}}}, &nothing},
    // No address of any scheme is opened (SupportedUriSchemes is empty).
    {Interface::Player, "OpenUri", {{{"s", "Uri"}}}, nullptr},
};

// Joins the argument types in order: SetPosition's "o" and "x" give "ox". A method without
// arguments gives an empty string, which is also the signature of a call that carries none.
QString signatureOf(const Method& method) {
    QString signature;
    for (const Argument& argument : method.arguments)
        if (argument.type)
            signature += QLatin1String(argument.type);
    return signature;
}

// A value set by a client: why it is refused, empty when it was taken.
using Write = QString (*)(MprisPlayer& player, const QVariant& value);

// A property of either interface, read from the player each time it is asked.
struct Property {
    Interface interface;
    const char* name;
    // Must be the D-Bus type of what read returns: introspect() announces it, and a Set is refused
    // unless the value given has exactly this type.
    const char* type;
    QVariant (*read)(const MprisPlayer& player);
    Write write = nullptr; // nullptr: read-only
    // PropertiesChanged tells it; a client asks for the position when it wants it.
    bool toldWhenChanged = true;
};

QVariant yes(const MprisPlayer&) {
    return true;
}

QVariant no(const MprisPlayer&) {
    return false;
}

QVariant one(const MprisPlayer&) {
    // A double, not the integer 1: the rows that use it are of type "d", and an int would go out
    // as "i".
    return 1.0;
}

QVariant none(const MprisPlayer&) {
    return QStringList();
}

// properties() has checked the type before this runs, so the value is a double already. NaN has to
// be caught here, because it is a double too and passes that check.
QString setVolume(MprisPlayer& player, const QVariant& value) {
    const double volume = value.toDouble();
    if (std::isnan(volume))
        return MprisObject::tr("Volume must be a number from 0.0 to 1.0");
    player.setVolume(volume);
    return {};
}

QString setRate(MprisPlayer& player, const QVariant& value) {
    const double rate = value.toDouble();
    if (std::isnan(rate))
        return MprisObject::tr("Rate must be a number");
    // The box plays at its one rate; 0 stands for a pause.
    if (rate == 0.0)
        player.press(&MediaKeys::pause);
    // Any other rate is accepted without effect: a client that sets 1.5 gets an empty reply, and
    // Rate still reads 1.0.
    return {};
}

// told_ holds one value for each row that stands here, in the same order, and is read by row
// number. A row with no write function is read-only, which leaves Rate and Volume for clients to
// set.
const Property kPropertyTable[] = {
    {Interface::Root, "CanQuit", "b", &yes},
    {Interface::Root, "Fullscreen", "b", &no},
    {Interface::Root, "CanSetFullscreen", "b", &no},
    {Interface::Root, "CanRaise", "b", &yes},
    {Interface::Root, "HasTrackList", "b", &no},
    {Interface::Root, "Identity", "s",
     [](const MprisPlayer&) { return QVariant(kApplicationTitle); }},
    {Interface::Root, "DesktopEntry", "s",
     [](const MprisPlayer&) { return QVariant(QStringLiteral(KANALINO_DESKTOP_ENTRY)); }},
    {Interface::Root, "SupportedUriSchemes", "as", &none},
    {Interface::Root, "SupportedMimeTypes", "as", &none},
    {Interface::Player, "PlaybackStatus", "s",
     [](const MprisPlayer& p) { return QVariant(p.playbackStatus()); }},
    {Interface::Player, "Rate", "d", &one, &setRate},
    {Interface::Player, "Metadata", "a{sv}",
     [](const MprisPlayer& p) { return QVariant(p.metadata()); }},
    {Interface::Player, "Volume", "d", [](const MprisPlayer& p) { return QVariant(p.volume()); },
     &setVolume},
    {Interface::Player, "Position", "x",
     [](const MprisPlayer& p) { return QVariant(qlonglong(p.position())); }, nullptr, false},
    {Interface::Player, "MinimumRate", "d", &one},
    {Interface::Player, "MaximumRate", "d", &one},
    {Interface::Player, "CanGoNext", "b",
     [](const MprisPlayer& p) { return QVariant(p.has(&MediaKeys::channelUp)); }},
    {Interface::Player, "CanGoPrevious", "b",
     [](const MprisPlayer& p) { return QVariant(p.has(&MediaKeys::channelDown)); }},
    {Interface::Player, "CanPlay", "b",
     [](const MprisPlayer& p) { return QVariant(p.has(&MediaKeys::play)); }},
    {Interface::Player, "CanPause", "b",
     [](const MprisPlayer& p) { return QVariant(p.has(&MediaKeys::pause)); }},
    {Interface::Player, "CanSeek", "b", &no},
    {Interface::Player, "CanControl", "b",
     [](const MprisPlayer& p) { return QVariant(p.canControl()); }},
};

bool isOurs(const QString& interface) {
    return interface == nameOf(Interface::Root) || interface == nameOf(Interface::Player);
}

// The row of a property by its interface (empty: either) and name; nullptr when there is none.
const Property* propertyNamed(const QString& interface, const QString& name) {
    // With an empty interface the first row of that name wins. No name stands under both
    // interfaces, so the answer is not ambiguous; a new row must keep it so.
    for (const Property& property : kPropertyTable)
        if ((interface.isEmpty() || interface == nameOf(property.interface)) &&
            name == QLatin1String(property.name))
            return &property;
    return nullptr;
}

// The D-Bus type of a value a client gave.
QString typeOf(const QVariant& value) {
    // Qt hands over values it has not decoded, such as structures, as a QDBusArgument, which knows
    // its own signature.
    if (value.metaType() == QMetaType::fromType<QDBusArgument>())
        return value.value<QDBusArgument>().currentSignature();
    // A variant within the variant counts as "v" and is not unwrapped further, so a double wrapped
    // twice does not pass for a "d".
    if (value.metaType() == QMetaType::fromType<QDBusVariant>())
        return QStringLiteral("v");
    // Null for a type that D-Bus has no signature for; the empty string returned then matches no
    // row.
    const char* type = QDBusMetaType::typeToSignature(value.metaType());
    return type ? QString::fromLatin1(type) : QString();
}

QDBusMessage invalidArguments(const QDBusMessage& message, const QString& text) {
    return message.createErrorReply(QDBusError::InvalidArgs, text);
}

// An empty interface puts the values of both interfaces into one map; as their names differ, none
// overwrites another.
QVariantMap valuesOf(const MprisPlayer& player, const QString& interface) {
    QVariantMap values;
    for (const Property& property : kPropertyTable)
        if (interface.isEmpty() || interface == nameOf(property.interface))
            values.insert(QLatin1String(property.name), property.read(player));
    return values;
}

} // namespace

MprisObject::MprisObject(MprisPlayer& player, QObject* parent)
    : QDBusVirtualObject(parent), player_(player) {
    // Connected from the start, though tellChanges() returns at once until publishOn() has stored
    // a bus.
    connect(&player_, &MprisPlayer::changed, this, &MprisObject::tellChanges);
}

// The values at this moment count as told: no signal goes out for them, and clients read them with
// Get or GetAll. The list is emptied first, so that its places match the table's rows even after a
// second call.
void MprisObject::publishOn(const QDBusConnection& bus) {
    bus_ = bus;
    told_.clear();
    for (const Property& property : kPropertyTable)
        told_.append(property.read(player_));
}

// Returns the interface elements alone, without a node element around them, as Qt expects from a
// virtual object.
QString MprisObject::introspect(const QString&) const {
    QString xml;
    for (const Interface interface : {Interface::Root, Interface::Player}) {
        xml += QStringLiteral("  <interface name=\"%1\">\n").arg(nameOf(interface));
        for (const Method& method : kMethods) {
            if (method.interface != interface)
                continue;
            xml += QStringLiteral("    <method name=\"%1\">\n").arg(QLatin1String(method.name));
            for (const Argument& argument : method.arguments)
                if (argument.type)
                    xml += QStringLiteral("      <arg name=\"%1\" type=\"%2\" direction=\"in\"/>\n")
                               .arg(QLatin1String(argument.name), QLatin1String(argument.type));
            xml += QStringLiteral("    </method>\n");
        }
        // Signals have no table, so the one of the Player interface is written out here.
        if (interface == Interface::Player)
            xml += QStringLiteral("    <signal name=\"Seeked\">\n"
                                  "      <arg name=\"Position\" type=\"x\"/>\n"
                                  "    </signal>\n");
        for (const Property& property : kPropertyTable) {
            if (property.interface != interface)
                continue;
            xml += QStringLiteral("    <property name=\"%1\" type=\"%2\" access=\"%3\"")
                       .arg(QLatin1String(property.name), QLatin1String(property.type),
                            property.write ? QStringLiteral("readwrite") : QStringLiteral("read"));
            // An ordinary property closes its element at once. One that is not told when it
            // changes, as Position, stays open for the annotation that lets clients know they must
            // ask for it.
            xml +=
                property.toldWhenChanged
                    ? QStringLiteral("/>\n")
                    : QStringLiteral(">\n      <annotation name=\"org.freedesktop.DBus.Property."
                                     "EmitsChangedSignal\" value=\"false\"/>\n    </property>\n");
        }
        xml += QStringLiteral("  </interface>\n");
    }
    return xml;
}

// False leaves the message to Qt; true means it was dealt with here, errors included.
bool MprisObject::handleMessage(const QDBusMessage& message, const QDBusConnection& connection) {
    if (message.type() != QDBusMessage::MethodCallMessage)
        return false;
    const QString interface = message.interface();
    // D-Bus lets a caller leave out the interface, so such a call is sorted by its member name: a
    // bare Ping goes to Qt, a bare Get to properties(), a bare Play to call().
    if (interface == kIntrospectable || interface == kPeer ||
        (interface.isEmpty() && (message.member() == QLatin1String("Introspect") ||
                                 message.member() == QLatin1String("Ping") ||
                                 message.member() == QLatin1String("GetMachineId"))))
        return false;
    const bool asksProperties =
        interface == kProperties ||
        (interface.isEmpty() &&
         QStringList{QStringLiteral("Get"), QStringLiteral("GetAll"), QStringLiteral("Set")}
             .contains(message.member()));
    const QDBusMessage reply = asksProperties ? properties(message) : call(message);
    // The call has been carried out by now in either case; a caller that wants no reply is not
    // told of an error either.
    if (message.isReplyRequired())
        connection.send(reply);
    return true;
}

QDBusMessage MprisObject::call(const QDBusMessage& message) {
    const QString interface = message.interface();
    if (!interface.isEmpty() && !isOurs(interface))
        return message.createErrorReply(
            QDBusError::UnknownInterface,
            tr("%1 has no interface %2").arg(QLatin1String(kPath), interface));
    for (const Method& method : kMethods) {
        if ((!interface.isEmpty() && interface != nameOf(method.interface)) ||
            message.member() != QLatin1String(method.name))
            continue;
        const QString signature = signatureOf(method);
        // Compared as a whole before anything runs: SetPosition called with "x" alone gets
        // "SetPosition takes (ox), not (x)".
        if (message.signature() != signature)
            return invalidArguments(
                message, tr("%1 takes (%2), not (%3)")
                             .arg(QLatin1String(method.name), signature, message.signature()));
        // Comes after the signature check, so OpenUri reports wrong arguments first and
        // NotSupported only for a well-formed call.
        if (!method.run)
            return message.createErrorReply(
                QDBusError::NotSupported,
                tr("Kanalino does not support %1").arg(QLatin1String(method.name)));
        // run returns nothing, so the reply says that the request was handed to the player, not
        // what came of it.
        method.run(player_);
        return message.createReply();
    }
    return message.createErrorReply(
        QDBusError::UnknownMethod,
        tr("%1 has no method %2")
            .arg(interface.isEmpty() ? QLatin1String(kPath) : interface, message.member()));
}

QDBusMessage MprisObject::properties(const QDBusMessage& message) {
    const QString member = message.member();
    const QString signature = message.signature();
    const QVariantList arguments = message.arguments();
    const QString wanted = member == QLatin1String("Get")      ? QStringLiteral("ss")
                           : member == QLatin1String("GetAll") ? QStringLiteral("s")
                           : member == QLatin1String("Set")    ? QStringLiteral("ssv")
                                                               : QString();
    // Reached only when the caller named the Properties interface: without an interface,
    // handleMessage() sends just Get, GetAll and Set here.
    if (wanted.isEmpty())
        return message.createErrorReply(QDBusError::UnknownMethod,
                                        tr("%1 has no method %2").arg(kProperties, member));
    // This check makes the at() calls below valid: GetAll has one argument, Get two and Set three,
    // each of the expected type.
    if (signature != wanted)
        return invalidArguments(message,
                                tr("%1 takes (%2), not (%3)").arg(member, wanted, signature));
    const QString interface = arguments.at(0).toString();
    if (member == QLatin1String("GetAll")) {
        if (interface.isEmpty() || isOurs(interface))
            return message.createReply(QVariant(valuesOf(player_, interface)));
        // The bus's own interfaces have no properties.
        if (interface == kProperties || interface == kIntrospectable || interface == kPeer)
            return message.createReply(QVariant(QVariantMap()));
        return message.createErrorReply(
            QDBusError::UnknownInterface,
            tr("%1 has no interface %2").arg(QLatin1String(kPath), interface));
    }
    const QString name = arguments.at(1).toString();
    const Property* property = propertyNamed(interface, name);
    if (!property) {
        // The lookup also fails for an interface that is not served here, so the two errors are
        // told apart at this point.
        if (!interface.isEmpty() && !isOurs(interface))
            return message.createErrorReply(
                QDBusError::UnknownInterface,
                tr("%1 has no interface %2").arg(QLatin1String(kPath), interface));
        return message.createErrorReply(QDBusError::UnknownProperty,
                                        tr("%1 has no property %2").arg(interface, name));
    }
    // Get's reply is of type "v", hence the wrapping; in GetAll's map Qt does that for each value.
    if (member == QLatin1String("Get"))
        return message.createReply(QVariant::fromValue(QDBusVariant(property->read(player_))));
    if (!property->write)
        return message.createErrorReply(QDBusError::PropertyReadOnly,
                                        tr("%1 is read-only").arg(name));
    const QVariant value = arguments.at(2).value<QDBusVariant>().variant();
    const QString given = typeOf(value);
    // Nothing is converted: the integer 1 for Volume is "i" where "d" is wanted, and is refused.
    if (given != QLatin1String(property->type))
        return invalidArguments(
            message,
            tr("%1 is of type %2, not %3").arg(name, QLatin1String(property->type), given));
    const QString refused = property->write(player_, value);
    if (!refused.isEmpty())
        return invalidArguments(message, refused);
    // No change is signalled from here: that is left to tellChanges(), when the player reports
    // one.
    return message.createReply();
}

// The player's signal does not say what changed, so the rows are read again and compared with
// told_. If only Volume went from 0.4 to 0.5, one signal goes out, for the Player interface, with
// Volume alone in its map; if nothing differs, none does.
void MprisObject::tellChanges() {
    if (!bus_)
        return;
    QVariantMap changed[std::size(kInterfaces)];
    for (qsizetype row = 0; row < qsizetype(std::size(kPropertyTable)); ++row) {
        const Property& property = kPropertyTable[row];
        if (!property.toldWhenChanged)
            continue;
        QVariant value = property.read(player_);
        if (value == told_.at(row))
            continue;
        changed[int(property.interface)].insert(QLatin1String(property.name), value);
        // Must follow the insert above, which still needs the value. Storing it makes the next
        // comparison start from what clients have been told.
        told_[row] = std::move(value);
    }
    // PropertiesChanged speaks for a single interface, so changes in both take two signals.
    for (const Interface interface : {Interface::Root, Interface::Player}) {
        if (changed[int(interface)].isEmpty())
            continue;
        QDBusMessage signal = QDBusMessage::createSignal(QLatin1String(kPath), kProperties,
                                                         QStringLiteral("PropertiesChanged"));
        // The last list is for properties named as changed without their new value; it stays empty
        // because the map carries the values.
        signal << QString(nameOf(interface)) << changed[int(interface)] << QStringList();
        bus_->send(signal);
    }
}

} // namespace kanalino
