// Network reachability: whether a general internet connection can be used
// now. There is no radio to ask here, so the answer is hostkit's setting
// (HOSTKIT_NETWORK, on by default), which tests change to stand for a
// device without a connection.
#pragma once

namespace hostkit {

class Reachability {
 public:
  enum class Status { kNotReachable, kReachableViaWiFi };

  // The status of a general internet connection.
  static Status InternetStatus();
};

}  // namespace hostkit
