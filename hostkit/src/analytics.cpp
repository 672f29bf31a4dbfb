/*
 * Keeps the program's analytics calls in process memory, where they can be read back or cleared;
 * nothing here sends them anywhere. The static Analytics methods share a single record, and each
 * locks its mutex for as long as it touches the lists, so calls may come from several threads.
 * Errors are also written to the log.
 */
#include "hostkit/analytics.h"

#include <mutex>

#include "log.h"

namespace hostkit {

namespace {

struct AnalyticsRecord {
  std::mutex mutex;
  std::vector<std::string> sessions;
  std::vector<Analytics::Event> events;
  std::vector<Analytics::Error> errors;
};

// Made on first use and shared by all callers; the language makes this initialisation happen once
// even when threads race for it.
AnalyticsRecord& RecordedAnalytics() {
  static AnalyticsRecord record;
  return record;
}

}  // namespace

void Analytics::StartSession(const std::string& applicationKey) {
  AnalyticsRecord& record = RecordedAnalytics();
  std::lock_guard<std::mutex> lock(record.mutex);
  record.sessions.push_back(applicationKey);
}

void Analytics::LogEvent(const std::string& name, const std::map<std::string, std::string>& parameters) {
  AnalyticsRecord& record = RecordedAnalytics();
  std::lock_guard<std::mutex> lock(record.mutex);
  record.events.push_back({name, parameters});
}

// The inner block releases the lock before the log line is written, so a slow log does not hold up
// other threads that record.
void Analytics::LogError(const std::string& name, const std::string& message, const std::string& exception) {
  {
    AnalyticsRecord& record = RecordedAnalytics();
    std::lock_guard<std::mutex> lock(record.mutex);
    record.errors.push_back({name, message, exception});
  }
  LogLine("analytics error " + name + ": " + message + " (" + exception + ")");
}

// Returns a copy made under the lock, so the caller can walk it while other threads go on
// recording.
std::vector<std::string> Analytics::Sessions() {
  AnalyticsRecord& record = RecordedAnalytics();
  std::lock_guard<std::mutex> lock(record.mutex);
  return record.sessions;
}

std::vector<Analytics::Event> Analytics::Events() {
  AnalyticsRecord& record = RecordedAnalytics();
  std::lock_guard<std::mutex> lock(record.mutex);
  return record.events;
}

std::vector<Analytics::Error> Analytics::Errors() {
  AnalyticsRecord& record = RecordedAnalytics();
  std::lock_guard<std::mutex> lock(record.mutex);
  return record.errors;
}

void Analytics::Clear() {
  AnalyticsRecord& record = RecordedAnalytics();
  std::lock_guard<std::mutex> lock(record.mutex);
  record.sessions.clear();
  record.events.clear();
  record.errors.clear();
}

}  // namespace hostkit
