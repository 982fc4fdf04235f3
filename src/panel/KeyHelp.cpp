/*
 * Turns panel actions into the texts a person reads: names, effects, tooltips and the
 * keyboard-mode table. An action's wording comes from its row among the remote's keys, the tools
 * or the operations, while its keyboard key comes from the bindings that keyboard mode polls. The
 * table is built from these single lookups, and the Markdown from the sorted table. Nothing is
 * cached, so each call translates afresh.
 */
#include "panel/KeyHelp.h"

#include "panel/KeyboardMode.h"
#include "platform/VirtualKeys.h"

#include <QCoreApplication>

#include <algorithm>
#include <array>

namespace kanalino {

namespace {

// The tables hold English; a person reads them in the desktop's language.
QString translated(const char* text) {
    // Empty text becomes an empty string without a lookup, so callers can test for it with
    // isEmpty().
    return *text ? QCoreApplication::translate("KeyHelp", text) : QString();
}

// Keys that are no letter or digit, as the keyboard's own labels call them; the order is the
// table's order.
struct NamedKey {
    int virtualKey;
    const char* name;
};
// A row's position is also its sorting rank. The names have a translation context of their own,
// because "Home" here is the keyboard key and not the remote's.
constexpr NamedKey kNamedKeys[] = {
    {vk::Up, QT_TRANSLATE_NOOP("KeyboardKey", "Up arrow")},
    {vk::Down, QT_TRANSLATE_NOOP("KeyboardKey", "Down arrow")},
    {vk::Left, QT_TRANSLATE_NOOP("KeyboardKey", "Left arrow")},
    {vk::Right, QT_TRANSLATE_NOOP("KeyboardKey", "Right arrow")},
    {vk::Home, QT_TRANSLATE_NOOP("KeyboardKey", "Home")},
    {vk::End, QT_TRANSLATE_NOOP("KeyboardKey", "End")},
};

QString keyName(int virtualKey) {
    for (const NamedKey& key : kNamedKeys) {
        if (key.virtualKey == virtualKey)
            return QCoreApplication::translate("KeyboardKey", key.name);
    }
    return QString(QChar(virtualKey)); // letters and digits are their own codes
}

// Named keys first, then the digits as the remote lays them out (1 to 9, then 0), then letters.
int tableRank(int virtualKey) {
    for (std::size_t i = 0; i < std::size(kNamedKeys); ++i) {
        if (kNamedKeys[i].virtualKey == virtualKey)
            return static_cast<int>(i);
    }
    // '0' has the lowest digit code but ranks 110, after '1' to '9' at 101 to 109. 'A' (65) ranks
    // 265, so the groups cannot overlap.
    if (virtualKey == '0')
        return 100 + 10;
    if (virtualKey >= '1' && virtualKey <= '9')
        return 100 + virtualKey - '0';
    return 200 + virtualKey;
}

const Operation* operationOf(PanelAction action) {
    for (const Operation& operation : operations())
        if (operation.action == action)
            return &operation;
    return nullptr;
}

} // namespace

QString nameOf(PanelAction action) {
    if (const RemoteKey* key = remoteKeyOf(action))
        return translated(key->shownName);
    if (const std::optional<ToolId> tool = launchedTool(action))
        return translated(toolOf(*tool).helpName);
    // Null for a value outside all three groups; Nothing has a row, whose texts are empty.
    const Operation* operation = operationOf(action);
    return operation ? translated(operation->shownName) : QString();
}

QString effectOf(PanelAction action) {
    if (const char* key = keyNameOf(action))
        return QCoreApplication::translate("KeyHelp", "sends %1").arg(QLatin1String(key));
    if (const std::optional<ToolId> tool = launchedTool(action))
        return translated(toolOf(*tool).helpEffect);
    const Operation* operation = operationOf(action);
    return operation ? translated(operation->effect) : QString();
}

// Searches the polled entries rather than the action's row, so a key given in a row is named only
// if keyboard mode polls it.
QString keyboardKeyNameOf(PanelAction action) {
    for (const KeyboardMode::Binding& binding : KeyboardMode::bindings()) {
        if (binding.action == action)
            return keyName(binding.virtualKey);
    }
    return {};
}

QString toolTipOf(const HotZone& zone) {
    const QString name = nameOf(zone.action);
    const QString key = keyboardKeyNameOf(zone.action);
    if (name.isEmpty() || key.isEmpty())
        return name;
    // One arg() call fills both places, so a "%2" inside the name would not be replaced.
    return QCoreApplication::translate("KeyHelp", "%1 \u2014 %2 in keyboard mode").arg(name, key);
}

std::vector<KeyboardModeRow> keyboardModeTable() {
    auto bindings = KeyboardMode::bindings();
    // Sorts a copy, so the polling order stays as it is; bindings of equal rank keep that order.
    std::stable_sort(bindings.begin(), bindings.end(), [](const auto& a, const auto& b) {
        return tableRank(a.virtualKey) < tableRank(b.virtualKey);
    });
    std::vector<KeyboardModeRow> rows;
    rows.reserve(bindings.size());
    for (const KeyboardMode::Binding& binding : bindings)
        rows.push_back({keyName(binding.virtualKey), nameOf(binding.action),
                        effectOf(binding.action), binding.action});
    return rows;
}

QString keyboardModeTableMarkdown() {
    QString table =
        QStringLiteral("| Keyboard key | Key or tool | What it does |\n|---|---|---|\n");
    for (const KeyboardModeRow& row : keyboardModeTable()) {
        // Asked again because the row holds the finished sentence, while the Markdown sets the
        // bare key name in backticks.
        const char* keyCommand = keyNameOf(row.action);
        const QString effect =
            keyCommand ? QStringLiteral("sends `%1`").arg(QLatin1String(keyCommand)) : row.effect;
        table += QStringLiteral("| %1 | %2 | %3 |\n").arg(row.keyboardKey, row.name, effect);
    }
    return table;
}

} // namespace kanalino
