#include "app/TerminationSignals.h"

namespace kanalino {

// Nothing to watch: see the header. WM_CLOSE and the end of the session reach the window
// through Qt itself.
struct TerminationSignals::Watch {};

TerminationSignals::TerminationSignals(QObject* parent) : QObject(parent) {}

TerminationSignals::~TerminationSignals() = default;

} // namespace kanalino
