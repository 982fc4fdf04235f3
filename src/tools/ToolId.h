#pragma once

namespace kanalino {

// The DVD tools Kanalino starts or brings to the front.
enum class ToolId { CloneDvd, DvdDecrypter, TmpgEnc, PowerDvd, MpegBrowser };

} // namespace kanalino
