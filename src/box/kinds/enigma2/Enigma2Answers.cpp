#include "box/kinds/enigma2/Enigma2Answers.h"

#include "box/AnswerReading.h"

#include <QJsonArray>

namespace kanalino {

namespace {
constexpr qsizetype kLongestLine = 512;
constexpr qsizetype kLongestName = 64;
} // namespace

bool isEnigma2Ok(const QByteArray& body) {
    const auto object = jsonObject(body);
    return object && truthOf(object->value(QLatin1String("result"))) == true;
}

std::optional<Enigma2Status> enigma2Status(const QByteArray& body) {
    const auto object = jsonObject(body);
    if (!object)
        return std::nullopt;
    const auto standby = truthOf(object->value(QLatin1String("inStandby")));
    if (!standby)
        return std::nullopt;
    Enigma2Status status;
    status.inStandby = *standby;
    status.channel =
        object->value(QLatin1String("currservice_station")).toString().left(kLongestLine);
    return status;
}

QString enigma2Mac(const QByteArray& body) {
    const auto object = jsonObject(body);
    if (!object)
        return {};
    const QJsonArray ifaces = object->value(QLatin1String("ifaces")).toArray();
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
        QString value = object->value(QLatin1String(key)).toString().left(kLongestName);
        value.removeIf([](QChar c) { return !c.isPrint(); });
        return value.simplified();
    };
    const QString brand = text("brand");
    const QString model = text("model");
    if (model.isEmpty())
        return text("boxtype");
    // Some images put the brand into the model already.
    if (brand.isEmpty() || model.startsWith(brand, Qt::CaseInsensitive))
        return model;
    return brand + u' ' + model;
}

} // namespace kanalino
