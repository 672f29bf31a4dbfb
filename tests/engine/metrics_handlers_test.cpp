/*
 * Drives the metrics handler through SetState commands and compares the metrics.txt it writes byte
 * for byte. A begin command opens a block, add commands put values in it and an end command closes
 * it: status blocks are written at once, elapsed blocks when play time reaches their minute, and
 * session blocks at shutdown. A virtual clock supplies the play time and a fixed calendar the
 * date, so the expected lines are exact. Deleting the handler saves the play time to time.dat,
 * from which the next handler carries on.
 */
#include "zv/metrics_handlers.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "support/file_bytes.h"
#include "support/fixed_calendar.h"
#include "support/test_paths.h"
#include "support/virtual_clock.h"

using QL51::TTolvaneHandler;

namespace {

// 5 March 2011, 14:02:09 UTC.
const time_t kEnded = 1299333729;
// kEnded as the log prints it; the trailing comma lets Line append the seconds of play directly.
const char kStamp[] = "05.03.2011,14:02:09,";

typedef std::vector<std::pair<std::string, std::string>> Commands;

class MetricsHandlersTest : public testing::Test {
 protected:
  // The folder has to be set before other commands, since the log and the saved play time both
  // live there.
  std::unique_ptr<TTolvaneHandler> MakeHandler() {
    std::unique_ptr<TTolvaneHandler> handler(new TTolvaneHandler());
    handler->SetState("userdatadir", dir.path().c_str());
    return handler;
  }
  static void Send(TTolvaneHandler& handler, const Commands& commands) {
    for (const auto& command : commands) handler.SetState(command.first.c_str(), command.second.c_str());
  }
  std::string Written() const { return zvtest::ReadFile(dir.file("metrics.txt")); }
  // One line of the log at the fixed time after `seconds` of play.
  static std::string Line(const std::string& name, int seconds, const std::string& values) {
    return name + "," + kStamp + std::to_string(seconds) + values + "\r\n";
  }

  // Handlers are locals of the test bodies, so their last writes on deletion happen while the
  // folder, clock and calendar still exist.
  zvtest::TempDir dir;
  zvtest::VirtualClock clock;
  zvtest::FixedCalendar calendar{kEnded};
};

TEST_F(MetricsHandlersTest, BlockCommandsBecomeLogLines) {
  // Numbers are written bare, while other text, even an empty value, is quoted and its inner quote
  // marks are doubled. An unknown state reads as an empty text and an unknown timer as 0. In the
  // nesting case the second begin is ignored: value 1 lands in Outer, the first end closes Outer
  // whatever its name, and value 2 falls outside any block. A mark of zero minutes logs an error
  // line and drops the commands up to its end.
  const struct {
    const char* what;
    Commands commands;
    std::string lines;
  } cases[] = {
      {"status block",
       {{"LevelNumber", "12"}, {"begin-status", "MiniGame_Dress"}, {"add-state", "LevelNumber"},
        {"add-value", "37"}, {"end-status", "MiniGame_Dress"}},
       Line("MiniGame_Dress", 5321, ",12,37")},
      {"quoting",
       {{"begin-status", "Q"}, {"add-value", "123"}, {"add-value", "1,5"}, {"add-value", "abc"},
        {"add-value", ""}, {"add-value", "say \"hi\""}, {"end-status", "Q"}},
       Line("Q", 5321, ",123,\"1,5\",\"abc\",\"\",\"say \"\"hi\"\"\"")},
      {"no values", {{"begin-status", "Empty"}, {"end-status", "Empty"}}, Line("Empty", 5321, "")},
      {"values read when written",
       {{"Score", "1"}, {"begin-status", "S"}, {"add-state", "Score"}, {"add-state", "Unknown"},
        {"add-timer", "Never"}, {"end-status", "S"}},
       Line("S", 5321, ",1,\"\",0")},
      {"no nesting",
       {{"begin-status", "Outer"}, {"begin-status", "Inner"}, {"add-value", "1"}, {"end-status", "x"},
        {"add-value", "2"}, {"end-status", "x"}},
       Line("Outer", 5321, ",1")},
      {"a zero minute mark",
       {{"begin-elapsed(0)", "Zero"}, {"add-value", "lost"}, {"end-elapsed", "Zero"}, {"begin-status", "After"},
        {"end-status", "After"}},
       Line("TTolvaneHandlerError", 5321, ",\"Incorrect time value in: begin-elapsed(0)\"") + Line("After", 5321, "")},
      {"end outside a block", {{"end-status", "x"}}, ""},
  };
  for (const auto& c : cases) {
    std::remove(dir.file("metrics.txt").c_str());
    std::unique_ptr<TTolvaneHandler> handler = MakeHandler();
    // The handler already exists, so these 5321000 ms count as play time and the lines show 5321
    // seconds.
    clock.Advance(5321000);
    Send(*handler, c.commands);
    EXPECT_EQ(Written(), c.lines) << c.what;
    // Deletion writes time.dat, so the handler has to go before the file is removed. If the file
    // stayed, the next case would start at 5321 seconds and log 10642.
    handler.reset();
    std::remove(dir.file("time.dat").c_str());
  }
}

TEST_F(MetricsHandlersTest, InsideABlockEveryKeyIsConsumed) {
  std::unique_ptr<TTolvaneHandler> handler = MakeHandler();
  // False means the handler did not consume the key; outside a block it still stores the state.
  // The 4 sent inside the block is consumed without being stored, so Score stays 3.
  EXPECT_FALSE(handler->SetState("Score", "3"));
  EXPECT_TRUE(handler->SetState("begin-status", "B"));
  EXPECT_TRUE(handler->SetState("Score", "4"));
  EXPECT_TRUE(handler->SetState("end-status", "B"));
  EXPECT_EQ(handler->GetGameData().GetStateText("Score"), QL51::str("3"));
}

TEST_F(MetricsHandlersTest, AnElapsedBlockIsWrittenOnceWhenItsMinuteHasCome) {
  std::unique_ptr<TTolvaneHandler> handler = MakeHandler();
  // Both blocks carry the mark 15, so they merge into one: the values add up in order and the
  // later name wins.
  Send(*handler, {{"begin-elapsed(15)", "Progress-15"}, {"add-value", "a"}, {"end-elapsed(15)", "Progress-15"},
                  {"begin-elapsed(15)", "Renamed"}, {"add-value", "b"}, {"end-elapsed(15)", "Renamed"}});
  // One millisecond short of the mark, at 899999 ms, a call into the handler must write nothing.
  clock.Advance(15 * 60000 - 1);
  handler->QueryMuteGame();
  EXPECT_EQ(Written(), "");
  clock.Advance(1);
  // Any of these calls can notice that the block is due. Three follow one another to show that the
  // line is written once.
  handler->QueryPauseGame();
  handler->GetState("x", "y");
  handler->SetState("z", "1");
  EXPECT_EQ(Written(), Line("Renamed", 900, ",\"a\",\"b\""));
}

TEST_F(MetricsHandlersTest, AnElapsedBlockDueWhileOpenIsWrittenWhenClosed) {
  std::unique_ptr<TTolvaneHandler> handler = MakeHandler();
  Send(*handler, {{"begin-elapsed(1)", "Minute"}, {"add-value", "a"}});
  // The mark passes while the block is still open, so the line waits for the end command and
  // includes the value added after the mark.
  clock.Advance(60000);
  Send(*handler, {{"add-value", "b"}});
  EXPECT_EQ(Written(), "");
  Send(*handler, {{"end-elapsed(1)", "Minute"}, {"x", "1"}, {"y", "2"}});
  EXPECT_EQ(Written(), Line("Minute", 60, ",\"a\",\"b\""));
}

TEST_F(MetricsHandlersTest, PlayTimeCarriesOverAndPassedMarksAreDropped) {
  {
    std::unique_ptr<TTolvaneHandler> handler = MakeHandler();
    clock.Advance(45 * 60000);
  }
  // 45 minutes are 2700000 ms, or 0x2932E0, stored as four bytes with the lowest first.
  EXPECT_EQ(zvtest::ReadFile(dir.file("time.dat")), std::string("\xE0\x32\x29\x00", 4));

  std::unique_ptr<TTolvaneHandler> handler = MakeHandler();
  clock.Advance(60000);
  // 30 minutes passed in the earlier session: the block and its commands go.
  Send(*handler, {{"begin-elapsed(30)", "Old"}, {"add-value", "x"}, {"begin-status", "NotOpened"},
                  {"end-elapsed(30)", "Old"}, {"begin-status", "Now"}, {"end-status", "Now"}});
  // Play time is 45 minutes from the first session plus 1 from this one, 2760 seconds. The
  // begin-status inside the dropped block went with it, so NotOpened leaves no line.
  EXPECT_EQ(Written(), Line("Now", 46 * 60, ""));
}

TEST_F(MetricsHandlersTest, SessionBlocksAreWrittenAtShutdownAndDueBlocksWhenDeleted) {
  std::unique_ptr<TTolvaneHandler> handler = MakeHandler();
  Send(*handler, {{"begin-session", "Session"}, {"add-value", "1"}, {"end-session", "Session"},
                  {"begin-elapsed(1)", "Minute"}, {"add-value", "m"}, {"end-elapsed(1)", "Minute"},
                  {"begin-session", "Session"}, {"add-value", "2"}, {"end-session", "Session"},
                  {"begin-session", "A"}, {"end-session", "A"}});
  EXPECT_EQ(Written(), "");
  clock.Advance(60000);
  handler->ShutdownHandler();
  // The two Session blocks merge into one line with both values, and A comes first although it was
  // opened last. The elapsed block is due by now but is not written by the shutdown.
  EXPECT_EQ(Written(), Line("A", 60, "") + Line("Session", 60, ",1,2"));
  // Deleting it is the handler's own last call: the due block is written
  // through it.
  handler.reset();
  EXPECT_EQ(Written(), Line("A", 60, "") + Line("Session", 60, ",1,2") + Line("Minute", 60, ",\"m\""));
}

}  // namespace
