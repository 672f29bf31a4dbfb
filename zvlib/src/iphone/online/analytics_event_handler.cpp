/*
 * Sends game status blocks to the analytics service as named events and reports uncaught
 * exceptions there. The constructor installs the terminate handler and starts the session; the
 * destructor finishes it and takes the handler out again. Event descriptors must be added before a
 * block is written, since a block without a matching one is dropped.
 */
#include <exception>
#include <map>
#include <string>

#include "hostkit/analytics.h"
#include "zv/metrics_handlers.h"

namespace QL51 {

namespace {

std::terminate_handler sPreviousTerminate = nullptr;

// Reports an exception nothing caught before the process ends.
[[noreturn]] void ReportUncaught() {
  if (std::exception_ptr uncaught = std::current_exception()) {
    std::string what = "unknown exception";
    try {
      // An exception_ptr cannot be inspected directly, so it is thrown again to reach its message.
      std::rethrow_exception(uncaught);
    } catch (const std::exception& error) {
      what = error.what();
    } catch (...) {
    }
    hostkit::Analytics::LogError("Uncaught", "Crash!", what);
  }
  if (sPreviousTerminate) sPreviousTerminate();
  std::abort();
}

}  // namespace

TFlurryGameStateHandler::TFlurryGameStateHandler(const str& applicationKey) {
  std::terminate_handler previous = std::set_terminate(&ReportUncaught);
  // With a second handler object the previous function is ReportUncaught itself; storing that
  // would make it call itself without end.
  if (previous != &ReportUncaught) sPreviousTerminate = previous;
  hostkit::Analytics::StartSession(applicationKey.get_utf8());
}

TFlurryGameStateHandler::~TFlurryGameStateHandler() {
  FinishSession();
  // A terminate handler that someone installed later is left in place.
  if (std::get_terminate() == &ReportUncaught) std::set_terminate(sPreviousTerminate);
}

void TFlurryGameStateHandler::AddFlurryEventDescriptor(const str& eventName,
                                                       const std::vector<str>& parameterNames) {
  mDescriptors[eventName] = parameterNames;
}

void TFlurryGameStateHandler::WriteStatusBlock(TStatusBlock& block, TGameData& data) {
  std::vector<str> values;
  block.CollectGameStateValues(data, values);

  const std::string name = block.GetName().get_utf8();
  auto descriptor = mDescriptors.find(block.GetName());
  if (descriptor == mDescriptors.end()) {
    // A declared name with "*" stands for every block name beginning with
    // the text before it; the first such name in name order wins.
    for (auto it = mDescriptors.begin(); it != mDescriptors.end(); ++it) {
      const std::string pattern = it->first.get_utf8();
      const size_t star = pattern.find('*');
      // For "level*" the star is at 5, so "level3" matches on its first five characters. Text
      // after the star is ignored.
      if (star != std::string::npos && name.size() >= star && name.compare(0, star, pattern, 0, star) == 0) {
        descriptor = it;
        break;
      }
    }
  }
  if (descriptor == mDescriptors.end()) return;

  std::map<std::string, std::string> parameters;
  const std::vector<str>& names = descriptor->second;
  // Names and values pair by position, and the shorter list decides: three names with two values
  // send two parameters.
  for (size_t i = 0; i < names.size() && i < values.size(); ++i) {
    parameters[names[i].get_utf8()] = values[i].get_utf8();
  }
  hostkit::Analytics::LogEvent(name, parameters);
}

}  // namespace QL51
