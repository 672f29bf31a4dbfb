/*
 * Checks play-time counting, named timers, status values and the metrics rows of TGameData against
 * a clock that the tests move by hand. The fixture installs the fake clock before a test body
 * runs, so a TGameData built there takes its start from gGameDataNow, and elapsed times follow
 * from later assignments to that variable. Output goes to a temporary folder passed to SetPath,
 * and the tests read the files back as raw bytes. Time stamps come from the real calendar, so rows
 * are matched by pattern instead of by equal text.
 */
#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

#include <cctype>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "apple/platform_time.h"
#include "support/debug_capture.h"
#include "support/file_bytes.h"
#include "support/test_paths.h"
#include "zv/game_data.h"
#include "zv/platform.h"

using QL51::TElapsedTimeValue;
using QL51::TGameData;
using QL51::TPlatform;
using QL51::TStatusBlock;
using QL51::TStatusValue;
using QL51::str;
using zvtest::ReadFile;
using zvtest::WriteFile;

namespace {

// Milliseconds. The clock function takes no arguments, so its time has to live outside it; a test
// sets this before the call that should see the new time.
unsigned gGameDataNow = 0;
unsigned FakeGameDataNow() { return gGameDataNow; }

bool Exists(const std::string& path) { return std::ifstream(path).good(); }

// Compares `text` with `pattern`, in which every "@" stands for one time
// stamp "dd.mm.yyyy,hh:mm:ss,<seconds>".
bool MatchesWithStamps(const std::string& text, const std::string& pattern) {
  size_t t = 0;
  for (const char p : pattern) {
    if (p != '@') {
      if (t >= text.size() || text[t++] != p) return false;
      continue;
    }
    // The last "d" demands at least one digit of the seconds; the loop below takes the rest, so
    // both ",7" and ",1234" match.
    for (const char s : std::string("dd.dd.dddd,dd:dd:dd,d")) {
      if (t >= text.size()) return false;
      const char c = text[t++];
      if (s == 'd' ? !std::isdigit(static_cast<unsigned char>(c)) : c != s) return false;
    }
    while (t < text.size() && std::isdigit(static_cast<unsigned char>(text[t]))) ++t;
  }
  // Left-over text is a mismatch, so an unexpected extra row fails the comparison too.
  return t == text.size();
}

// Platform time on a clock the test sets; no "specs" unless a test gives one.
class GameDataTest : public testing::Test {
 protected:
  // The clock source and the "specs" setting are global and outlive the fixture, hence the reset
  // both here and in TearDown.
  void SetUp() override {
    gGameDataNow = 0;
    QL51::zvSetMsSinceStartSource(FakeGameDataNow);
    TPlatform::SetConfig("specs", "");
  }
  void TearDown() override {
    TPlatform::SetConfig("specs", "");
    QL51::zvSetMsSinceStartSource(nullptr);
  }
  // An answer of "current" would mean that the key was not taken for a timer key.
  std::string Time(TGameData& data, const char* key) { return data.GetTime(key, "current"); }

  // A new fixture object is made for each test, so no metrics or time file is left from an earlier
  // one.
  zvtest::TempDir mDir;
};

TEST_F(GameDataTest, TimersStartStopAndRead) {
  TGameData data;
  gGameDataNow = 1000;
  data.UpdateTime("level", "1");
  gGameDataNow = 4500;
  data.UpdateTime("level", "0");
  EXPECT_EQ(data.ReadTimer("level"), 3500);
  gGameDataNow = 10000;
  data.UpdateTime("level", "go");
  data.UpdateTime("level", "again");  // already running: no change
  gGameDataNow = 10500;
  // 3500 from the first run plus 10500 - 10000 from the second, right-aligned to 12 characters.
  EXPECT_EQ(Time(data, "elapsed-time:level"), "        4000");

  // "0" twice stops once.
  data.UpdateTime("level", "0");
  gGameDataNow = 20000;
  data.UpdateTime("level", "0");
  EXPECT_EQ(data.ReadTimer("level"), 4000);

  // "restart..." starts from zero whether running or not.
  data.UpdateTime("level", "restart");
  gGameDataNow = 20300;
  data.UpdateTime("level", "restarted");
  gGameDataNow = 20400;
  // Counted from the second restart, 20400 - 20300; the 300 ms run before it is dropped.
  EXPECT_EQ(data.ReadTimer("level"), 100);
}

TEST_F(GameDataTest, ATimerStartedWhenItsTimeEqualsTheClockRuns) {
  TGameData data;
  data.UpdateTime("first", "1");  // at platform time 0
  gGameDataNow = 3500;
  data.UpdateTime("first", "0");
  data.UpdateTime("first", "1");  // 3500 accumulated, started at 3500
  gGameDataNow = 4000;
  // 3500 kept plus 500 running. Code that stored only clock minus accumulated time would get 0 at
  // both starts, and must not take that for "stopped".
  EXPECT_EQ(data.ReadTimer("first"), 4000);
}

TEST_F(GameDataTest, ElapsedTimeKeysSetAndReadTimers) {
  TGameData data;
  gGameDataNow = 500;
  data.UpdateTime("elapsed-time:cutscene", "2500");
  gGameDataNow = 9000;
  EXPECT_EQ(data.ReadTimer("cutscene"), 2500);  // set stopped
  EXPECT_EQ(Time(data, "elapsed-time-cutscene"), "        2500");  // any separator
  EXPECT_EQ(Time(data, "elapsed-time:unknown"), "           0");

  // The bare prefix and the prefix with only a separator name the same
  // nameless timer.
  data.UpdateTime("elapsed-time", "77");
  EXPECT_EQ(Time(data, "elapsed-time:"), "          77");

  // The widest number still fits, and the text stays 12 characters or its
  // own length.
  data.UpdateTime("elapsed-time:low", "-2147483648");
  EXPECT_EQ(Time(data, "elapsed-time:low"), " -2147483648");

  // Other keys pass the current answer through untouched.
  const char* current = "as is";
  // Compares pointers, not text: the caller's own pointer must come back.
  EXPECT_EQ(data.GetTime("level", current), current);
  EXPECT_EQ(data.GetTime("elapsed-tim", current), current);
}

TEST_F(GameDataTest, TimeAnswersOfOneThreadSurviveAnotherThreadsCalls) {
  TGameData data;
  data.UpdateTime("elapsed-time:a", "1000");
  const char* mine = data.GetTime("elapsed-time:a", "");
  std::thread([] {
    TGameData other;
    other.UpdateTime("elapsed-time:b", "99999");
    EXPECT_STREQ(other.GetTime("elapsed-time:b", ""), "       99999");
  }).join();
  // The join comes first, so the other thread's answer has surely been produced before this
  // pointer is read again.
  EXPECT_STREQ(mine, "        1000");
}

TEST_F(GameDataTest, StateAndTimerValuesOfAStatusBlock) {
  TGameData data;
  data.UpdateTime("elapsed-time:short", "1999");
  data.SetStateText("level", "7");

  TStatusBlock block("summary");
  block.AddValue(boost::make_shared<TElapsedTimeValue>("short"));
  block.AddValue(boost::make_shared<TElapsedTimeValue>("unknown"));
  block.AddValue(boost::make_shared<TStatusValue>("level"));
  block.AddValue(boost::make_shared<TStatusValue>("never"));
  // The copy must carry the four values, while renaming it must leave the original's name alone.
  TStatusBlock copy(block);
  copy.SetName("copy");

  std::vector<str> out{"before"};
  copy.CollectGameStateValues(data, out);
  // "before" plus four values: collecting appends to the vector. The assertion also guards the
  // indexing below.
  ASSERT_EQ(out.size(), 5u);
  // 1999 ms is cut down to whole seconds, not rounded.
  EXPECT_STREQ(out[1].get_utf8(), "1");
  EXPECT_STREQ(out[2].get_utf8(), "0");
  EXPECT_STREQ(out[3].get_utf8(), "7");
  EXPECT_STREQ(out[4].get_utf8(), "");
  EXPECT_STREQ(block.GetName().get_utf8(), "summary");

  // A running timer is read up to now, in whole seconds.
  data.UpdateTime("run", "1");
  gGameDataNow = 2999;
  EXPECT_STREQ(TElapsedTimeValue("run").GetValue(data).get_utf8(), "2");
}

TEST_F(GameDataTest, TimeStampCarriesTheElapsedPlaySeconds) {
  // Set before the object is built, since play time counts from there: 8999 - 1000 = 7999 ms,
  // stamped as 7.
  gGameDataNow = 1000;
  TGameData data;
  gGameDataNow = 8999;
  const std::string stamp = data.GetTimeStamp().get_utf8();
  EXPECT_TRUE(MatchesWithStamps(stamp, "@")) << stamp;
  EXPECT_EQ(stamp.substr(stamp.rfind(',')), ",7");
}

TEST_F(GameDataTest, RowsQuoteEveryFieldThatIsNotAPlainNumber) {
  TGameData data;
  data.SetPath(mDir.path().c_str());
  data.Write("Row", {"12", "a,b", "say \"hi\"", "", "1,5", "3\"4", "5\n6"});
  data.Write("odd,name", {});
  // The stamp stays unquoted in spite of its commas and so fills three columns. Quotes inside a
  // field are doubled, and a line feed stays within its quotes, so one row can span two lines.
  const std::string expected = std::string("Row,@") + R"(,12,"a,b","say ""hi""","","1,5","3""4","5)" +
                               "\n" + R"(6")" + "\r\n" + R"("odd,name",@)" + "\r\n";
  const std::string written = ReadFile(mDir.file("metrics.txt"));
  EXPECT_TRUE(MatchesWithStamps(written, expected)) << written;
}

TEST_F(GameDataTest, NothingIsWrittenBeforeAFolderIsGiven) {
  TGameData data;
  data.Write("early", {"1"});
  data.SaveElapsedTime();
  data.SetPath(mDir.path().c_str());
  data.Write("late", {"2"});
  const std::string written = ReadFile(mDir.file("metrics.txt"));
  // Searching backwards from position 0 can match only at the start, so the early row was dropped
  // and not held back for the folder.
  EXPECT_EQ(written.rfind("late,", 0), 0u) << written;
  EXPECT_EQ(written.find("early"), std::string::npos);
  EXPECT_FALSE(Exists(mDir.file("time.dat")));
}

TEST_F(GameDataTest, OutputFileNamesStayInsideTheFolder) {
  TGameData data;
  data.SetOutputFile("stats.csv");  // before the folder: kept for it
  data.SetPath(mDir.path().c_str());
  data.Write("a", {});
  EXPECT_TRUE(Exists(mDir.file("stats.csv")));

  // A single leading slash is dropped; the list below shows that two are refused.
  data.SetOutputFile("/slash.csv");
  data.Write("b", {});
  EXPECT_TRUE(Exists(mDir.file("slash.csv")));

  for (const char* bad : {"../escape.csv", "sub/../../escape.csv", "..", "//tmp/escape.csv", "",
                          "/", "x/..\\..\\escape.csv"}) {
    // A new capture for each name, so one name's warning cannot count for the next.
    zvtest::DebugCapture capture;
    data.SetOutputFile(bad);
    EXPECT_NE(capture.Text().find("Warning:"), std::string::npos) << bad;
  }
  data.Write("c", {});
  // A refused name leaves the previous output file in use.
  EXPECT_NE(ReadFile(mDir.file("slash.csv")).find("c,"), std::string::npos);
  EXPECT_FALSE(Exists(mDir.path() + "/../escape.csv"));
}

TEST_F(GameDataTest, PlayTimeIsSavedAndLoadedAsFourLittleEndianBytes) {
  gGameDataNow = 1000;
  {
    TGameData first;
    first.SetPath(mDir.path().c_str());
    first.LoadElapsedTime();  // no file yet: nothing read
    gGameDataNow = 6000;
    EXPECT_EQ(first.ElapsedTime(), 5000u);
    first.SaveElapsedTime();
  }
  // 5000 is 0x1388, lowest byte first. The explicit length keeps the zero bytes in the string.
  EXPECT_EQ(ReadFile(mDir.file("time.dat")), std::string("\x88\x13\x00\x00", 4));

  TGameData second;
  second.SetPath(mDir.path().c_str());
  second.LoadElapsedTime();
  gGameDataNow = 7000;
  EXPECT_EQ(second.SessionTime(), 1000u);
  // 5000 loaded plus the 1000 of this session, which began at 6000.
  EXPECT_EQ(second.ElapsedTime(), 6000u);
}

TEST_F(GameDataTest, AShortTimeFileIsReadAsFarAsItGoes) {
  WriteFile(mDir.file("time.dat"), std::string("\x10\x27", 2));
  TGameData data;
  data.SetPath(mDir.path().c_str());
  zvtest::DebugCapture capture;
  data.LoadElapsedTime();
  EXPECT_NE(capture.Text().find("Warning:"), std::string::npos);
  // The two bytes give 0x2710 = 10000; the clock stands at 0, so the session adds nothing.
  EXPECT_EQ(data.ElapsedTime(), 10000u);
}

TEST_F(GameDataTest, ComputerSpecsBecomeTwoRows) {
  TPlatform::SetConfig("specs", "<machine><cpu>arm, v7</cpu><memory>512</memory><gpu/></machine>");
  {
    TGameData data;
    data.SetPath(mDir.path().c_str());
    EXPECT_EQ(TPlatform::GetConfig("collectspecs", "").get_utf8(), mDir.path());
  }
  EXPECT_EQ(TPlatform::GetConfig("getspecs", "").get_utf8(), mDir.path());
  // One row of element names and one of their texts, in the same order; the empty element still
  // gets a column.
  const std::string expected = std::string("ComputerSpecFields,@") + R"(,"cpu","memory","gpu")" + "\r\n" +
                               "ComputerSpecs,@" + R"(,"arm, v7",512,"")" + "\r\n";
  const std::string written = ReadFile(mDir.file("metrics.txt"));
  EXPECT_TRUE(MatchesWithStamps(written, expected)) << written;
}

TEST_F(GameDataTest, NoSpecsOrBrokenSpecsWriteNoRows) {
  TPlatform::SetConfig("getspecs", "stale");
  {
    TGameData data;
    data.SetPath(mDir.path().c_str());
  }
  // The old value is replaced even when there are no specs to write.
  EXPECT_EQ(TPlatform::GetConfig("getspecs", "").get_utf8(), mDir.path());

  // The cpu element is never closed, so the text is not well-formed XML.
  TPlatform::SetConfig("specs", "<machine><cpu>arm</machine>");
  zvtest::DebugCapture capture;
  {
    TGameData data;
    data.SetPath(mDir.path().c_str());
  }
  EXPECT_NE(capture.Text().find("Warning:"), std::string::npos);
  // Covers both halves of the test, as both objects were given this folder.
  EXPECT_FALSE(Exists(mDir.file("metrics.txt")));
}

}  // namespace
