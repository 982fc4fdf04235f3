/*
 * Turns a list of arguments into one result: an ordinary start, a text to print, an error text, or
 * a command. Two tables feed the parser, one of the program's options and one of Qt's, and the
 * first is walked again after parsing to build the command. Checks run in a fixed order and the
 * first one that fails or answers ends the reading, so a returned command has passed all of them.
 * Nothing is printed or sent here; the caller acts on the result.
 */
#include "app/CommandLine.h"

#include "panel/PanelAction.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <array>

namespace kanalino {

namespace {

using Action = RemoteCommand::Action;

// A text of the option table, marked for translation there.
QString translated(const char* text) {
    // The context has to be the one the table's texts are marked with, or the lookup finds no
    // translation and gives back the English text.
    return QCoreApplication::translate("CommandLine", text);
}

// The program's options, one row each; `action` is what a command with it does (None: --box,
// which names the box the others go to; or an option this process answers alone).
struct OptionRow {
    const char* name;
    const char* valueName; // nullptr: the option takes no value
    const char* description;
    Action action;
};

// The order of the rows counts: the options are registered in it and later read in it, which also
// settles how an error lists them. The texts are only marked here and get translated when the
// parser is set up.
constexpr std::array kOptions{
    OptionRow{"key", QT_TRANSLATE_NOOP("CommandLine", "NAME"),
              QT_TRANSLATE_NOOP("CommandLine",
                                "Sends the box a key of the remote (--list-keys names them)."),
              Action::Key},
    OptionRow{"message", QT_TRANSLATE_NOOP("CommandLine", "TEXT"),
              QT_TRANSLATE_NOOP("CommandLine", "Shows TEXT on the television."), Action::Message},
    OptionRow{"channel", QT_TRANSLATE_NOOP("CommandLine", "NAME"),
              QT_TRANSLATE_NOOP("CommandLine",
                                "Switches the box to the channel of that name (without regard to "
                                "letter case and accents; the first that holds it)."),
              Action::Channel},
    OptionRow{"box", QT_TRANSLATE_NOOP("CommandLine", "NAME|ADDRESS"),
              QT_TRANSLATE_NOOP("CommandLine",
                                "Makes a known box current (by its name or address), or the box at "
                                "ADDRESS; the other options then go to it."),
              Action::None},
    OptionRow{"wake", nullptr,
              QT_TRANSLATE_NOOP("CommandLine", "Wakes the box (Wake-on-LAN, as \"Wake the box\")."),
              Action::Wake},
    OptionRow{"show", nullptr, QT_TRANSLATE_NOOP("CommandLine", "Brings the remote forward."),
              Action::Show},
    OptionRow{
        "quit", nullptr,
        QT_TRANSLATE_NOOP("CommandLine",
                          "Ends the running copy, which writes its settings as \"Quit\" does."),
        Action::Quit},
    OptionRow{"status", nullptr,
              QT_TRANSLATE_NOOP("CommandLine",
                                "Prints what the status light says, and what is on now and next."),
              Action::Status},
};

const QString kListKeys = QStringLiteral("list-keys");
const QString kBox = QStringLiteral("box");

// Qt's own options for a program with windows, which a start may be given as before; hidden
// from the help.
struct QtOption {
    const char* name;
    // Has to be right for each row: were "platform" marked as taking none, the word after it would
    // be left over and refused as an unexpected argument.
    bool takesValue;
};
constexpr std::array kQtOptions{
    QtOption{"platform", true},        QtOption{"platformpluginpath", true},
    QtOption{"platformtheme", true},   QtOption{"plugin", true},
    QtOption{"display", true},         QtOption{"style", true},
    QtOption{"stylesheet", true},      QtOption{"session", true},
    QtOption{"qwindowgeometry", true}, QtOption{"qwindowtitle", true},
    QtOption{"qwindowicon", true},     QtOption{"reverse", false},
    QtOption{"widgetcount", false},
};

// The longest message: what the message box itself takes.
constexpr qsizetype kLongestMessage = 32767;
const QString kKeyPrefix = QStringLiteral("KEY_");

// Cuts as many characters as the prefix has, without looking at them, so "KEY_OK" gives "OK". It
// relies on each wire name starting with the prefix.
QString shortKeyName(const char* wireName) {
    return QString::fromLatin1(wireName).mid(kKeyPrefix.size());
}

// On one line, parted by spaces, to fit inside the error for an unknown key.
QString keyList() {
    QStringList names;
    for (const RemoteKey& key : remoteKeys())
        names << shortKeyName(key.wireName);
    return names.join(u' ');
}

// One line for each key. The negative width pads the short name on the right to 14 characters, so
// "OK" is followed by 12 spaces and the shown names line up.
QString keyTable() {
    QString text;
    for (const RemoteKey& key : remoteKeys())
        text += QStringLiteral("%1%2\n")
                    .arg(shortKeyName(key.wireName), -14)
                    .arg(QCoreApplication::translate("KeyHelp", key.shownName));
    return text;
}

// Puts the program's name before the text and the hint about --help after it; the command in the
// result stays at its defaults.
CommandLine usageError(const QString& text) {
    return {CommandLine::Kind::UsageError,
            QCoreApplication::translate("CommandLine",
                                        "kanalino: %1\nTry 'kanalino --help' for more information.")
                .arg(text),
            {}};
}

} // namespace

// Brings the name into the wire form first and compares after that: " ok " becomes "OK", then
// "KEY_OK". Because the name is put in upper case, a wire name with a small letter in it would not
// be found.
QString keyNamed(const QString& name) {
    QString wanted = name.trimmed().toUpper();
    if (!wanted.startsWith(kKeyPrefix))
        wanted.prepend(kKeyPrefix);
    for (const RemoteKey& key : remoteKeys())
        if (wanted == QLatin1String(key.wireName))
            return wanted;
    return {};
}

// Registers the options, parses, answers the ones that only print, then builds the command and
// checks its argument. Faults in the syntax come before everything else, so --help beside an
// unknown option gives the error and not the help.
CommandLine readCommandLine(const QStringList& arguments) {
    QCommandLineParser parser;
    // Qt's own options are usually written with one dash. Without this mode "-platform" would be
    // read as a row of one-letter options; with it "-key OK" works like "--key OK" too.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(QCoreApplication::translate(
        "CommandLine",
        "A remote control for a set-top box. Without options it shows the remote; with one, "
        "the running copy carries it out (or this one, once started) and this process ends."));
    // Not Qt's help option, which adds a --help-all for Qt's own options that a command of
    // this program does not take.
    const QCommandLineOption help(
        {QStringLiteral("h"), QStringLiteral("help")},
        QCoreApplication::translate("CommandLine", "Displays this help."));
    parser.addOption(help);
    const QCommandLineOption version = parser.addVersionOption();
    for (const OptionRow& row : kOptions) {
        QCommandLineOption option(QString::fromLatin1(row.name), translated(row.description));
        // A value name is what makes the parser demand a value; an option without one is a plain
        // switch.
        if (row.valueName)
            option.setValueName(translated(row.valueName));
        parser.addOption(option);
    }
    parser.addOption(
        {kListKeys, QCoreApplication::translate("CommandLine",
                                                "Prints the names of the keys that --key takes.")});
    for (const QtOption& qt : kQtOptions) {
        QCommandLineOption option(QString::fromLatin1(qt.name));
        if (qt.takesValue)
            option.setValueName(QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }

    // parse() only reports a fault, where process() would print it and end the program itself. It
    // skips the first entry as the program's name, so one is put in front of the arguments.
    if (!parser.parse(QStringList{QStringLiteral("kanalino")} + arguments))
        return usageError(parser.errorText());
    if (!parser.positionalArguments().isEmpty())
        return usageError(QCoreApplication::translate("CommandLine", "unexpected argument '%1'")
                              .arg(parser.positionalArguments().first()));
    if (parser.isSet(help)) {
        // The first line names the program as people type it, whatever its file is called.
        QString text = parser.helpText();
        // Replaces up to the first line break and leaves the break itself, so the list of options
        // still starts on its own line.
        text.replace(0, text.indexOf(u'\n'),
                     QCoreApplication::translate("CommandLine", "Usage: kanalino [option]"));
        return {CommandLine::Kind::Print, text, {}};
    }
    if (parser.isSet(version))
        return {CommandLine::Kind::Print,
                QStringLiteral("Kanalino %1.%2.%3\n")
                    .arg(KANALINO_VERSION_MAJOR)
                    .arg(KANALINO_VERSION_MINOR)
                    .arg(KANALINO_VERSION_PATCH),
                {}};
    if (parser.isSet(kListKeys))
        return {CommandLine::Kind::Print, keyTable(), {}};

    // Stays an ordinary start unless a row of the table below turns up, so Qt's options alone
    // change nothing here.
    CommandLine line;
    QStringList actions;
    for (const OptionRow& row : kOptions) {
        const QString name = QString::fromLatin1(row.name);
        const QStringList values = parser.values(name);
        // An option with a value counts once for each value: "--key OK --key UP" gives 2 and is
        // refused. A switch only tells whether it was set, so giving it twice still counts as 1.
        const int times = row.valueName ? int(values.size()) : int(parser.isSet(name));
        if (times > 1)
            return usageError(
                QCoreApplication::translate("CommandLine", "--%1 may be given once").arg(name));
        if (times == 0)
            continue;
        // Set before the row's action is looked at, so --box alone is a command as well.
        line.kind = CommandLine::Kind::Command;
        const QString value = row.valueName ? values.first() : QString();
        // Blank values stop here, which the search for a channel relies on: every name contains
        // the empty text, so the first channel would match.
        if (row.valueName && value.trimmed().isEmpty())
            return usageError(
                QCoreApplication::translate("CommandLine", "--%1 needs a value").arg(name));
        // The box is not counted as an action, which lets it go with one: "--box NAME --key OK" is
        // a single command.
        if (row.action == Action::None) {
            line.command.box = value.trimmed();
            continue;
        }
        actions << QStringLiteral("--") + name;
        line.command.action = row.action;
        // Kept as typed, since spaces around a message belong to it; keys and channel names are
        // trimmed further down.
        line.command.argument = value;
    }
    // Checked after the loop so that the error can name all the actions given. They appear in the
    // table's order: "--status --key OK" is answered with "--key --status". Until this check the
    // command holds just the last of them.
    if (actions.size() > 1)
        return usageError(
            QCoreApplication::translate("CommandLine", "%1 cannot be given together: one at a time")
                .arg(actions.join(u' ')));
    RemoteCommand& command = line.command;
    // From here on the command carries the wire name, so "ok" leaves as "KEY_OK" and whoever
    // carries it out need not look it up again.
    if (command.action == Action::Key) {
        const QString key = keyNamed(command.argument);
        if (key.isEmpty())
            return usageError(
                QCoreApplication::translate("CommandLine", "there is no key '%1'; the keys are: %2")
                    .arg(command.argument, keyList()));
        command.argument = key;
    }
    // The size counts UTF-16 units, so an emoji outside the basic plane takes two. A message of
    // 32767 units passes and one of 32768 is refused rather than cut.
    if (command.action == Action::Message && command.argument.size() > kLongestMessage)
        return usageError(QCoreApplication::translate(
                              "CommandLine", "a message has at most %1 characters; this one has %2")
                              .arg(kLongestMessage)
                              .arg(command.argument.size()));
    if (command.action == Action::Channel)
        command.argument = command.argument.trimmed();
    return line;
}

} // namespace kanalino
