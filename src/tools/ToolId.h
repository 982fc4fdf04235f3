#pragma once

namespace kanalino {

// The DVD tools Kanalino starts or brings to the front.
enum class ToolId { cloneDvd, dvdDecrypter, tmpgEnc, powerDvd, mpegBrowser };

} // namespace kanalino
