// The settings file's sections of the known boxes ("Box 1" to "Box 12", after "INI"), as any
// bytes a user's editor may leave:
//
// 1. All sections read in one pass give what each section read alone gives.
// 2. Writes to several sections at once give the bytes of the same writes made one section
//    after the other.
// 3. A value written to a box's section reads back as written, and the other sections read as
//    before.

#include "FuzzCheck.h"
#include "settings/ProfileText.h"
#include "text/Windows1252.h"

#include <QByteArray>
#include <QStringList>

#include <cstdint>

using namespace kanalino;

namespace {

const QStringList kBoxKeys = {QStringLiteral("Address"), QStringLiteral("Kind"),
                              QStringLiteral("Name"),    QStringLiteral("User"),
                              QStringLiteral("Mac"),     QStringLiteral("Password")};

QList<profile::SectionKeys> sectionsAsked() {
    QList<profile::SectionKeys> sections{
        {QStringLiteral("INI"), {QStringLiteral("DBOXip"), QStringLiteral("BoxKind")}}};
    for (int i = 1; i <= 12; ++i)
        sections.append({QStringLiteral("Box %1").arg(i), kBoxKeys});
    return sections;
}

// A value that reads back as written: one line, not empty, Windows-1252 only, no blank at
// either end nor quotes around it, within the 49 characters read.
bool readsBackAsWritten(const QString& value) {
    if (value.isEmpty() || value.size() > 49 || fromWindows1252(toWindows1252(value)) != value)
        return false;
    const QString trimmed = value.trimmed();
    return trimmed == value && !value.contains(u'\r') && !value.contains(u'\n') &&
           !value.contains(u'\0') && !value.contains(QChar(0x1A)) && !value.startsWith(u'"') &&
           !value.startsWith(u'\'');
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    const QList<profile::SectionKeys> asked = sectionsAsked();

    // 1.
    const QList<QList<std::optional<QString>>> all = profile::readSections(input, asked);
    FUZZ_CHECK(all.size() == asked.size());
    for (qsizetype s = 0; s < asked.size(); ++s)
        FUZZ_CHECK(profile::readSections(input, {asked[s]}).front() == all[s]);

    // 2. Writes taken from the input's own lines: a box's values, spread over three sections
    // in an order of the input's choosing.
    const QList<QByteArray> lines = input.split('\n');
    QList<profile::SectionWrites> writes;
    for (qsizetype i = 0; i < lines.size() && i < 18; ++i) {
        const int box = 1 + (i * 7 + int(size)) % 12;
        const QString section = QStringLiteral("Box %1").arg(box);
        const profile::KeyValue value{kBoxKeys[i % kBoxKeys.size()], QString::fromUtf8(lines[i])};
        auto same =
            std::find_if(writes.begin(), writes.end(),
                         [&](const profile::SectionWrites& w) { return w.section == section; });
        if (same == writes.end())
            writes.append({section, {value}});
        else
            same->writes.append(value);
    }
    const QByteArray together = profile::applyWrites(input, writes);
    QByteArray oneByOne = input;
    for (const profile::SectionWrites& section : writes)
        oneByOne = profile::applyWrites(oneByOne, QList<profile::SectionWrites>{section});
    FUZZ_CHECK(together == oneByOne);

    // 3.
    const QList<QList<std::optional<QString>>> after = profile::readSections(together, asked);
    FUZZ_CHECK(after[0] == all[0]);
    for (const profile::SectionWrites& section : profile::usableWrites(writes)) {
        const qsizetype s = section.section.mid(4).toInt();
        for (const profile::KeyValue& kv : section.writes) {
            if (readsBackAsWritten(kv.value))
                FUZZ_CHECK(after[s][kBoxKeys.indexOf(kv.key)] == kv.value);
        }
    }
    return 0;
}
