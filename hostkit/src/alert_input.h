// What the rest of hostkit asks of the alerts on screen (alert_view.h):
// whether one holds the application's input, and the touches of the fingers
// that went down while one shows, which are its own.
#pragma once

#include <vector>

#include "hostkit/touch.h"

namespace hostkit {

bool AlertHoldsInput();
void AlertTouches(TouchPhase phase, const std::vector<Touch>& touches);

}  // namespace hostkit
