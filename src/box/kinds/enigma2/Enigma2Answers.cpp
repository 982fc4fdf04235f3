/*
 * Reads the JSON bodies of OpenWebif's answers into status, guide and volume values, keeping no
 * state and sending nothing. The public readers parse the body to an object, then take fields
 * through shared helpers that bound texts, check service references and limit numbers. An unusable
 * body gives nullopt, false or an empty result, while an unusable entry in a list is skipped and
 * the rest kept. Where a reader returns an optional list, an empty list therefore means that the
 * box answered properly but had nothing to show.
 */
#include "box/kinds/enigma2/Enigma2Answers.h"

#include "box/AnswerReading.h"

#include <QCoreApplication>
#include <QJsonArray>

#include <algorithm>
#include <cmath>

namespace kanalino {

namespace {
constexpr qsizetype kLongestLine = 512;
constexpr qsizetype kLongestName = 64;
// A bouquet of many channels, with OpenWebif's indented JSON.
constexpr qsizetype kLongestList = 8 * 1024 * 1024;
// A service reference's flags, its second field: a marker, and one that is not shown.
constexpr int kMarker = 64;
constexpr int kInvisible = 512;
// A channel's number, or the one before a bouquet's first.
constexpr qint64 kLargestNumber = 1000000;

// OpenWebif escapes names and titles as HTML in its JSON ("&amp;"); a text of the guide, at most
// so long.
QString guideText(const QJsonValue& value) {
    // The first cut bounds the work of replacing, yet leaves room for entities, which shrink: the
    // five characters of "&amp;" become one. The final cut applies the real limit.
    QString text = value.toString().left(4 * kLongestGuideText);
    if (text.contains(u'&')) {
        // "&amp;" must come last so that a text is unescaped only once: "&amp;lt;" becomes "&lt;",
        // whereas replacing the ampersand first would turn it into "<".
        text.replace(QLatin1String("&lt;"), QLatin1String("<"))
            .replace(QLatin1String("&gt;"), QLatin1String(">"))
            .replace(QLatin1String("&quot;"), QLatin1String("\""))
            .replace(QLatin1String("&#39;"), QLatin1String("'"))
            .replace(QLatin1String("&amp;"), QLatin1String("&"));
    }
    return text.left(kLongestGuideText).trimmed();
}

// A service reference: printable, no line end, within bounds.
QString serviceRefOf(const QJsonValue& value) {
    const QString ref = value.toString();
    // A reference that is too long is rejected rather than shortened, because a cut one would no
    // longer name the same service.
    if (ref.isEmpty() || ref.size() > 512)
        return {};
    for (const QChar c : ref)
        if (!c.isPrint())
            return {};
    return ref;
}

// Takes the decimal number between the first two colons: "1:64:0" gives 64 and "1:0:19" gives 0.
// With fewer than two colons, or no number between them, the result is 0, so the service counts as
// an ordinary one.
int flagsOf(const QString& ref) {
    const qsizetype first = ref.indexOf(u':');
    const qsizetype second = first < 0 ? -1 : ref.indexOf(u':', first + 1);
    bool ok = false;
    const int flags =
        second < 0 ? 0 : QStringView(ref).sliced(first + 1, second - first - 1).toInt(&ok);
    return ok ? flags : 0;
}

// A missing or mistyped "services" gives nullopt, while an empty array passes as a valid list
// without entries.
std::optional<QJsonArray> servicesOf(const QByteArray& body) {
    const auto object = jsonObject(body, kLongestList);
    if (!object || !object->value(QLatin1String("services")).isArray())
        return std::nullopt;
    return object->value(QLatin1String("services")).toArray();
}

// A number as JSON or as a string; 0 for anything else and for one of 19 digits or more, which
// is no time, duration or position, and which would overflow in the sums made of them (or in
// the conversion, for a double).
qint64 integerOf(const QJsonValue& value) {
    constexpr qint64 kPastLargest = 1000000000000000000;
    if (value.isDouble()) {
        const double number = value.toDouble();
        // The conversion drops the fraction, so 12.9 gives 12.
        return std::abs(number) < double(kPastLargest) ? qint64(number) : 0;
    }
    if (value.isString()) {
        // toLongLong() gives 0 for text that is no number and for one out of range, so neither
        // needs a check of its own.
        const qint64 number = value.toString().toLongLong();
        return number > -kPastLargest && number < kPastLargest ? number : 0;
    }
    return 0;
}

// Missing fields become an empty title and zero times; the callers check the title or the times
// before showing a programme.
Programme programmeOf(const QJsonObject& event) {
    return {guideText(event.value(QLatin1String("title"))),
            integerOf(event.value(QLatin1String("begin_timestamp"))),
            integerOf(event.value(QLatin1String("duration_sec")))};
}

} // namespace

bool isEnigma2Ok(const QByteArray& body) {
    const auto object = jsonObject(body);
    // Comparing the optional with true makes a missing or unreadable "result" count as a refusal.
    return object && truthOf(object->value(QLatin1String("result"))) == true;
}

std::optional<Enigma2Status> enigma2Status(const QByteArray& body) {
    const auto object = jsonObject(body);
    if (!object)
        return std::nullopt;
    // This is the one field a status must have; the others may be missing and then stay empty or
    // at their defaults.
    const auto standby = truthOf(object->value(QLatin1String("inStandby")));
    if (!standby)
        return std::nullopt;
    Enigma2Status status;
    status.inStandby = *standby;
    status.channel =
        object->value(QLatin1String("currservice_station")).toString().left(kLongestLine);
    status.serviceRef = serviceRefOf(object->value(QLatin1String("currservice_serviceref")));
    const QJsonValue volume = object->value(QLatin1String("volume"));
    // A volume that is no JSON number, or lies outside 0 to 100, leaves the default Volume without
    // spoiling the rest of the status. A missing "muted" reads as not muted.
    if (volume.isDouble() && volume.toDouble() >= 0 && volume.toDouble() <= 100)
        status.volume = {int(volume.toDouble()),
                         truthOf(object->value(QLatin1String("muted"))).value_or(false)};
    return status;
}

QString enigma2Mac(const QByteArray& body) {
    const auto object = jsonObject(body);
    if (!object)
        return {};
    const QJsonArray ifaces = object->value(QLatin1String("ifaces")).toArray();
    // Interfaces whose address cannot be normalised are passed over, so a later one can still
    // supply the MAC.
    for (const auto& iface : ifaces) {
        const QString mac = normalisedMac(iface.toObject().value(QLatin1String("mac")).toString());
        if (!mac.isEmpty())
            return mac;
    }
    return {};
}

QString enigma2Name(const QByteArray& body) {
    const auto object = jsonObject(body);
    if (!object)
        return {};
    const auto text = [&](const char* key) {
        // The cut comes before the filtering, so removed characters can leave the part shorter
        // than the limit.
        QString value = object->value(QLatin1String(key)).toString().left(kLongestName);
        value.removeIf([](QChar c) { return !c.isPrint(); });
        return value.simplified();
    };
    const QString brand = text("brand");
    const QString model = text("model");
    // Without a model the brand is not used alone; "boxtype" decides, and may itself be empty.
    if (model.isEmpty())
        return text("boxtype");
    // Some images put the brand into the model already.
    if (brand.isEmpty() || model.startsWith(brand, Qt::CaseInsensitive))
        return model;
    // Brand "Vu+" and model "Uno 4K SE" are joined with a space here, while a model "Vu+ Uno" has
    // already been returned unchanged.
    return brand + u' ' + model;
}

std::optional<QList<Bouquet>> enigma2Bouquets(const QByteArray& body) {
    const auto services = servicesOf(body);
    if (!services)
        return std::nullopt;
    QList<Bouquet> bouquets;
    for (const auto& item : *services) {
        const QJsonObject service = item.toObject();
        const QString ref = serviceRefOf(service.value(QLatin1String("servicereference")));
        const QString name = guideText(service.value(QLatin1String("servicename")));
        // The two flags are separate bits, so the mask is 576: flags of 64, 512 or both drop the
        // entry, while 7 shares no bit with it and stays.
        if (ref.isEmpty() || name.isEmpty() || (flagsOf(ref) & (kMarker | kInvisible)))
            continue;
        // The value is the channel number before the bouquet's first, so 0 is valid. It is clamped
        // while still 64 bits wide, because narrowing a larger one to int could change it.
        const qint64 start = integerOf(service.value(QLatin1String("startpos")));
        bouquets.append({ref, name, int(std::clamp<qint64>(start, 0, kLargestNumber))});
        // The limit counts entries kept, not those skipped.
        if (bouquets.size() == kMostChannels)
            break;
    }
    return bouquets;
}

std::optional<QList<Channel>> enigma2Channels(const QByteArray& body, int firstNumber) {
    const auto services = servicesOf(body);
    if (!services)
        return std::nullopt;
    QList<Channel> channels;
    for (const auto& item : *services) {
        const QJsonObject service = item.toObject();
        const QString ref = serviceRefOf(service.value(QLatin1String("servicereference")));
        const QString name = guideText(service.value(QLatin1String("servicename")));
        // Positions count from 1 and are added to `firstNumber`: with 100, position 1 becomes
        // channel 101. The box supplies them, so skipping a marker does not renumber the channels
        // after it.
        const qint64 pos = integerOf(service.value(QLatin1String("pos")));
        if (ref.isEmpty() || name.isEmpty() || pos <= 0 || (flagsOf(ref) & (kMarker | kInvisible)))
            continue;
        // The sum is made in 64 bits, and integerOf() keeps `pos` below 19 digits, so it cannot
        // overflow before the cap is applied.
        channels.append({int(qMin<qint64>(firstNumber + pos, kLargestNumber)), ref, name, {}});
        if (channels.size() == kMostChannels)
            break;
    }
    return channels;
}

// An unreadable body and a guide without events both give an empty table, as the programmes are
// only an addition to the channel list.
QHash<QString, Programme> enigma2NowList(const QByteArray& body) {
    QHash<QString, Programme> now;
    const auto object = jsonObject(body, kLongestList);
    if (!object)
        return now;
    for (const auto& item : object->value(QLatin1String("events")).toArray()) {
        const QJsonObject event = item.toObject();
        const QString ref = serviceRefOf(event.value(QLatin1String("sref")));
        const Programme programme = programmeOf(event);
        // A second event for the same reference replaces the first and does not add to the size
        // checked below.
        if (!ref.isEmpty() && !programme.title.isEmpty())
            now.insert(ref, programme);
        if (now.size() == kMostChannels)
            break;
    }
    return now;
}

std::optional<Enigma2Current> enigma2Current(const QByteArray& body) {
    const auto object = jsonObject(body);
    if (!object)
        return std::nullopt;
    // toObject() gives an empty object where a part is missing, so an answer without "info" or
    // "next" still yields the parts it has.
    const QJsonObject info = object->value(QLatin1String("info")).toObject();
    Enigma2Current current;
    current.channel = guideText(info.value(QLatin1String("name")));
    current.serviceRef = serviceRefOf(info.value(QLatin1String("ref")));
    current.bouquet = guideText(info.value(QLatin1String("bqname")));
    const QJsonObject now = object->value(QLatin1String("now")).toObject();
    current.now = programmeOf(now);
    // Kept apart from the programme's times, so the remaining minutes can follow the box's own
    // count; the caller checks the programme before using it.
    current.secondsLeft = integerOf(now.value(QLatin1String("remaining")));
    current.next = programmeOf(object->value(QLatin1String("next")).toObject());
    // OpenWebif says "N/A" where it has no programme.
    for (Programme* programme : {&current.now, &current.next})
        if (programme->title == QLatin1String("N/A"))
            *programme = {};
    return current;
}

std::optional<QString> enigma2ZapRefusal(const QByteArray& body) {
    const auto object = jsonObject(body);
    if (!object)
        return std::nullopt;
    const auto result = truthOf(object->value(QLatin1String("result")));
    if (!result)
        return std::nullopt;
    // This is a present but empty string, meaning success; returning {} here would give nullopt,
    // which means the answer could not be read.
    if (*result)
        return QString();
    // A refusal must not come back empty, because that would read as a successful zap, hence the
    // fallback text.
    const QString message = guideText(object->value(QLatin1String("message")));
    return message.isEmpty() ? QCoreApplication::translate("Enigma2Answers", "the box did not zap")
                             : message;
}

std::optional<Volume> enigma2Volume(const QByteArray& body) {
    const auto object = jsonObject(body);
    if (!object)
        return std::nullopt;
    const QJsonValue current = object->value(QLatin1String("current"));
    // The volume is the point of this answer, so an unusable one fails it as a whole, unlike in
    // enigma2Status().
    if (!current.isDouble() || current.toDouble() < 0 || current.toDouble() > 100)
        return std::nullopt;
    return Volume{int(current.toDouble()),
                  truthOf(object->value(QLatin1String("ismute"))).value_or(false)};
}

} // namespace kanalino
