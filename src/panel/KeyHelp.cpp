/*
 * Builds the help texts for panel actions, from a single name up to the whole keyboard-mode table.
 * The source depends on the kind of action: key commands take their effect from the key name,
 * tools take both texts from the tool table, and the rest use a local array indexed by the
 * enumeration value. Keyboard keys are read from KeyboardMode::bindings(), so tooltips and table
 * follow the bindings that are really polled.
 */
#include "panel/KeyHelp.h"

#include "panel/KeyboardMode.h"

#include <algorithm>
#include <array>

namespace kanalino {

namespace {

struct ActionText {
    const char* name;
    const char* effect; // nullptr: a key command, which says which key it sends
};

// One line per PanelAction up to the tools (whose texts are in the tool table), in the order
// of the enumeration.
constexpr std::array<ActionText, 33> kActionTexts{{
    {"Digit 1", nullptr},
    {"Digit 2", nullptr},
    {"Digit 3", nullptr},
    {"Digit 4", nullptr},
    {"Digit 5", nullptr},
    {"Digit 6", nullptr},
    {"Digit 7", nullptr},
    {"Digit 8", nullptr},
    {"Digit 9", nullptr},
    {"Digit 0", nullptr},
    {"Red", nullptr},
    {"Green", nullptr},
    {"Yellow", nullptr},
    {"Blue", nullptr},
    {"Up", nullptr},
    {"Down", nullptr},
    {"Left", nullptr},
    {"Right", nullptr},
    {"OK", nullptr},
    {"Home", nullptr},
    {"Help", nullptr},
    {"Setup", nullptr},
    {"Mute", nullptr},
    {"Volume up", nullptr},
    {"Volume down", nullptr},
    {"Power", nullptr},
    {"Record", "starts or stops a recording (a series of keys)"},
    {"Scart", "switches the box to the scart input (a series of keys)"},
    {"Hide to the notification area", "hides the window to the notification area"},
    {"Show the message on the television", "shows the message on the television"},
    {"Log in to the box again", "logs in to the box again"},
    {"Quit Kanalino", "ends Kanalino at once"},
    {"", ""},
}};
// Stops the build when an action is added before FirstTool without resizing the array. It compares
// counts only, so two swapped rows would pass unnoticed.
static_assert(static_cast<std::size_t>(PanelAction::FirstTool) == kActionTexts.size(),
              "one text per panel action before the tools, in the order of PanelAction");

// Keys that are no letter or digit, by virtual-key code; the order is the table's order.
struct NamedKey {
    int virtualKey;
    const char* name;
};
constexpr NamedKey kNamedKeys[] = {
    {0x26, "Up arrow"},    {0x28, "Down arrow"}, {0x25, "Left arrow"},
    {0x27, "Right arrow"}, {0x24, "Home"},       {0x23, "End"},
};

QString keyName(int virtualKey) {
    for (const NamedKey& key : kNamedKeys) {
        if (key.virtualKey == virtualKey)
            return QString::fromLatin1(key.name);
    }
    return QString(QChar(virtualKey)); // letters and digits are their own codes
}

// Named keys first, then the digits as the remote lays them out (1 to 9, then 0), then letters.
int tableRank(int virtualKey) {
    // The ranks lie in separate bands: 0 to 5 for named keys, 101 to 110 for digits, and 200 plus
    // the code for the rest. '1' gives 101, '0' gives 110 and 'A' (65) gives 265.
    for (std::size_t i = 0; i < std::size(kNamedKeys); ++i) {
        if (kNamedKeys[i].virtualKey == virtualKey)
            return static_cast<int>(i);
    }
    if (virtualKey == '0')
        return 100 + 10;
    if (virtualKey >= '1' && virtualKey <= '9')
        return 100 + virtualKey - '0';
    return 200 + virtualKey;
}

// Only for actions below FirstTool: the index is not checked, so callers must rule out tools with
// launchedTool first.
const ActionText& textOf(PanelAction action) {
    return kActionTexts[static_cast<std::size_t>(action)];
}

} // namespace

QString nameOf(PanelAction action) {
    if (const std::optional<ToolId> tool = launchedTool(action))
        return QString::fromUtf8(toolOf(*tool).helpName);
    return QString::fromUtf8(textOf(action).name);
}

QString effectOf(PanelAction action) {
    // Key commands must be answered before the array is consulted, because their effect there is
    // null.
    if (const char* key = keyNameOf(action))
        return QStringLiteral("sends %1").arg(QLatin1String(key));
    if (const std::optional<ToolId> tool = launchedTool(action))
        return QString::fromUtf8(toolOf(*tool).helpEffect);
    return QString::fromUtf8(textOf(action).effect);
}

// Searches in polling order, so if two keys were bound to one action, the one polled first would
// be named.
QString keyboardKeyOf(PanelAction action) {
    for (const KeyboardMode::Binding& binding : KeyboardMode::bindings()) {
        if (binding.action == action)
            return keyName(binding.virtualKey);
    }
    return {};
}

QString toolTipOf(const HotZone& zone) {
    const QString name = nameOf(zone.action);
    const QString key = keyboardKeyOf(zone.action);
    // SendMessage has no binding and shows its name alone. The nameless rim also leaves here, with
    // an empty text.
    if (name.isEmpty() || key.isEmpty())
        return name;
    return QStringLiteral("%1 \u2014 %2 in keyboard mode").arg(name, key);
}

std::vector<KeyboardModeRow> keyboardModeTable() {
    // This is a vector of its own, so sorting it leaves the polling order alone.
    auto bindings = KeyboardMode::bindings();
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
        // The key name is fetched again from the action so that it can be set in backquotes; rows
        // without a key command reuse their effect text unchanged.
        const char* keyCommand = keyNameOf(row.action);
        const QString effect =
            keyCommand ? QStringLiteral("sends `%1`").arg(QLatin1String(keyCommand)) : row.effect;
        table += QStringLiteral("| %1 | %2 | %3 |\n").arg(row.keyboardKey, row.name, effect);
    }
    return table;
}

} // namespace kanalino
