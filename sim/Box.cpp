/*
 * Changes the standby state and prints an event per real change.
 */
#include "Box.h"

#include "EventLog.h"

namespace boxsim {

void Box::setStandby(bool on) {
    if (standby == on)
        return;
    standby = on;
    printEvent(on ? "standby on" : "standby off");
}

} // namespace boxsim
