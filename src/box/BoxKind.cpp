/*
 * Holds what differs between the HTTP kinds of box as a table of request targets and function
 * pointers, so that callers work through a row without asking which kind it is. Small adapters
 * build the key and popup targets and turn the parsers' results into a BoxStatus. The stored name
 * picks the kind, and the kind picks the row.
 */
#include "box/BoxKind.h"

#include "box/BoxAnswers.h"
#include "box/Enigma2Keys.h"
#include "box/PopupSender.h"

namespace kanalino {

namespace {

// Key names are the painted keys' own: letters, digits and '_'.
bool isKeyName(const QString& keyName) {
    if (keyName.isEmpty() || keyName.size() > 32)
        return false;
    for (const QChar c : keyName) {
        const char16_t u = c.unicode();
        if (!((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') ||
              u == '_'))
            return false;
    }
    return true;
}

QByteArray neutrinoKey(const QString& keyName) {
    if (!isKeyName(keyName))
        return {};
    // The name enters the query unescaped, which works because isKeyName admits only ASCII
    // letters, digits and '_': "KEY_OK" gives "/control/rcem?KEY_OK".
    return QByteArrayLiteral("/control/rcem?") + keyName.toLatin1();
}

QByteArray enigma2Key(const QString& keyName) {
    const int code = enigma2KeyCode(keyName);
    // Code 0 stands for a key this box does not have; the empty target tells the caller so.
    if (code == 0)
        return {};
    return QByteArrayLiteral("/api/remotecontrol?command=") + QByteArray::number(code);
}

QByteArray neutrinoPopup(const QString& text) {
    return QByteArrayLiteral("/control/message?popup=") + encodePopupTextUtf8(text);
}

QByteArray enigma2Popup(const QString& text) {
    return QByteArrayLiteral("/api/message?text=") + encodePopupTextUtf8(text) +
           QByteArrayLiteral("&type=1&timeout=10");
}

std::optional<BoxStatus> neutrinoStatus(const QByteArray& body) {
    const auto standby = neutrinoInStandby(body);
    if (!standby)
        return std::nullopt;
    // This answer carries no channel, so the name is left empty; the row's two channel targets
    // lead to it.
    return BoxStatus{*standby ? BoxStatus::State::Standby : BoxStatus::State::Running, {}};
}

std::optional<BoxStatus> enigma2StatusOf(const QByteArray& body) {
    const auto status = enigma2Status(body);
    if (!status)
        return std::nullopt;
    // The channel is dropped in standby, even if the answer names one.
    if (status->inStandby)
        return BoxStatus{BoxStatus::State::Standby, {}};
    return BoxStatus{BoxStatus::State::Running, status->channel};
}

// The values are matched to BoxKindRow's fields by position, so both must keep the same order.
// Telnet has no row, which is how httpKindRow comes to return nullptr for it.
constexpr BoxKindRow kHttpKinds[] = {
    {BoxKind::Neutrino, "neutrino", &neutrinoKey, &isNeutrinoOk, &neutrinoPopup, "/control/standby",
     &neutrinoStatus, "/control/zapto", "/control/channellist", "/control/info?hwinfo",
     &neutrinoMac},
    {BoxKind::Enigma2, "enigma2", &enigma2Key, &isEnigma2Ok, &enigma2Popup, "/api/statusinfo",
     &enigma2StatusOf, "", "", "/api/deviceinfo", &enigma2Mac},
};

} // namespace

BoxKind boxKindNamed(const std::optional<QString>& stored) {
    if (!stored)
        return BoxKind::Telnet;
    const QString name = stored->trimmed();
    for (const BoxKindRow& row : kHttpKinds)
        if (name.compare(QLatin1String(row.name), Qt::CaseInsensitive) == 0)
            return row.kind;
    return BoxKind::Telnet;
}

const BoxKindRow* httpKindRow(BoxKind kind) {
    for (const BoxKindRow& row : kHttpKinds)
        if (row.kind == kind)
            return &row;
    return nullptr;
}

} // namespace kanalino
