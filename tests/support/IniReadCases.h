/*
 * Two tables of file contents, each row paired with the values that lookups in it must give.
 * iniReadCases() asks for keys in the INI section, sectionReadCases() names the section with each
 * key. The file contents are raw bytes, so that line ends, NULs and encodings reach the reader
 * exactly as written; utf16() and kUtf8Mark build the marked ones. Both tables are made on first
 * use and then shared, and PrintTo() gives a row its readable name in test output.
 */
#pragma once

// The rules of the settings file's format as a table of files and what their keys read as.
// The settings tests check the reader against it; on Windows the same rows are also put to
// the system's own profile functions.

#include <QString>

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace kanalino::test {

using namespace std::string_literals;

// A file saved as "Unicode": the byte-order mark, then the text in UTF-16.
inline std::string utf16(std::u16string_view text, bool bigEndian = false) {
    // The mark is U+FEFF in the byte order of the text that follows: FE FF with the high byte
    // first, FF FE with the low byte first.
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (char16_t unit : text) {
        // Splits each unit by shifting, so the result does not depend on the byte order of the
        // machine. For U+20AC, high is 20 and low is AC: little endian writes AC 20, big endian 20
        // AC. Plain ASCII gives a zero byte in each unit, which std::string holds without trouble.
        const char high = char(unit >> 8);
        const char low = char(unit & 0xFF);
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    }
    return bytes;
}

// A std::string rather than a plain literal, so that rows can join it to their text with '+'.
inline const std::string kUtf8Mark = "\xEF\xBB\xBF";

// One lookup in a row's file: the key as the caller spells it, which may differ in letter case
// from the file, and what must come back.
struct Expect {
    const char* key;
    // nullopt means that the lookup finds nothing to use. A key that is missing, has no '=', or
    // has an empty or blank value is expected to read this way, so no row expects an empty string.
    std::optional<QString> value;
};

// A row of the table: one file and the lookups made in it. The text in what also says which rule
// has broken when a test fails.
struct ReadCase {
    const char* what;
    // An empty string is a file without content, which differs from nullopt. Content with a NUL
    // inside needs the s suffix on its literal; without it, the conversion from const char* would
    // stop at the first NUL and drop the rest of the file.
    std::optional<std::string> file; // nullopt: no file at all
    std::vector<Expect> expected;
};

// GoogleTest finds this overload through the namespace of ReadCase, so it has to stay in the same
// namespace as the type.
inline void PrintTo(const ReadCase& c, std::ostream* os) {
    *os << c.what;
}

// Taken together, the rows fix the order in which a value is worked out: outer blanks go first,
// then the value is cut at a NUL, then one pair of matching quotes is removed. So "12 ", NUL, ".."
// reads as "12 " with its blank, because the blank was not at the end when blanks were trimmed.
// And a quote, q, NUL, quote reads as a quote and q, because the closing quote is gone before
// pairs are looked for.
inline const std::vector<ReadCase>& iniReadCases() {
    // Longer than the 49 characters that a value may have, with or without quotes, so both forms
    // are cut to 49.
    const std::string k60(60, 'x');
    // Makes values of an exact length around the limit. In quotes, 48 characters read as 48, 49
    // also as 48, and 50 as 49; without quotes, 49 stay 49. The quotes take up room in the limited
    // buffer, so the results differ by one right at the edge.
    const auto x = [](std::size_t n) { return std::string(n, 'x'); };
    static const std::vector<ReadCase> cases{
        // Line ends
        ReadCase{"CR LF",
                 "[INI]\r\nDBOXip=192.168.0.5\r\nTimeouT=300\r\n",
                 {{"DBOXip", "192.168.0.5"}, {"TimeouT", "300"}}},
        ReadCase{"LF, no final line end",
                 "[INI]\nDBOXip=box\nTimeouT=5",
                 {{"DBOXip", "box"}, {"TimeouT", "5"}}},
        ReadCase{"CR only",
                 "[INI]\rDBOXip=box\rTimeouT=250\rCodeKey=27\r",
                 {{"DBOXip", "box"}, {"TimeouT", "250"}, {"CodeKey", "27"}}},
        ReadCase{"a stray CR inside a line ends it",
                 "[INI]\r\nDBOXip=box\rTimeouT=250\r\nCodeKey=27\r\n",
                 {{"DBOXip", "box"}, {"TimeouT", "250"}, {"CodeKey", "27"}}},
        ReadCase{"CR CR LF",
                 "[INI]\r\r\nDBOXip=box\r\r\nTimeouT=250\r\r\n",
                 {{"DBOXip", "box"}, {"TimeouT", "250"}}},
        ReadCase{"blank lines and mixed runs of line ends",
                 "\r\n\r\n[INI]\n\n\r\rA=1\r\n\r\n\nB=2",
                 {{"A", "1"}, {"B", "2"}}},
        // Names and blanks
        ReadCase{"names in other case",
                 "[ini]\r\ndboxip=a\r\nTIMEOUT=7\r\n",
                 {{"DBOXip", "a"}, {"TimeouT", "7"}}},
        ReadCase{"blanks around names and values",
                 "  [ INI ]  \n \t DBOXip \t=  \t host name \t\n\vTimeouT\f=\f9\f\n",
                 {{"DBOXip", "host name"}, {"TimeouT", "9"}}},
        ReadCase{"Ctrl-Z is a blank",
                 "\x1A[\x1AINI\x1A]\x1A\n\x1A"
                 "DBOXip\x1A=\x1A box \x1A\nTimeouT=\x1A\n",
                 {{"DBOXip", "box"}, {"TimeouT", std::nullopt}}},
        ReadCase{"a value that begins with Ctrl-Z",
                 "[INI]\r\nDBOXip=\x1A"
                 "1.2.3.4\r\nTimeouT=\x1A\x1A"
                 "30\r\n",
                 {{"DBOXip", "1.2.3.4"}, {"TimeouT", "30"}}},
        // Quotation marks
        ReadCase{"one pair of matching quotes removed, inner blanks kept",
                 "[INI]\nA= \"  a b  \" \nB='x'\nC=\"x'\n",
                 {{"A", "  a b  "}, {"B", "x"}, {"C", "\"x'"}}},
        ReadCase{"a lone quotation mark and empty quotes",
                 "[INI]\nA=\"\nB=\"\"\nC=''\n",
                 {{"A", "\""}, {"B", std::nullopt}, {"C", std::nullopt}}},
        // Section lines
        ReadCase{"section name runs to the last ']' of its line",
                 "[ INI ] the remote\nA=1\n[INI]]\nB=2\n",
                 {{"A", "1"}, {"B", std::nullopt}}},
        ReadCase{"a '[' line without ']' is an ordinary line of the section",
                 "[INI]\nA=1\n[broken\nB=2\n",
                 {{"A", "1"}, {"B", "2"}}},
        ReadCase{"lines of a lone '[' or ']' among the keys",
                 "[INI]\r\n[\r\nTimeouT=30\r\n]\r\nCodeKey=5\r\n [ \r\nDBOXip=box\r\n",
                 {{"TimeouT", "30"}, {"CodeKey", "5"}, {"DBOXip", "box"}}},
        ReadCase{"a line '[]x' among the keys",
                 "[INI]\r\nTimeouT=30\r\n[]x\r\nCodeKey=5\r\n",
                 {{"TimeouT", "30"}, {"CodeKey", std::nullopt}}},
        ReadCase{"a line '[]' or '][' among the keys",
                 "[INI]\r\nTimeouT=30\r\n][\r\nCodeKey=5\r\n[]\r\nDBOXip=box\r\n",
                 {{"TimeouT", "30"}, {"CodeKey", "5"}, {"DBOXip", std::nullopt}}},
        ReadCase{"a NUL ends a section's name",
                 "[ INI \0 ]\r\nC=3\r\n[IN\0I]\r\nB=2\r\n[INI\0x]\r\nA=1\r\n"s,
                 {{"A", "1"}, {"B", std::nullopt}, {"C", std::nullopt}}},
        ReadCase{"only the first INI section exists",
                 "[INI]\nA=1\n[X]\nB=x\n[ini]\nB=2\nA=3\n",
                 {{"A", "1"}, {"B", std::nullopt}}},
        ReadCase{"keys before any section and in other sections",
                 "DBOXip=x\n[Other]\nTimeouT=1\n[INI]\nCodeKey=2\n",
                 {{"DBOXip", std::nullopt}, {"TimeouT", std::nullopt}, {"CodeKey", "2"}}},
        // Keys
        ReadCase{"the first line of a key counts, even without '=' or a value",
                 "[INI]\nDBOXip\nDBOXip=real\nTimeouT=\nTimeouT=5\nCodeKey =  \nCodeKey=9\n",
                 {{"DBOXip", std::nullopt}, {"TimeouT", std::nullopt}, {"CodeKey", std::nullopt}}},
        ReadCase{"first of two equal keys",
                 "[INI]\nDBOXip=one\ndboxip=two\n",
                 {{"DBOXip", "one"}, {"dboxIP", "one"}}},
        ReadCase{"a NUL ends a key's name",
                 "[INI]\r\nDBOXip\0x=box\r\nTimeouT \0=1\r\nCodeKey\0 =5\r\n"s,
                 {{"DBOXip", "box"}, {"TimeouT", std::nullopt}, {"CodeKey", "5"}}},
        ReadCase{"lines of other keys never match",
                 "[INI]\nfree text\n;DBOXip=comment\n=nameless\nDBOXip=real\n",
                 {{"DBOXip", "real"}, {"free text", std::nullopt}, {";DBOXip", "comment"}}},
        ReadCase{"value holding '='", "[INI]\nA=b=c\nB==\n", {{"A", "b=c"}, {"B", "="}}},
        // Bytes in values
        ReadCase{"a NUL ends the value",
                 "[INI]\nA=ab\0cd\nB= \0x\nC=\"q\0\"\n"s,
                 {{"A", "ab"}, {"B", std::nullopt}, {"C", "\"q"}}},
        ReadCase{"blanks before a NUL stay in the value",
                 "[INI]\r\nDBOXip=12 \0..\r\nTimeouT=3\t \0\r\nCodeKey=\"7 \0\" \r\n"s,
                 {{"DBOXip", "12 "}, {"TimeouT", "3\t "}, {"CodeKey", "\"7 "}}},
        ReadCase{"values cut to 49 characters, after the quotes are removed",
                 "[INI]\nA=" + k60 + "\nB=\"" + k60 + "\"\n",
                 {{"A", QString(49, u'x')}, {"B", QString(49, u'x')}}},
        ReadCase{"quoted values at the buffer's limit",
                 "[INI]\nA=\"" + x(48) + "\"\nB=\"" + x(49) + "\"\nC=\"" + x(50) + "\"\nD='" +
                     x(49) + "'\nE=" + x(49) + "\n",
                 {{"A", QString(48, u'x')},
                  {"B", QString(48, u'x')},
                  {"C", QString(49, u'x')},
                  {"D", QString(48, u'x')},
                  {"E", QString(49, u'x')}}},
        ReadCase{"empty and blank values",
                 "[INI]\nA=\nB=   \r\n",
                 {{"A", std::nullopt}, {"B", std::nullopt}}},
        // Encodings
        ReadCase{"no byte-order mark: Windows-1252",
                 "[INI]\nPfad=gr\xFCn \x80\nDBOXip=box\n",
                 {{"Pfad", QString::fromUtf8("gr\xC3\xBCn \xE2\x82\xAC")}, {"DBOXip", "box"}}},
        ReadCase{"UTF-8 mark: values in Windows-1252, '?' for what it lacks",
                 kUtf8Mark + "[INI]\r\nPfad=gr\xC3\xBCn \xE2\x82\xAC\r\nName=\xE4\xB8\xAD\xF0\x9F"
                             "\x98\x80x\r\nDBOXip=box\r\n",
                 {{"Pfad", QString::fromUtf8("gr\xC3\xBCn \xE2\x82\xAC")},
                  {"Name", "??x"},
                  {"DBOXip", "box"}}},
        ReadCase{"UTF-16 LE mark",
                 utf16(u"[INI]\r\nDBOXip=box\r\nPfad=grün €\r\nName=中x\r\n"),
                 {{"DBOXip", "box"},
                  {"Pfad", QString::fromUtf8("gr\xC3\xBCn \xE2\x82\xAC")},
                  {"Name", "?x"}}},
        ReadCase{"UTF-16 BE mark",
                 utf16(u"[ini]\nDBOXip = box \nTimeouT=\"250\"\n", true),
                 {{"DBOXip", "box"}, {"TimeouT", "250"}}},
        ReadCase{"a byte-order mark alone", kUtf8Mark, {{"DBOXip", std::nullopt}}},
        // Combinations
        ReadCase{"UTF-8 mark and CR only",
                 kUtf8Mark + "[INI]\rDBOXip=box\rTimeouT=250\r",
                 {{"DBOXip", "box"}, {"TimeouT", "250"}}},
        ReadCase{"UTF-16 LE mark and CR only",
                 utf16(u"[INI]\rDBOXip=box\rTimeouT=250"),
                 {{"DBOXip", "box"}, {"TimeouT", "250"}}},
        ReadCase{"duplicate section and a key without '='",
                 "[INI]\r\nDBOXip\r\nCodeKey=27\r\n[ini]\r\nDBOXip=other\r\nTimeouT=5\r\n",
                 {{"DBOXip", std::nullopt}, {"TimeouT", std::nullopt}, {"CodeKey", "27"}}},
        // No file, no section, no key
        ReadCase{"empty file", "", {{"DBOXip", std::nullopt}, {"TimeouT", std::nullopt}}},
        ReadCase{"missing key", "[INI]\nA=1\n", {{"A", "1"}, {"DBOXip", std::nullopt}}},
        ReadCase{"missing file", std::nullopt, {{"DBOXip", std::nullopt}}}};
    // The table lives until the program ends, so callers may keep references to its rows.
    return cases;
}

// Sections other than "INI", as the known boxes use them ("Box 1"...): how a section's name
// is matched, and that each section's keys are its own.
struct SectionExpect {
    // The name as the caller asks for it, without the enclosing brackets; a ']' that belongs to
    // the name stays, as in "Box 1]".
    const char* section;
    const char* key;
    // nullopt stands for a missing section as well as for a missing key.
    std::optional<QString> value;
};

// Like ReadCase, but each lookup names its section, so one row can show that a key in one section
// is not found from another.
struct SectionReadCase {
    const char* what;
    // Not optional here: each row has a file.
    std::string file;
    std::vector<SectionExpect> expected;
};

inline void PrintTo(const SectionReadCase& c, std::ostream* os) {
    *os << c.what;
}

// Several rows are there to catch a loose match of names. "[Box 10]" stands before "[Box 1]", so a
// reader that compares only the beginning would answer "ten" for Box 1 instead of "one". "[Box
// 1]" with two blanks and "[Box1]" with none must both fail to match "Box 1", although blanks at
// the outer ends are ignored.
inline const std::vector<SectionReadCase>& sectionReadCases() {
    // In the row about the last ']', "[Box 1]]" opens a section named "Box 1]". "[Box 2" opens
    // none, so the line "Address=b" after it still belongs to "Box 1]", where the earlier
    // "Address=a" wins. A repeated section is not merged into the first: Address in the second
    // "[Box 1]" stays unseen even though the first has no such key.
    static const std::vector<SectionReadCase> cases{
        SectionReadCase{"a name with a blank, each section's keys its own",
                        "[INI]\r\nDBOXip=1\r\n[Box 1]\r\nAddress=a\r\n[Box 2]\r\nAddress=b\r\n",
                        {{"Box 1", "Address", "a"},
                         {"Box 2", "Address", "b"},
                         {"INI", "Address", std::nullopt},
                         {"Box 1", "DBOXip", std::nullopt},
                         {"Box 3", "Address", std::nullopt}}},
        SectionReadCase{"letter case and blanks around the name",
                        "[ box 1 ]\nAddress=a\n[BOX 2]\nAddress=b\n",
                        {{"Box 1", "Address", "a"}, {"Box 2", "Address", "b"}}},
        SectionReadCase{"blanks inside the name count",
                        "[Box  1]\nAddress=a\n[Box1]\nAddress=b\n",
                        {{"Box 1", "Address", std::nullopt}}},
        SectionReadCase{"the first section of a name counts",
                        "[Box 1]\nName=first\n[INI]\nDBOXip=1\n[Box 1]\nAddress=late\n"
                        "Name=second\n",
                        {{"Box 1", "Name", "first"},
                         {"Box 1", "Address", std::nullopt},
                         {"INI", "DBOXip", "1"}}},
        SectionReadCase{"a longer name is another section",
                        "[Box 10]\nAddress=ten\n[Box 1]\nAddress=one\n",
                        {{"Box 1", "Address", "one"}, {"Box 10", "Address", "ten"}}},
        SectionReadCase{"the name ends at the last ']', a line without one opens none",
                        "[Box 1]]\nAddress=a\n[Box 2\nAddress=b\n[Box 3] x\nAddress=c\n",
                        {{"Box 1]", "Address", "a"},
                         {"Box 1", "Address", std::nullopt},
                         {"Box 2", "Address", std::nullopt}}},
        SectionReadCase{"comments and blank lines between sections",
                        "; known boxes\r\n\r\n[Box 1]\r\n; the living room\r\n\r\n"
                        "Address = 10.0.0.1 \r\nName=\"Vu+ Uno 4K SE\"\r\n",
                        {{"Box 1", "Address", "10.0.0.1"}, {"Box 1", "Name", "Vu+ Uno 4K SE"}}},
    };
    return cases;
}

} // namespace kanalino::test
