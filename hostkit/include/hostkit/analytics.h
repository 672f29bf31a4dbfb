// The analytics service's client library. No such service exists for this
// platform, so the client only records what it is given, for tests to read:
// the sessions started, the events logged with their parameters and the
// errors reported. Errors are also written as diagnostic lines, since the
// process may be about to end. Callable from any thread.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace hostkit {

class Analytics {
 public:
  struct Event {
    std::string name;
    std::map<std::string, std::string> parameters;
  };
  struct Error {
    std::string name;
    std::string message;
    // What the exception said.
    std::string exception;
  };

  static void StartSession(const std::string& applicationKey);
  static void LogEvent(const std::string& name, const std::map<std::string, std::string>& parameters);
  static void LogError(const std::string& name, const std::string& message, const std::string& exception);

  // What was recorded, oldest first.
  static std::vector<std::string> Sessions();
  static std::vector<Event> Events();
  static std::vector<Error> Errors();
  static void Clear();
};

}  // namespace hostkit
