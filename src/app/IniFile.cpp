#include "app/IniFile.h"

#include "app/Cp1252.h"

#include <QFile>
#include <QSaveFile>

namespace kanalino::ini {

namespace {

const QString kSection = QStringLiteral("INI");
constexpr qsizetype kLongestValue = 49;

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r';
}

enum class Kind { Other, Section, Key };

// One line of the file, as byte offsets into the whole text.
struct Line {
    Kind kind = Kind::Other;
    qsizetype start = 0;
    qsizetype contentEnd = 0; // before the line's CR LF or LF
    qsizetype end = 0;        // after it
    QString name;             // section or key name, blanks removed
    qsizetype valueStart = 0; // first byte after the blanks that follow '='
    qsizetype valueEnd = 0;   // before the blanks at the end of the line
    qsizetype section = -1;   // index of the section line a key belongs to
};

qsizetype SkipBlanks(const QByteArray& text, qsizetype from, qsizetype to) {
    while (from < to && IsBlank(text[from]))
        ++from;
    return from;
}

qsizetype TrimEnd(const QByteArray& text, qsizetype from, qsizetype to) {
    while (to > from && IsBlank(text[to - 1]))
        --to;
    return to;
}

QString NameOf(const QByteArray& text, qsizetype from, qsizetype to) {
    from = SkipBlanks(text, from, to);
    to = TrimEnd(text, from, to);
    return FromCp1252(text.mid(from, to - from));
}

QList<Line> Parse(const QByteArray& text) {
    QList<Line> lines;
    qsizetype currentSection = -1;
    qsizetype pos = 0;
    while (pos < text.size()) {
        Line line;
        line.start = pos;
        const qsizetype lf = text.indexOf('\n', pos);
        line.end = lf < 0 ? text.size() : lf + 1;
        line.contentEnd = lf < 0 ? text.size() : lf;
        if (lf > pos && text[lf - 1] == '\r')
            line.contentEnd = lf - 1;
        pos = line.end;

        const qsizetype first = SkipBlanks(text, line.start, line.contentEnd);
        if (first < line.contentEnd && text[first] == '[') {
            // A section name runs to the first ']', or to the end of a line that has none.
            qsizetype close = text.indexOf(']', first + 1);
            if (close < 0 || close > line.contentEnd)
                close = line.contentEnd;
            line.kind = Kind::Section;
            line.name = NameOf(text, first + 1, close);
            currentSection = lines.size();
        } else if (first < line.contentEnd && text[first] != ';') {
            const qsizetype eq = text.indexOf('=', first);
            if (eq >= 0 && eq < line.contentEnd) {
                line.name = NameOf(text, first, eq);
                if (!line.name.isEmpty() && currentSection >= 0) {
                    line.kind = Kind::Key;
                    line.section = currentSection;
                    line.valueStart = SkipBlanks(text, eq + 1, line.contentEnd);
                    line.valueEnd = TrimEnd(text, line.valueStart, line.contentEnd);
                }
            }
        }
        lines.append(line);
    }
    return lines;
}

bool SameName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool InOurSection(const QList<Line>& lines, const Line& line) {
    return line.kind == Kind::Key && SameName(lines[line.section].name, kSection);
}

// The first line of the key in a section "INI"; the first of two equal keys counts.
qsizetype FindKey(const QList<Line>& lines, const QString& key) {
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (InOurSection(lines, lines[i]) && SameName(lines[i].name, key))
            return i;
    }
    return -1;
}

// A key that could not be found again after writing it (or that would break the line
// structure) is refused.
bool UsableKey(const QString& key) {
    const QString trimmed = key.trimmed();
    return !trimmed.isEmpty() && trimmed == key && !key.contains(u'=') && !key.contains(u'\n') &&
           !key.contains(u'\r') && !key.startsWith(u'[') && !key.startsWith(u';');
}

QByteArray LineEndingOf(const QByteArray& text) {
    const qsizetype lf = text.indexOf('\n');
    if (lf > 0 && text[lf - 1] != '\r')
        return "\n";
    return "\r\n";
}

// Sets one key in the file's text, changing nothing but that key's value or adding a line.
void Apply(QByteArray& text, const QString& key, const QString& value) {
    QByteArray bytes = ToCp1252(value);
    // A value stays on its own line.
    const qsizetype lineBreak = bytes.indexOf('\n');
    if (lineBreak >= 0)
        bytes.truncate(lineBreak);
    const qsizetype carriageReturn = bytes.indexOf('\r');
    if (carriageReturn >= 0)
        bytes.truncate(carriageReturn);

    const QList<Line> lines = Parse(text);
    const qsizetype existing = FindKey(lines, key);
    if (existing >= 0) {
        const Line& line = lines[existing];
        text.replace(line.valueStart, line.contentEnd - line.valueStart, bytes);
        return;
    }

    const QByteArray eol = LineEndingOf(text);
    const QByteArray newLine = ToCp1252(key) + '=' + bytes;
    qsizetype section = -1;
    for (qsizetype i = 0; i < lines.size() && section < 0; ++i) {
        if (lines[i].kind == Kind::Section && SameName(lines[i].name, kSection))
            section = i;
    }
    if (section < 0) {
        if (!text.isEmpty() && !text.endsWith('\n'))
            text.append(eol);
        text.append('[' + ToCp1252(kSection) + ']' + eol + newLine + eol);
        return;
    }
    // After the last key of the section, before any blank lines or comments that follow it.
    qsizetype after = section;
    for (qsizetype i = section + 1; i < lines.size() && lines[i].kind != Kind::Section; ++i) {
        if (lines[i].kind == Kind::Key)
            after = i;
    }
    const Line& anchor = lines[after];
    if (anchor.end > anchor.contentEnd)
        text.insert(anchor.end, newLine + eol);
    else
        text.insert(anchor.end, eol + newLine);
}

// The file's bytes; false when it exists but cannot be read, so that a write never replaces
// content it has not seen.
bool Load(const QString& path, QByteArray* text) {
    QFile file(path);
    if (!file.exists()) {
        text->clear();
        return true;
    }
    if (!file.open(QIODevice::ReadOnly))
        return false;
    *text = file.readAll();
    return file.error() == QFileDevice::NoError;
}

void Save(const QString& path, const QByteArray& text) {
    QSaveFile file(path);
    // A writable file in a folder without write access is still written, though not atomically.
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly))
        return;
    if (file.write(text) != text.size()) {
        file.cancelWriting();
        return;
    }
    file.commit();
}

} // namespace

std::optional<QString> ReadSetting(const QString& iniPath, const QString& key) {
    if (!UsableKey(key))
        return std::nullopt;
    QByteArray text;
    if (!Load(iniPath, &text))
        return std::nullopt;
    const QList<Line> lines = Parse(text);
    const qsizetype found = FindKey(lines, key);
    if (found < 0)
        return std::nullopt;
    const Line& line = lines[found];
    QByteArray value = text.mid(line.valueStart, line.valueEnd - line.valueStart);
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
        value = value.mid(1, value.size() - 2);
    value.truncate(kLongestValue);
    value.removeIf([](char c) { return c == '\0'; });
    if (value.isEmpty())
        return std::nullopt;
    return FromCp1252(value);
}

void WriteSettings(const QString& iniPath, const QList<KeyValue>& values) {
    QByteArray text;
    if (!Load(iniPath, &text))
        return;
    const QByteArray before = text;
    for (const KeyValue& kv : values) {
        if (UsableKey(kv.key))
            Apply(text, kv.key, kv.value);
    }
    if (text != before)
        Save(iniPath, text);
}

void WriteSetting(const QString& iniPath, const QString& key, const QString& value) {
    WriteSettings(iniPath, {{key, value}});
}

void WriteSetting(const QString& iniPath, const QString& key, qint32 value) {
    WriteSetting(iniPath, key, QString::number(value));
}

} // namespace kanalino::ini
