// The settings file as it may come from a user's editor: any bytes, read and written in memory
// by the same functions that read and write the file.
//
// 1. Read, written back as the close writes it, read again: the same values.
// 2. Values as typed (the file's own lines) written and read back.
// After every write, each line that was not the written key's line comes out byte for byte,
// in order; the only other lines are the added keys (and the section, when there was none).

#include "FuzzCheck.h"
#include "settings/ProfileText.h"
#include "text/Windows1252.h"

#include <QByteArray>
#include <QStringList>

#include <algorithm>
#include <cstdint>
#include <vector>

using namespace kanalino;

namespace {

// As the close writes them, then the one that is only read.
const QStringList kKeys = {QStringLiteral("TimeouT"),          QStringLiteral("DBOXip"),
                           QStringLiteral("ProgramFilesPath"), QStringLiteral("DVDdecrypterPath"),
                           QStringLiteral("CloneDVDPath"),     QStringLiteral("PowerDVDPath"),
                           QStringLiteral("CodeKey"),          QStringLiteral("DBOXpassword")};
constexpr qsizetype kWrittenKeys = 7;
constexpr qsizetype kLongestValue = 49;

// --- The file's lines, found independently of the reader --------------------------------------

bool isBlank(char16_t c) {
    return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == 0x1A;
}

bool isLineEnd(char16_t c) {
    return c == '\r' || c == '\n';
}

char16_t folded(char16_t c) {
    return c >= 'A' && c <= 'Z' ? char16_t(c + ('a' - 'A')) : c;
}

using Units = std::u16string; // 8-bit files widened unit by unit

struct Line {
    Units content;
    Units end; // CR LF, LF, CR CR LF or a lone CR; empty for a last line without one
    bool operator==(const Line&) const = default;
};

struct Layout {
    QByteArray mark; // the byte-order mark, and a stray last byte of a UTF-16 file
    std::vector<Line> lines;
};

Layout layoutOf(const QByteArray& raw) {
    Layout layout;
    Units units;
    units.reserve(std::size_t(raw.size()));
    const auto* bytes = reinterpret_cast<const unsigned char*>(raw.constData());
    if (raw.startsWith("\xEF\xBB\xBF")) {
        layout.mark = raw.left(3);
        for (qsizetype i = 3; i < raw.size(); ++i)
            units.push_back(bytes[i]);
    } else if (raw.startsWith("\xFF\xFE") || raw.startsWith("\xFE\xFF")) {
        const bool littleEndian = raw.startsWith("\xFF\xFE");
        layout.mark = raw.left(2);
        for (qsizetype i = 2; i + 1 < raw.size(); i += 2)
            units.push_back(littleEndian ? char16_t(bytes[i] | bytes[i + 1] << 8)
                                         : char16_t(bytes[i] << 8 | bytes[i + 1]));
        if (raw.size() % 2 != 0)
            layout.mark += raw.back();
    } else {
        for (qsizetype i = 0; i < raw.size(); ++i)
            units.push_back(bytes[i]);
    }
    // A run of line ends is one line end and empty lines: each up to its first LF, or one CR
    // when no LF follows in the run (a writer adds lines between them).
    std::size_t pos = 0;
    while (pos < units.size()) {
        Line line;
        while (pos < units.size() && !isLineEnd(units[pos]))
            line.content.push_back(units[pos++]);
        std::size_t runEnd = pos;
        while (runEnd < units.size() && isLineEnd(units[runEnd]))
            ++runEnd;
        do {
            const std::size_t lf = units.find(u'\n', pos);
            const std::size_t end = lf < runEnd ? lf + 1 : pos + 1;
            line.end = units.substr(pos, std::min(end, runEnd) - pos);
            pos = std::min(end, runEnd);
            layout.lines.push_back(std::move(line));
            line = Line();
        } while (pos < runEnd);
    }
    return layout;
}

std::size_t firstNonBlank(const Units& text) {
    std::size_t i = 0;
    while (i < text.size() && isBlank(text[i]))
        ++i;
    return i;
}

// The end of the line's name: before the blanks that precede its '=' or the line's end.
std::size_t nameEnd(const Units& text) {
    std::size_t end = std::min(text.find(u'='), text.size());
    while (end > 0 && isBlank(text[end - 1]))
        --end;
    return end;
}

// As C strings: a NUL after the name ends it.
bool sameName(const Units& text, std::size_t from, std::size_t to, const QString& key) {
    const auto length = std::size_t(key.size());
    if (to < from || to - from < length || (to - from > length && text[from + length] != 0))
        return false;
    for (std::size_t i = 0; i < length; ++i) {
        if (folded(text[from + i]) != folded(key[qsizetype(i)].unicode()))
            return false;
    }
    return true;
}

// The section a line opens, if it opens one.
std::optional<Units> sectionOf(const Units& text) {
    const std::size_t first = firstNonBlank(text);
    if (first == text.size() || text[first] != '[')
        return std::nullopt;
    const std::size_t close = text.rfind(u']');
    if (close == Units::npos || close <= first)
        return std::nullopt;
    std::size_t from = first + 1;
    std::size_t to = close;
    while (from < to && isBlank(text[from]))
        ++from;
    while (to > from && isBlank(text[to - 1]))
        --to;
    return text.substr(from, to - from);
}

// For each line, the written key whose first line it is in the first section "INI", or -1.
std::vector<int> keyLines(const Layout& layout) {
    std::vector<int> keyOf(layout.lines.size(), -1);
    std::vector<bool> seen(kWrittenKeys, false);
    bool inSection = false;
    bool sectionSeen = false;
    for (std::size_t i = 0; i < layout.lines.size(); ++i) {
        const Units& text = layout.lines[i].content;
        if (const auto section = sectionOf(text)) {
            if (sectionSeen)
                break;
            inSection = sameName(*section, 0, section->size(), QStringLiteral("INI"));
            sectionSeen = inSection;
            continue;
        }
        const std::size_t first = firstNonBlank(text);
        if (!inSection || first == text.size())
            continue;
        for (qsizetype k = 0; k < kWrittenKeys; ++k) {
            if (!seen[std::size_t(k)] && sameName(text, first, nameEnd(text), kKeys[k])) {
                seen[std::size_t(k)] = true;
                keyOf[i] = int(k);
                break;
            }
        }
    }
    return keyOf;
}

bool isAddedLine(const Units& text) {
    if (text == u"[INI]")
        return true;
    const std::size_t equals = text.find(u'=');
    if (equals == Units::npos)
        return false;
    for (qsizetype k = 0; k < kWrittenKeys; ++k) {
        if (text.substr(0, equals) == Units(reinterpret_cast<const char16_t*>(kKeys[k].utf16()),
                                            std::size_t(kKeys[k].size())))
            return true;
    }
    return false;
}

// Every line of `before` is in `after`, in order and unchanged, except the first lines of the
// written keys, of which only what follows the name may change. Lines are added only for keys
// (and the section), and the last line gains a line end only when lines follow it.
void checkOnlyKeyLinesChanged(const QByteArray& before, const QByteArray& after) {
    const Layout old = layoutOf(before);
    const Layout now = layoutOf(after);
    FUZZ_CHECK(old.mark == now.mark);
    const std::vector<int> keyOf = keyLines(old);
    std::size_t i = 0;
    for (std::size_t j = 0; j < now.lines.size(); ++j) {
        const Line& line = now.lines[j];
        if (i < old.lines.size()) {
            const Line& was = old.lines[i];
            const bool last = i + 1 == old.lines.size();
            const bool sameEnd =
                line.end == was.end || (last && was.end.empty() && j + 1 < now.lines.size());
            const std::size_t keep = nameEnd(was.content);
            const bool sameOrRewritten =
                line.content == was.content ||
                (keyOf[i] >= 0 && line.content.substr(0, keep) == was.content.substr(0, keep));
            if (sameOrRewritten && sameEnd) {
                ++i;
                continue;
            }
        }
        FUZZ_CHECK(isAddedLine(line.content));
    }
    FUZZ_CHECK(i == old.lines.size());
}

// --- Values -----------------------------------------------------------------------------------

// What the writer keeps of a value: a line end or a NUL would end it anyway.
QString oneLine(const QString& value) {
    const auto end = std::find_if(value.begin(), value.end(),
                                  [](QChar c) { return c == u'\r' || c == u'\n' || c == u'\0'; });
    return QString(value.constData(), end - value.begin());
}

// A value that reads back as it was written (cut to the longest value read): one that is not
// empty and holds characters of Windows-1252 only.
bool readsBackAsWritten(const QString& value) {
    return !value.isEmpty() && fromWindows1252(toWindows1252(value)) == value;
}

// Blanks at its ends or quotes around it: written in quotes.
bool needsQuotes(const QString& value) {
    return !value.isEmpty() &&
           (isBlank(value.front().unicode()) || isBlank(value.back().unicode()) ||
            (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') &&
             value.back() == value.front()));
}

// What a value written reads back as: at most 49 characters, and a quoted one of exactly 49
// loses its last, as Windows' 50-byte buffer then holds the closing quotation mark instead.
QString readBack(const QString& value) {
    if (needsQuotes(value) && value.size() == kLongestValue)
        return value.left(kLongestValue - 1);
    return value.left(kLongestValue);
}

// The profile calls for the section "INI".
QList<std::optional<QString>> readValues(const QByteArray& bytes) {
    return profile::readSections(bytes, {{QStringLiteral("INI"), kKeys}}).front();
}
QByteArray applyWrites(const QByteArray& bytes, const QList<profile::KeyValue>& writes) {
    return profile::applyWrites(bytes,
                                QList<profile::SectionWrites>{{QStringLiteral("INI"), writes}});
}

QList<profile::KeyValue> writesOf(const QList<std::optional<QString>>& values) {
    QList<profile::KeyValue> writes;
    for (qsizetype k = 0; k < kWrittenKeys; ++k)
        writes.append({kKeys[k], values[k].value_or(QString())});
    return writes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));

    // 1. Read, write back, read: the same values (a line that means its value stays as it is).
    const QList<std::optional<QString>> read = readValues(input);
    const QByteArray saved = applyWrites(input, writesOf(read));
    checkOnlyKeyLinesChanged(input, saved);
    FUZZ_CHECK(readValues(saved) == read);

    // 2. The file's own lines as typed values (UTF-8, so that any character can come up).
    const QList<QByteArray> typed = input.split('\n');
    QList<profile::KeyValue> writes;
    for (qsizetype k = 0; k < kWrittenKeys && k < typed.size(); ++k)
        writes.append({kKeys[k], QString::fromUtf8(typed[k])});
    const QByteArray written = applyWrites(saved, writes);
    checkOnlyKeyLinesChanged(saved, written);
    const QList<std::optional<QString>> values = readValues(written);
    for (qsizetype k = 0; k < writes.size(); ++k) {
        const QString kept = oneLine(writes[k].value);
        // A line that already meant the value stays; any other reads back as written.
        if (readsBackAsWritten(kept))
            FUZZ_CHECK(values[k] == (read[k] == kept ? kept : readBack(kept)));
    }
    FUZZ_CHECK(values[kWrittenKeys] == read[kWrittenKeys]); // the password is never written

    // 3. A key's line removed (as a known box's Password= leaves the file): the file only loses
    // bytes, and every other key reads as before.
    if (!input.isEmpty()) {
        const qsizetype gone = qsizetype(std::uint8_t(input.front())) % kKeys.size();
        const QByteArray removed =
            applyWrites(input, {{.key = kKeys[gone], .value = QString(), .remove = true}});
        FUZZ_CHECK(removed.size() <= input.size());
        const QList<std::optional<QString>> after = readValues(removed);
        for (qsizetype k = 0; k < kKeys.size(); ++k) {
            if (k != gone && !kKeys[k].isEmpty() &&
                kKeys[k].compare(kKeys[gone], Qt::CaseInsensitive) != 0)
                FUZZ_CHECK(after[k] == read[k]);
        }
    }
    return 0;
}
