#include "box/kinds/enigma2/Enigma2Kind.h"

#include "box/PopupText.h"
#include "box/kinds/enigma2/Enigma2Answers.h"

namespace kanalino {

namespace {

std::unique_ptr<BoxProtocol> openProtocol(BoxSession& session) {
    return std::make_unique<Enigma2Protocol>(session);
}

bool saysEnigma2(const QByteArray& body) {
    return enigma2Status(body).has_value();
}

// The box's streaming service says it is one; a web server announced is asked.
constexpr const char* kAnnouncedBy[] = {"_e2stream._tcp"};
constexpr const char* kAskedWhenAnnounced[] = {"_http._tcp"};

const BoxKind kEnigma2{
    .name = "enigma2",
    .shownName = "Enigma2",
    .rank = 2,
    .probe =
        {
            .question = "/api/statusinfo",
            .says = &saysEnigma2,
            .detailsQuestion = "/api/deviceinfo",
            .modelOf = &enigma2Name,
            .announcedBy = kAnnouncedBy,
            .askedWhenAnnounced = kAskedWhenAnnounced,
        },
    .open = &openProtocol,
};

struct KeyCode {
    const char* name;
    int code;
};

// The keys' names and the Linux input codes of the same keys.
constexpr KeyCode kKeyCodes[] = {
    {"KEY_1", 2},      {"KEY_2", 3},          {"KEY_3", 4},
    {"KEY_4", 5},      {"KEY_5", 6},          {"KEY_6", 7},
    {"KEY_7", 8},      {"KEY_8", 9},          {"KEY_9", 10},
    {"KEY_0", 11},     {"KEY_UP", 103},       {"KEY_DOWN", 108},
    {"KEY_LEFT", 105}, {"KEY_RIGHT", 106},    {"KEY_OK", 352},
    {"KEY_RED", 398},  {"KEY_GREEN", 399},    {"KEY_YELLOW", 400},
    {"KEY_BLUE", 401}, {"KEY_VOLUMEUP", 115}, {"KEY_VOLUMEDOWN", 114},
    {"KEY_MUTE", 113}, {"KEY_POWER", 116},    {"KEY_SETUP", 139},
    {"KEY_HELP", 138}, {"KEY_HOME", 174},
};

} // namespace

const BoxKind& enigma2Kind() {
    return kEnigma2;
}

int enigma2KeyCode(const QString& keyName) {
    for (const KeyCode& key : kKeyCodes)
        if (keyName == QLatin1String(key.name))
            return key.code;
    return 0;
}

QByteArray Enigma2Protocol::keyTarget(const QString& keyName) const {
    const int code = enigma2KeyCode(keyName);
    if (code == 0)
        return {};
    return QByteArrayLiteral("/api/remotecontrol?command=") + QByteArray::number(code);
}

QByteArray Enigma2Protocol::popupTarget(const QString& text) const {
    return QByteArrayLiteral("/api/message?text=") + encodePopupTextUtf8(text) +
           QByteArrayLiteral("&type=1&timeout=10");
}

bool Enigma2Protocol::tookIt(const QByteArray& body) const {
    return isEnigma2Ok(body);
}

QString Enigma2Protocol::macOf(const QByteArray& body) const {
    return enigma2Mac(body);
}

QString Enigma2Protocol::nameOf(const QByteArray& body) const {
    return enigma2Name(body);
}

bool Enigma2Protocol::askStatus() {
    return askStatusStep("/api/statusinfo", [this](const QByteArray& body) {
        const auto status = enigma2Status(body);
        if (!status)
            return seenNoStatus();
        if (status->inStandby)
            return seen({BoxStatus::State::Standby, {}});
        seen({BoxStatus::State::Running, status->channel});
    });
}

} // namespace kanalino
