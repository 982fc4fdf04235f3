// Box addresses as typed or read from the settings file, "https://" and a port included, and a
// pinned certificate's fingerprint as the file keeps it. An address taken gives a host without
// the scheme, a port of 0 to 65535; a pin reads as 32 bytes or none, and reads back the same
// from what the file is given to keep (44 characters, within the 49 a value may have).

#include "FuzzCheck.h"
#include "box/BoxAddress.h"
#include "box/BoxWebClient.h"
#include "core/BoxIdentity.h"

#include <QString>

#include <cstdint>

using namespace kanalino;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

    const BoxIdentity box{.address = text.trimmed()};
    const QString host = box.host();
    const quint16 port = box.givenWebPort();
    (void)BoxWebClient::mayAuthenticateInClear(host);
    if (addressFault(text) == AddressFault::None) {
        FUZZ_CHECK(!host.isEmpty());
        FUZZ_CHECK(!host.contains(QLatin1String("://")));
        FUZZ_CHECK(!host.contains(u'/'));
        FUZZ_CHECK(box.usesTls() || port == 0);
        FUZZ_CHECK(box.usesTls() || host == box.address);
    }

    const QByteArray digest = BoxWebClient::digestOf(text);
    FUZZ_CHECK(digest.isEmpty() || digest.size() == 32);
    const QString stored = BoxWebClient::storedPin(text);
    const QString shown = BoxWebClient::shownFingerprint(text);
    if (digest.isEmpty()) {
        FUZZ_CHECK(stored.isEmpty() && shown.isEmpty());
    } else {
        FUZZ_CHECK(stored.size() == 44);
        FUZZ_CHECK(shown.size() == 32 * 3 - 1);
        FUZZ_CHECK(BoxWebClient::digestOf(stored) == digest);
        FUZZ_CHECK(BoxWebClient::digestOf(shown) == digest);
    }
    return 0;
}
