#include "hostkit/analytics.h"

#include <mutex>

#include "log.h"

namespace hostkit {

namespace {

struct Record {
  std::mutex mutex;
  std::vector<std::string> sessions;
  std::vector<Analytics::Event> events;
  std::vector<Analytics::Error> errors;
};

Record& Recorded() {
  static Record record;
  return record;
}

}  // namespace

void Analytics::StartSession(const std::string& applicationKey) {
  Record& record = Recorded();
  std::lock_guard<std::mutex> lock(record.mutex);
  record.sessions.push_back(applicationKey);
}

void Analytics::LogEvent(const std::string& name, const std::map<std::string, std::string>& parameters) {
  Record& record = Recorded();
  std::lock_guard<std::mutex> lock(record.mutex);
  record.events.push_back({name, parameters});
}

void Analytics::LogError(const std::string& name, const std::string& message, const std::string& exception) {
  {
    Record& record = Recorded();
    std::lock_guard<std::mutex> lock(record.mutex);
    record.errors.push_back({name, message, exception});
  }
  LogLine("analytics error " + name + ": " + message + " (" + exception + ")");
}

std::vector<std::string> Analytics::Sessions() {
  Record& record = Recorded();
  std::lock_guard<std::mutex> lock(record.mutex);
  return record.sessions;
}

std::vector<Analytics::Event> Analytics::Events() {
  Record& record = Recorded();
  std::lock_guard<std::mutex> lock(record.mutex);
  return record.events;
}

std::vector<Analytics::Error> Analytics::Errors() {
  Record& record = Recorded();
  std::lock_guard<std::mutex> lock(record.mutex);
  return record.errors;
}

void Analytics::Clear() {
  Record& record = Recorded();
  std::lock_guard<std::mutex> lock(record.mutex);
  record.sessions.clear();
  record.events.clear();
  record.errors.clear();
}

}  // namespace hostkit
