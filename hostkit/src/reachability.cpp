/*
 * Answers from the current settings alone, without probing a network; reachable is reported as
 * WiFi.
 */
#include "hostkit/reachability.h"

#include "hostkit/settings.h"

namespace hostkit {

Reachability::Status Reachability::InternetStatus() {
  return Settings::Current().networkReachable ? Status::kReachableViaWiFi : Status::kNotReachable;
}

}  // namespace hostkit
