#include "settings/ProfileText.h"

#include "text/Windows1252.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace kanalino::profile {

namespace {

enum class Encoding { Windows1252, Utf8, Utf16LE, Utf16BE };

Encoding encodingOf(const QByteArray& raw) {
    if (raw.startsWith("\xEF\xBB\xBF"))
        return Encoding::Utf8;
    if (raw.startsWith("\xFF\xFE"))
        return Encoding::Utf16LE;
    if (raw.startsWith("\xFE\xFF"))
        return Encoding::Utf16BE;
    return Encoding::Windows1252;
}

qsizetype markSize(Encoding encoding) {
    switch (encoding) {
    case Encoding::Windows1252:
        return 0;
    case Encoding::Utf8:
        return 3;
    case Encoding::Utf16LE:
    case Encoding::Utf16BE:
        return 2;
    }
    return 0;
}

// The text of a file is scanned as 8-bit units (Windows-1252 and UTF-8, whose multi-byte
// sequences never contain an ASCII byte) or as UTF-16 units; every character that shapes a
// line is ASCII.
template <typename Unit> using Text = std::basic_string_view<Unit>;
template <typename Unit> using String = std::basic_string<Unit>;

template <typename Unit> unsigned code(Unit c) {
    return static_cast<std::make_unsigned_t<Unit>>(c);
}

template <typename Unit> bool isBlank(Unit c) {
    const unsigned u = code(c);
    return u == ' ' || u == '\t' || u == '\v' || u == '\f' || u == 0x1A;
}

template <typename Unit> bool isLineEnd(Unit c) {
    const unsigned u = code(c);
    return u == '\r' || u == '\n';
}

template <typename Unit> unsigned folded(Unit c) {
    const unsigned u = code(c);
    return u >= 'A' && u <= 'Z' ? u + ('a' - 'A') : u;
}

template <typename Unit> qsizetype skipBlanks(Text<Unit> text, qsizetype from, qsizetype to) {
    while (from < to && isBlank(text[from]))
        ++from;
    return from;
}

template <typename Unit> qsizetype trimEnd(Text<Unit> text, qsizetype from, qsizetype to) {
    while (to > from && isBlank(text[to - 1]))
        --to;
    return to;
}

// Names compare as the profile functions compare them, as C strings: a NUL ends one, so the
// text matches when it starts with the name followed by its end or a NUL. `name` holds no NUL.
template <typename Unit>
bool sameName(Text<Unit> text, qsizetype from, qsizetype to, const String<Unit>& name) {
    const qsizetype length = qsizetype(name.size());
    if (name.empty() || to - from < length || (to - from > length && text[from + length] != 0))
        return false;
    for (qsizetype i = 0; i < length; ++i) {
        if (folded(text[from + i]) != folded(name[i]))
            return false;
    }
    return true;
}

// Text in the file's encoding. Everything written passes through Windows-1252 first, so that
// the file holds what a later read gives back.
template <typename Unit> String<Unit> encode(const QString& text, Encoding encoding) {
    const QByteArray narrow = toWindows1252(text);
    if constexpr (std::is_same_v<Unit, char16_t>) {
        const QString wide = fromWindows1252(narrow);
        return String<Unit>(reinterpret_cast<const char16_t*>(wide.utf16()), wide.size());
    } else if (encoding == Encoding::Utf8) {
        return fromWindows1252(narrow).toUtf8().toStdString();
    } else {
        return narrow.toStdString();
    }
}

// A value as the 8-bit profile functions return it: Windows-1252, '?' for any character the
// code page lacks (one for a whole surrogate pair).
QString throughWindows1252(const QString& text) {
    QString single;
    single.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            single.append(u'?');
            ++i;
        } else {
            single.append(text[i]);
        }
    }
    return fromWindows1252(toWindows1252(single));
}

template <typename Unit> QString decode(Text<Unit> value, Encoding encoding) {
    if constexpr (std::is_same_v<Unit, char16_t>) {
        return throughWindows1252(
            QString(reinterpret_cast<const QChar*>(value.data()), qsizetype(value.size())));
    } else if (encoding == Encoding::Utf8) {
        return throughWindows1252(QString::fromUtf8(value.data(), qsizetype(value.size())));
    } else {
        return fromWindows1252(QByteArray(value.data(), qsizetype(value.size())));
    }
}

// One line: its text and the run of CR and LF bytes that ends it.
struct Line {
    qsizetype start = 0;
    qsizetype contentEnd = 0;
    qsizetype end = 0;
};

// The line-end bytes of one line: the run up to and including its first LF, or its first CR
// when it has no LF (CR LF, LF, CR CR LF, a lone CR).
template <typename Unit> Text<Unit> firstBreak(Text<Unit> text, qsizetype from, qsizetype to) {
    qsizetype lf = from;
    while (lf < to && text[lf] != '\n')
        ++lf;
    return text.substr(from, lf < to ? lf + 1 - from : 1);
}

// The first line of a key in the section.
struct KeyEntry {
    qsizetype lineStart = 0;
    qsizetype lineEnd = 0;     // after the line's own line end
    qsizetype nameEnd = 0;     // after the key's name, before the blanks that follow it
    qsizetype valueStart = -1; // after the '=' and the blanks that follow it; -1: no '='
    qsizetype contentEnd = 0;
};

// What reading and writing need to know of the first section of one name, found in one pass.
struct SectionScan {
    bool found = false;
    Line anchor; // a new key goes after this line: the section's last key line or its header
    std::vector<std::optional<KeyEntry>> keys; // one for each name asked for
};

// The first section of each name, all in one pass over the text; a later section of a name
// already seen is never read or changed.
template <typename Unit>
std::vector<SectionScan> scanSections(Text<Unit> text, const std::vector<String<Unit>>& sections,
                                      const std::vector<std::vector<String<Unit>>>& names) {
    std::vector<SectionScan> scans(sections.size());
    for (std::size_t s = 0; s < sections.size(); ++s)
        scans[s].keys.resize(names[s].size());
    std::size_t unseen = sections.size();
    // The sections asked for that the lines belong to: every one of the name of the last header,
    // at that name's first section.
    std::vector<std::size_t> current;
    const qsizetype size = qsizetype(text.size());
    qsizetype pos = 0;
    // The next CR and the next LF, each searched for again only once the scan has passed it,
    // so that no byte is searched twice for the same character.
    qsizetype nextCr = -1;
    qsizetype nextLf = -1;
    const auto next = [&](Unit c, qsizetype& found) {
        if (found < pos) {
            const std::size_t at = text.find(c, std::size_t(pos));
            found = at == Text<Unit>::npos ? size : qsizetype(at);
        }
        return found;
    };
    while (pos < size) {
        Line line;
        line.start = pos;
        pos = std::min(next(Unit('\r'), nextCr), next(Unit('\n'), nextLf));
        line.contentEnd = pos;
        while (pos < size && isLineEnd(text[pos]))
            ++pos;
        line.end = pos;

        const qsizetype first = skipBlanks(text, line.start, line.contentEnd);
        if (first < line.contentEnd && text[first] == '[') {
            qsizetype close = line.contentEnd - 1;
            while (close > first && text[close] != ']')
                --close;
            if (close > first) {
                // Every section asked for has been read to its end.
                if (!current.empty() && unseen == 0)
                    return scans;
                current.clear();
                const qsizetype nameStart = skipBlanks(text, first + 1, close);
                const qsizetype nameEnd = trimEnd(text, nameStart, close);
                for (std::size_t s = 0; s < sections.size(); ++s) {
                    if (!scans[s].found && sameName(text, nameStart, nameEnd, sections[s])) {
                        scans[s].found = true;
                        scans[s].anchor = line;
                        current.push_back(s);
                        --unseen;
                    }
                }
                continue;
            }
        }
        if (current.empty() || first == line.contentEnd)
            continue;
        // Within the line only: a search to the end of the file for every line without '='
        // would make reading quadratic in the file's size.
        const std::size_t found = text.substr(first, line.contentEnd - first).find(Unit('='));
        const qsizetype equals =
            found == Text<Unit>::npos ? line.contentEnd : first + qsizetype(found);
        KeyEntry key;
        key.lineStart = line.start;
        key.lineEnd =
            line.end > line.contentEnd
                ? line.contentEnd + qsizetype(firstBreak(text, line.contentEnd, line.end).size())
                : line.end;
        key.nameEnd = trimEnd(text, first, equals);
        key.contentEnd = line.contentEnd;
        if (equals < line.contentEnd)
            key.valueStart = skipBlanks(text, equals + 1, line.contentEnd);
        for (const std::size_t s : current) {
            SectionScan& scan = scans[s];
            // A comment before the next section belongs to that section; new keys go above it.
            if (text[first] != ';')
                scan.anchor = line;
            for (std::size_t i = 0; i < names[s].size(); ++i) {
                if (!scan.keys[i] && sameName(text, first, key.nameEnd, names[s][i]))
                    scan.keys[i] = key;
            }
        }
    }
    return scans;
}

// A value as the profile functions see it: the line's text after the '=', blanks at both ends
// of the line left out, up to a NUL (blanks before the NUL stay), without one pair of matching
// quotation marks.
template <typename Unit> struct Value {
    Text<Unit> text;
    bool quoted = false;
};

template <typename Unit> Value<Unit> valueOf(Text<Unit> text, const KeyEntry& key) {
    if (key.valueStart < 0)
        return {};
    const qsizetype lineEnd = trimEnd(text, key.valueStart, key.contentEnd);
    qsizetype end = key.valueStart;
    while (end < lineEnd && text[end] != 0)
        ++end;
    Value<Unit> value{text.substr(key.valueStart, end - key.valueStart)};
    if (value.text.size() >= 2 && (value.text.front() == '"' || value.text.front() == '\'') &&
        value.text.back() == value.text.front()) {
        value.text = value.text.substr(1, value.text.size() - 2);
        value.quoted = true;
    }
    return value;
}

// What the 50-byte buffer of a read holds of a value: at most 49 characters. A quoted value is
// copied with its closing quotation mark, which is dropped afterwards as the buffer's last
// character whenever the whole value fitted; at exactly 49 characters the mark did not fit,
// and the value's own last character goes instead.
QString fitted(QString value, bool quoted) {
    if (quoted && value.size() == kLongestValue)
        value.chop(1);
    value.truncate(kLongestValue);
    return value;
}

// A name that reads back as itself: not empty, no blank at either end, no line end or NUL, and
// not the character that would end it.
bool readsBackAsName(const QString& name, QChar ending) {
    if (name.isEmpty())
        return false;
    const auto blank = [](QChar c) { return isBlank(c.unicode()); };
    if (blank(name.front()) || blank(name.back()))
        return false;
    return std::none_of(name.begin(), name.end(), [ending](QChar c) {
        return c == ending || c == u'\r' || c == u'\n' || c == u'\0';
    });
}

// A key that could not be found again after writing it (or that would break the line
// structure) is refused.
bool usableKey(const QString& key) {
    return !key.startsWith(u'[') && readsBackAsName(key, u'=');
}

// A section's name ends at the last ']'.
bool usableSection(const QString& name) {
    return readsBackAsName(name, u']');
}

// A read drops the blanks at a value's ends and one pair of quotes around it: such a value is
// written in quotes, so that it reads back as it was.
bool readsBackChanged(const QString& value) {
    if (value.isEmpty())
        return false;
    if (isBlank(value.front().unicode()) || isBlank(value.back().unicode()))
        return true;
    return value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') &&
           value.back() == value.front();
}

// What a value written as `stored` reads back as: blanks at its ends left out, one pair of
// matching quotes removed, at most 49 characters, all through Windows-1252.
QString readBack(const QString& stored) {
    qsizetype from = 0;
    qsizetype to = stored.size();
    while (from < to && isBlank(stored[from].unicode()))
        ++from;
    while (to > from && isBlank(stored[to - 1].unicode()))
        --to;
    QString value = stored.mid(from, to - from);
    bool quoted = false;
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') &&
        value.back() == value.front()) {
        value = value.mid(1, value.size() - 2);
        quoted = true;
    }
    return fitted(throughWindows1252(value), quoted);
}

// What a key's line reads back as now.
template <typename Unit> QString readBack(Text<Unit> text, Encoding encoding, const KeyEntry& key) {
    const Value<Unit> stored = valueOf(text, key);
    return fitted(decode<Unit>(stored.text, encoding), stored.quoted);
}

bool sameKey(const QString& a, const QString& b) {
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (folded(a[i].unicode()) != folded(b[i].unicode()))
            return false;
    }
    return true;
}

// The line end that the file already uses, for lines added where no line end is at hand.
template <typename Unit> String<Unit> lineEndOf(Text<Unit> text) {
    qsizetype from = 0;
    const qsizetype size = qsizetype(text.size());
    while (from < size && !isLineEnd(text[from]))
        ++from;
    if (from == size)
        return {Unit('\r'), Unit('\n')};
    qsizetype to = from;
    while (to < size && isLineEnd(text[to]))
        ++to;
    return String<Unit>(firstBreak(text, from, to));
}

template <typename Unit> struct Edit {
    qsizetype from;
    qsizetype to;
    String<Unit> with;
};

// The names asked for, in the file's encoding; a key that can never be found is no name.
template <typename Unit> struct Names {
    std::vector<String<Unit>> sections;
    std::vector<std::vector<String<Unit>>> keys;
};

template <typename Unit>
Names<Unit> encodedNames(const QList<SectionKeys>& asked, Encoding encoding) {
    Names<Unit> names;
    for (const SectionKeys& section : asked) {
        names.sections.push_back(encode<Unit>(section.section, encoding));
        names.keys.emplace_back();
        for (const QString& key : section.keys)
            names.keys.back().push_back(usableKey(key) ? encode<Unit>(key, encoding)
                                                       : String<Unit>());
    }
    return names;
}

// The text after the writes, changing nothing but the keys' lines and adding lines for new
// keys. Each section's writes hold distinct, usable keys.
template <typename Unit>
String<Unit> apply(Text<Unit> text, Encoding encoding, const QList<SectionWrites>& sections) {
    QList<SectionKeys> asked;
    for (const SectionWrites& section : sections) {
        asked.append({section.section, {}});
        for (const KeyValue& kv : section.writes)
            asked.back().keys.append(kv.key);
    }
    const Names<Unit> encoded = encodedNames<Unit>(asked, encoding);
    const std::vector<String<Unit>>& sectionNames = encoded.sections;
    const std::vector<std::vector<String<Unit>>>& names = encoded.keys;
    const std::vector<SectionScan> scans = scanSections<Unit>(text, sectionNames, names);
    const Unit equals = '=';
    const qsizetype size = qsizetype(text.size());
    // Whether the text, with what has been added at its end so far, ends with a line end.
    bool endsLine = size == 0 || isLineEnd(text.back());

    std::vector<Edit<Unit>> edits;
    // The sections in the file first: what they add at its end comes before the new sections,
    // as when each section's writes are made one after the other.
    std::vector<std::size_t> order;
    for (const bool found : {true, false}) {
        for (std::size_t s = 0; s < scans.size(); ++s) {
            if (scans[s].found == found)
                order.push_back(s);
        }
    }
    for (const std::size_t s : order) {
        const SectionScan& scan = scans[s];
        const QList<KeyValue>& writes = sections[qsizetype(s)].writes;
        std::vector<String<Unit>> added;
        for (qsizetype i = 0; i < writes.size(); ++i) {
            const auto& key = scan.keys[std::size_t(i)];
            if (writes[i].remove) {
                if (key)
                    edits.push_back({key->lineStart, key->lineEnd, {}});
                continue;
            }
            QString value = writes[i].value;
            // A value stays on its own line, and a NUL would end it anyway.
            const qsizetype cut =
                std::find_if(value.begin(), value.end(),
                             [](QChar c) { return c == u'\r' || c == u'\n' || c == u'\0'; }) -
                value.begin();
            value.truncate(cut);
            const QString written = readsBackChanged(value) ? u'"' + value + u'"' : value;
            // A line that already means the value stays, where the value as written would
            // read back as something else (a quoted value cut at the buffer's end).
            if (key && readBack(written) != value && readBack(text, encoding, *key) == value)
                continue;
            const String<Unit> bytes = encode<Unit>(written, encoding);
            if (key) {
                if (key->valueStart >= 0)
                    edits.push_back({key->valueStart, key->contentEnd, bytes});
                else
                    edits.push_back({key->nameEnd, key->contentEnd, equals + bytes});
            } else {
                added.push_back(names[s][std::size_t(i)] + equals + bytes);
            }
        }
        if (added.empty())
            continue;
        String<Unit> lines;
        if (!scan.found) {
            const String<Unit> eol = lineEndOf(text);
            if (!endsLine)
                lines += eol;
            lines += Unit('[') + sectionNames[s] + Unit(']') + eol;
            for (const String<Unit>& line : added)
                lines += line + eol;
            edits.push_back({size, size, lines});
            endsLine = true;
        } else if (scan.anchor.end > scan.anchor.contentEnd) {
            // Right after the anchor's own line end, before any blank lines that follow it.
            const Text<Unit> eol = firstBreak(text, scan.anchor.contentEnd, scan.anchor.end);
            for (const String<Unit>& line : added)
                lines += line + String<Unit>(eol);
            const qsizetype at = scan.anchor.contentEnd + qsizetype(eol.size());
            edits.push_back({at, at, lines});
        } else {
            const String<Unit> eol = lineEndOf(text);
            for (const String<Unit>& line : added)
                lines += eol + line;
            edits.push_back({size, size, lines});
            endsLine = false;
        }
    }

    // Stable: lines added at the same place keep the order of their sections.
    std::stable_sort(edits.begin(), edits.end(),
                     [](const Edit<Unit>& a, const Edit<Unit>& b) { return a.from < b.from; });
    String<Unit> out;
    out.reserve(text.size());
    qsizetype pos = 0;
    for (const Edit<Unit>& edit : edits) {
        out.append(text.substr(pos, edit.from - pos));
        out.append(edit.with);
        pos = edit.to;
    }
    out.append(text.substr(pos));
    return out;
}

std::u16string utf16Units(const QByteArray& raw, Encoding encoding) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(raw.constData()) + 2;
    std::u16string units(std::size_t(raw.size() - 2) / 2, u'\0');
    for (std::size_t i = 0; i < units.size(); ++i) {
        const unsigned first = bytes[2 * i];
        const unsigned second = bytes[2 * i + 1];
        units[i] =
            char16_t(encoding == Encoding::Utf16BE ? first << 8 | second : second << 8 | first);
    }
    return units;
}

QByteArray utf16Bytes(const QByteArray& raw, Encoding encoding, const std::u16string& units) {
    QByteArray out = raw.left(2);
    out.reserve(2 + qsizetype(units.size()) * 2 + 1);
    for (char16_t unit : units) {
        const char high = char(unit >> 8);
        const char low = char(unit & 0xFF);
        out.append(encoding == Encoding::Utf16BE ? high : low);
        out.append(encoding == Encoding::Utf16BE ? low : high);
    }
    // A stray last byte of an odd-sized file stays where it was.
    if (raw.size() % 2 != 0)
        out.append(raw.back());
    return out;
}

template <typename Unit>
QList<QList<std::optional<QString>>> lookup(Text<Unit> text, Encoding encoding,
                                            const QList<SectionKeys>& asked) {
    const Names<Unit> names = encodedNames<Unit>(asked, encoding);
    const std::vector<SectionScan> scans = scanSections<Unit>(text, names.sections, names.keys);
    QList<QList<std::optional<QString>>> values;
    for (qsizetype s = 0; s < asked.size(); ++s) {
        const SectionScan& scan = scans[std::size_t(s)];
        QList<std::optional<QString>> found(asked[s].keys.size());
        for (qsizetype i = 0; i < found.size(); ++i) {
            const auto& key = scan.keys[std::size_t(i)];
            if (!key)
                continue;
            const QString value = readBack(text, encoding, *key);
            if (!value.isEmpty())
                found[i] = value;
        }
        values.append(found);
    }
    return values;
}

} // namespace

QList<QList<std::optional<QString>>> readSections(const QByteArray& fileBytes,
                                                  const QList<SectionKeys>& sections) {
    const Encoding encoding = encodingOf(fileBytes);
    if (encoding == Encoding::Utf16LE || encoding == Encoding::Utf16BE) {
        const std::u16string units = utf16Units(fileBytes, encoding);
        return lookup<char16_t>(units, encoding, sections);
    }
    const qsizetype mark = markSize(encoding);
    return lookup<char>(
        Text<char>(fileBytes.constData() + mark, std::size_t(fileBytes.size() - mark)), encoding,
        sections);
}

QList<KeyValue> usableWrites(const QList<KeyValue>& values) {
    // Writing one key twice leaves its line where the first write put it, with the last value.
    QList<KeyValue> writes;
    for (const KeyValue& kv : values) {
        if (!usableKey(kv.key))
            continue;
        const auto same = std::find_if(writes.begin(), writes.end(),
                                       [&](const KeyValue& w) { return sameKey(w.key, kv.key); });
        if (same != writes.end()) {
            same->value = kv.value;
            same->remove = kv.remove;
        } else
            writes.append(kv);
    }
    return writes;
}

QList<SectionWrites> usableWrites(const QList<SectionWrites>& sections) {
    QList<SectionWrites> usable;
    for (const SectionWrites& section : sections) {
        if (!usableSection(section.section))
            continue;
        QList<KeyValue> writes = usableWrites(section.writes);
        if (writes.isEmpty())
            continue;
        const auto same = std::find_if(usable.begin(), usable.end(), [&](const SectionWrites& u) {
            return sameKey(u.section, section.section);
        });
        if (same != usable.end())
            same->writes = usableWrites(same->writes + writes);
        else
            usable.append({section.section, writes});
    }
    return usable;
}

QByteArray applyWrites(const QByteArray& fileBytes, const QList<SectionWrites>& sections) {
    const QList<SectionWrites> writes = usableWrites(sections);
    if (writes.isEmpty())
        return fileBytes;
    const Encoding encoding = encodingOf(fileBytes);
    if (encoding == Encoding::Utf16LE || encoding == Encoding::Utf16BE) {
        const std::u16string units = utf16Units(fileBytes, encoding);
        return utf16Bytes(fileBytes, encoding, apply<char16_t>(units, encoding, writes));
    }
    const qsizetype mark = markSize(encoding);
    const std::string text =
        apply<char>(Text<char>(fileBytes.constData() + mark, std::size_t(fileBytes.size() - mark)),
                    encoding, writes);
    return fileBytes.left(mark) + QByteArray(text.data(), qsizetype(text.size()));
}

} // namespace kanalino::profile
