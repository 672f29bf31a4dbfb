/*
 * Drives the analytics handler through its state strings and compares what reaches the
 * process-wide hostkit::Analytics record. A begin state opens a named block, add-value states
 * supply values by position and the matching end state closes it; descriptors declared beforehand
 * turn those positions into parameter names. Status blocks are checked straight away, while the
 * elapsed block needs a clock advance and the handler's destruction before its event is read. The
 * fixture empties the shared record before and after its tests, and a death test covers an
 * exception that escapes a thread.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "hostkit/analytics.h"
#include "support/test_paths.h"
#include "support/virtual_clock.h"
#include "zv/metrics_handlers.h"

using QL51::TFlurryGameStateHandler;
using Parameters = std::map<std::string, std::string>;

namespace {

class AnalyticsEventHandlerTest : public testing::Test {
 protected:
  AnalyticsEventHandlerTest() { hostkit::Analytics::Clear(); }
  ~AnalyticsEventHandlerTest() override { hostkit::Analytics::Clear(); }

  static void Block(TFlurryGameStateHandler& handler, const char* name, const std::vector<const char*>& values) {
    handler.SetState("begin-status", name);
    for (const char* value : values) handler.SetState("add-value", value);
    handler.SetState("end-status", name);
  }
  static std::vector<std::pair<std::string, Parameters>> Events() {
    std::vector<std::pair<std::string, Parameters>> events;
    for (const auto& event : hostkit::Analytics::Events()) events.emplace_back(event.name, event.parameters);
    return events;
  }
};

TEST_F(AnalyticsEventHandlerTest, BlocksBecomeEventsByTheirDeclaredNames) {
  TFlurryGameStateHandler handler("APP-KEY");
  EXPECT_EQ(hostkit::Analytics::Sessions(), std::vector<std::string>{"APP-KEY"});
  handler.AddFlurryEventDescriptor("Progress-*", {"Story"});
  handler.AddFlurryEventDescriptor("Progress-15", {"Level", "Score"});
  handler.AddFlurryEventDescriptor("Level*", {"A", "B", "C"});
  handler.AddFlurryEventDescriptor("Quit", {});
  handler.AddFlurryEventDescriptor("Quit", {"Replaced"});
  handler.AddFlurryEventDescriptor("Bare", {});

  Block(handler, "Progress-15", {"3", "900"});
  Block(handler, "Progress-30", {"chapter 2", "surplus"});
  Block(handler, "Progress", {"4"});
  Block(handler, "LevelEnd", {"1", "2"});
  Block(handler, "Quit", {"q"});
  Block(handler, "Bare", {"ignored"});
  Block(handler, "Undeclared", {"x"});

  // Progress-15 takes its exact descriptor although the wildcard was declared first. "Progress"
  // lacks the dash that "Progress-*" asks for, so like "Undeclared" it yields no event. A surplus
  // value is dropped, and LevelEnd's missing third value leaves C out.
  const std::vector<std::pair<std::string, Parameters>> expected = {
      {"Progress-15", {{"Level", "3"}, {"Score", "900"}}},
      {"Progress-30", {{"Story", "chapter 2"}}},
      {"LevelEnd", {{"A", "1"}, {"B", "2"}}},
      {"Quit", {{"Replaced", "q"}}},
      {"Bare", {}},
  };
  EXPECT_EQ(Events(), expected);
}

TEST_F(AnalyticsEventHandlerTest, DueBlocksAreSentWhenTheHandlerIsDeleted) {
  zvtest::TempDir dir;
  zvtest::VirtualClock clock;
  {
    TFlurryGameStateHandler handler("K");
    handler.SetState("userdatadir", dir.path().c_str());
    handler.AddFlurryEventDescriptor("Minute", {"Value"});
    handler.SetState("begin-elapsed(1)", "Minute");
    handler.SetState("add-value", "m");
    handler.SetState("end-elapsed(1)", "Minute");
    // Reaches the interval of elapsed(1); the closing brace then destroys the handler, which must
    // happen before Events() is read.
    clock.Advance(60000);
  }
  const std::vector<std::pair<std::string, Parameters>> expected = {{"Minute", {{"Value", "m"}}}};
  EXPECT_EQ(Events(), expected);
}

TEST(AnalyticsEventHandlerDeathTest, AnUncaughtExceptionIsReportedBeforeTheEnd) {
  // The statement starts a thread, so the child process re-runs the test binary instead of
  // carrying on from a plain fork.
  testing::FLAGS_gtest_death_test_style = "threadsafe";
  EXPECT_DEATH(
      {
        TFlurryGameStateHandler handler("K");
        std::thread([] { throw std::runtime_error("boom"); }).join();
      },
      "analytics error Uncaught: Crash! \\(boom\\)");
}

}  // namespace
