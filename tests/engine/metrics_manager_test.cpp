/*
 * Covers the metrics queue from end to end: records enter through PushBack or the Lua function
 * RecordMetric, Flush stores them as length-prefixed text, and a new manager loads them again.
 * Post only notes a request; Idle starts the sending and later picks up the outcome, and a batch
 * leaves the queue once the server has accepted it. Other tests damage the file, kill a writer or
 * block a write to show that flushed records survive. The Lua functions exist as long as the
 * manager does, so scripts that use them need a live one.
 */
#include "zv/metrics_manager.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "support/debug_capture.h"
#include "support/engine_services.h"
#include "support/file_bytes.h"
#include "support/fixed_calendar.h"
#include "support/http_recorder.h"
#include "zv/file.h"
#include "zv/platform.h"
#include "zv/window_manager.h"
#include "zv/window_script.h"

using QL51::TMetricsManager;
using QL51::TPlatform;
using QL51::str;

namespace {

// Builds a record as the queue file stores it: a four-byte length, lowest byte first, then the
// text without a terminator. "first" becomes 05 00 00 00 and five letters, nine bytes in all.
std::string Framed(const std::string& text) {
  std::string bytes;
  for (int shift = 0; shift < 32; shift += 8) bytes += static_cast<char>((text.size() >> shift) & 0xFF);
  return bytes + text;
}

std::vector<std::string> Texts(const TMetricsManager& manager) {
  std::vector<std::string> texts;
  for (const str& record : manager.GetQueue()) texts.push_back(record.get_utf8());
  return texts;
}

class MetricsManagerTest : public testing::Test {
 protected:
  std::string QueuePath() const { return services.UserDir() + "/metrics.dat"; }
  // The stream is a temporary, so it is closed, and its bytes are in the file, before the next
  // statement opens a manager on it.
  void WriteQueue(const std::string& bytes) { std::ofstream(QueuePath(), std::ios::binary) << bytes; }
  // DoLuaString returns 0 on success, so true means that the script ran without an error.
  bool RunLua(const std::string& code) {
    return QL51::TWindowManager::GetInstance()->GetScript()->DoLuaString(code.c_str()) == 0;
  }
  // Idles as the frame step does until the post in flight has its outcome.
  void IdleUntilAnswered(TMetricsManager& manager) {
    // The deadline keeps a lost answer from hanging the test; the loop then ends with the post
    // still in flight and the caller's own checks fail. The first Idle stands before the loop
    // because nothing is in flight until Idle has started the post.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    manager.Idle();
    while (manager.IsPostInFlight() && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      manager.Idle();
    }
  }
  void PushFive(TMetricsManager& manager) {
    for (const char* text : {"r1", "r2", "r3", "r4", "r5"}) manager.PushBack(text);
  }

  // Outlives the managers, which are locals of the test bodies, so the script environment they add
  // their functions to is still there when they are destroyed.
  zvtest::EngineServices services;
};

TEST_F(MetricsManagerTest, RecordsFromLuaAreFlushedAsLengthPrefixedTextAndLoadedAgain) {
  zvtest::FixedCalendar calendar(1299333729);
  std::vector<std::string> expected = {
      "{ id:\"click\", time=1299333729, name=\"Start\", { \"level\":1 }}",
      "{ id:\"click\", time=1299333729, name=\"Say \"hi\"\", { \"text\":\"a b\" }}",
      "{ id:\"click\", time=1299333729, name=\"End\", { \"won\":true }}",
  };
  {
    TMetricsManager manager("user:metrics.dat");
    ASSERT_TRUE(RunLua("RecordMetric('Start', {level=1}) RecordMetric('Say \"hi\"', {text='a b'}) "
                       "RecordMetric('End', {won=true})"));
    // Recording touches memory alone; the file appears with the first flush.
    EXPECT_FALSE(std::filesystem::exists(QueuePath()));
    ASSERT_TRUE(RunLua("FlushMetrics()"));
    EXPECT_EQ(zvtest::ReadFile(QueuePath()), Framed(expected[0]) + Framed(expected[1]) + Framed(expected[2]));
  }
  TMetricsManager loaded("user:metrics.dat");
  EXPECT_EQ(Texts(loaded), expected);
}

TEST_F(MetricsManagerTest, FunctionsLeaveLuaWithTheManager) {
  { TMetricsManager manager("user:metrics.dat"); }
  zvtest::DebugCapture lines;
  // The manager above is already destroyed, and RecordMetric went with it, so the call fails.
  EXPECT_FALSE(RunLua("RecordMetric('x', {})"));
}

TEST_F(MetricsManagerTest, APostSendsOneBatchAndRemovesItOnceAnswered) {
  zvtest::HttpRecorder server;
  ASSERT_NE(server.Port(), 0);
  TPlatform::SetConfig("metricsurl", (server.Site() + "/services/record_metric.php").c_str());
  TPlatform::SetConfig("metricslimit", "2");
  TPlatform::SetConfig("device.model", "iPhone");
  TPlatform::SetConfig("device.name", "Ada's phone");
  TPlatform::SetConfig("version", "1.2");
  TPlatform::SetConfig("metricsid", "M-9");
  TMetricsManager manager("user:metrics.dat");

  // Nothing queued: the request is dropped.
  manager.Post();
  manager.Idle();
  // The request made on an empty queue is forgotten, not kept until records arrive; otherwise the
  // five pushed next would go out without PostMetrics.
  EXPECT_FALSE(manager.IsPostInFlight());

  PushFive(manager);
  zvtest::DebugCapture lines;
  ASSERT_TRUE(RunLua("PostMetrics()"));
  // PostMetrics has only asked for a post; the first Idle below starts it.
  EXPECT_FALSE(manager.IsPostInFlight());
  IdleUntilAnswered(manager);
  EXPECT_EQ(Texts(manager), (std::vector<std::string>{"r3", "r4", "r5"}));

  const std::vector<zvtest::HttpRequest> requests = server.RequestList();
  // One post sends one batch: with a limit of 2, r1 and r2 go out and the other three wait for
  // another request.
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "POST");
  EXPECT_EQ(requests[0].path, "/services/record_metric.php");
  // Starts as true so that the false checked below must have come from Header.
  bool hasType = true;
  requests[0].Header("Content-Type", &hasType);
  EXPECT_FALSE(hasType);
  // Device values that were not configured above, such as systemName, are sent as "unknown", and
  // the records are joined as they stand, without further quoting.
  const std::string message =
      "{ header:{model:\"iPhone\", systemName:\"unknown\", systemVersion:\"unknown\", name:\"Ada's phone\", "
      "gameVersion:\"1.2\", sdkVersion:\"5, 1, 3, 0\", metricsId:\"M-9\", user_id:\"\" },events:[r1, r2]}";
  EXPECT_EQ(requests[0].body, message);

  // The debug output says where and how much, not what.
  EXPECT_TRUE(lines.Contains("TMetricsManager::Idle(url=\"" + server.Site() +
                             "/services/record_metric.php\", records=2, bytes=" +
                             std::to_string(message.size()) + ")"))
      << lines.Text();
  EXPECT_TRUE(lines.Contains("TMetricsManager::Idle(reply=\"ok\")")) << lines.Text();
  EXPECT_FALSE(lines.Contains("Ada's phone")) << lines.Text();
  EXPECT_FALSE(lines.Contains("M-9")) << lines.Text();
}

TEST_F(MetricsManagerTest, AFailedPostKeepsTheBatch) {
  zvtest::HttpRecorder server;
  ASSERT_NE(server.Port(), 0);
  zvtest::HttpAnswer error;
  error.status = 500;
  error.body = "internal error";
  server.Answer("/metrics", error);
  TMetricsManager manager("user:metrics.dat");
  PushFive(manager);
  zvtest::DebugCapture lines;
  // Two kinds of failure: the first address refuses the connection, the second answers with status
  // 500. Either way the five records stay queued.
  for (const std::string& url : {zvtest::RefusingSite() + "/metrics", server.Site() + "/metrics"}) {
    TPlatform::SetConfig("metricsurl", url.c_str());
    manager.Post();
    IdleUntilAnswered(manager);
    EXPECT_EQ(manager.GetQueue().size(), 5u) << url;
  }
  // The refused post did not reach this server, and the one answered with 500 was not repeated by
  // itself.
  EXPECT_EQ(server.RequestList().size(), 1u);
}

TEST_F(MetricsManagerTest, ADamagedQueueFileKeepsTheRecordsBeforeTheDamage) {
  const std::string two = Framed("first") + Framed("second");
  // Byte strings with zeros in them are built with an explicit count, since a plain literal would
  // end at the first zero. In "length past the end" the prefix promises 16 bytes and three follow;
  // in "text cut short" seven bytes leave the length 6 and three letters. An empty record is valid
  // and does not stop the reading.
  const struct {
    const char* what;
    std::string bytes;
    std::vector<std::string> kept;
  } cases[] = {
      {"length cut short", two + std::string("\x05\x00", 2), {"first", "second"}},
      {"length past the end", two + std::string("\x10\x00\x00\x00", 4) + "abc", {"first", "second"}},
      {"huge length", two + std::string("\xFF\xFF\xFF\xFF", 4) + "abc", {"first", "second"}},
      {"text cut short", Framed("first") + Framed("second").substr(0, 7), {"first"}},
      {"garbage", "\x01", {}},
      {"empty record", Framed("") + Framed("x"), {"", "x"}},
  };
  for (const auto& c : cases) {
    WriteQueue(c.bytes);
    zvtest::DebugCapture lines;
    TMetricsManager manager("user:metrics.dat");
    EXPECT_EQ(Texts(manager), c.kept) << c.what;
  }
}

// A length that runs past the file's end is refused before the buffer grows:
// a damaged file never makes the reader ask for a block of that size.
TEST_F(MetricsManagerTest, ARecordLengthPastTheFileIsRefusedBeforeAnythingIsAllocated) {
  // The first prefix reads as 0x40000000, exactly one gigabyte. The second asks for 4 bytes where
  // 3 remain, the smallest excess there is.
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"a gigabyte", std::string("\x00\x00\x00\x40", 4) + "abc"},
      {"one byte too many", std::string("\x04\x00\x00\x00", 4) + "abc"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteQueue(c.bytes);
    QL51::TFile file;
    ASSERT_TRUE(file.Open("user:metrics.dat", QL51::eFileModeRead));
    // Two bytes are too few for either length, so accepting the record would have to grow the
    // buffer. An unchanged pointer and capacity show that the length was refused first.
    unsigned long capacity = 2;
    char* const original = static_cast<char*>(std::malloc(capacity));
    char* buffer = original;
    unsigned long length = 0;
    EXPECT_FALSE(TMetricsManager::ReadString(file, file.Size(), &buffer, &length, &capacity));
    EXPECT_EQ(buffer, original);
    EXPECT_EQ(capacity, 2u);
    // Frees buffer and not original, because ReadString takes the pointer by address and may
    // replace it.
    std::free(buffer);
  }
}

// A flush that appends and is cut short anywhere leaves the records of the
// flush before it readable.
TEST_F(MetricsManagerTest, AFlushCutShortLeavesThePreviousFlush) {
  {
    TMetricsManager manager("user:metrics.dat");
    manager.PushBack("one");
    manager.PushBack("two");
    manager.Flush();
  }
  const std::string before = zvtest::ReadFile(QueuePath());
  {
    TMetricsManager manager("user:metrics.dat");
    manager.PushBack("three");
    manager.PushBack("four");
    manager.Flush();
  }
  const std::string after = zvtest::ReadFile(QueuePath());
  // Proves that the second flush appended: the earlier bytes are untouched, which the cuts below
  // rely on.
  ASSERT_EQ(after, before + Framed("three") + Framed("four"));
  zvtest::DebugCapture lines;
  // The cuts run from 14 bytes, where nothing of the second flush is there, to 30, one short of
  // the full 31. They fall inside lengths and texts as well as between records.
  for (size_t cut = before.size(); cut < after.size(); ++cut) {
    WriteQueue(after.substr(0, cut));
    TMetricsManager manager("user:metrics.dat");
    // An assertion, not an expectation, because the next line reads the second record.
    ASSERT_GE(manager.GetQueue().size(), 2u) << cut;
    EXPECT_EQ(Texts(manager)[1], "two") << cut;
  }
}

// A flush that has to rewrite the file (records were removed) replaces it
// whole: a writer killed at any moment leaves one of the flushed queues.
TEST_F(MetricsManagerTest, AWriterKilledWhileRewritingLeavesAWholeQueue) {
  {
    TMetricsManager manager("user:metrics.dat");
    for (int i = 0; i < 50; ++i) manager.PushBack(std::string(200, static_cast<char>('a' + i % 26)).c_str());
    manager.Flush();
  }
  // A fixed seed repeats the same sequence of delays in each run.
  std::mt19937 random(3);
  for (int round = 0; round < 12; ++round) {
    const pid_t child = fork();
    if (child == 0) {
      TMetricsManager manager("user:metrics.dat");
      // Moving the front record to the back keeps the count at 50 but removes a record, so the
      // flush has to rewrite the file. The loop has no exit: the child ends by the kill and does
      // not run on into the rest of the test program.
      for (;;) {
        manager.PushBack(manager.PopFront());
        manager.Flush();
      }
    }
    // Waits between 500 and 4499 microseconds, so that the kills land at different moments of the
    // child's work.
    std::this_thread::sleep_for(std::chrono::microseconds(500 + random() % 4000));
    kill(child, SIGKILL);
    // Waits until the child is really gone, so that it cannot write while the parent reads, and
    // leaves no zombie process behind.
    waitpid(child, nullptr, 0);
    zvtest::DebugCapture lines;
    TMetricsManager manager("user:metrics.dat");
    ASSERT_EQ(manager.GetQueue().size(), 50u) << round;
    // An empty log shows that the loader had no damage to report. Checking the count alone could
    // miss a file that was only partly sound.
    EXPECT_EQ(lines.Text(), "") << round;
    for (const str& record : manager.GetQueue()) ASSERT_EQ(record.bytes(), 200) << round;
  }
}

TEST_F(MetricsManagerTest, AFlushThatCannotWriteKeepsThePreviousFileAndTriesAgain) {
  TMetricsManager manager("user:metrics.dat");
  manager.PushBack("a");
  manager.PushBack("b");
  manager.Flush();
  // Taking a record out forces a rewrite; an append would not need the replacement file that is
  // blocked below.
  manager.PopFront();
  // The replacement cannot be made: a folder stands where it would go.
  std::filesystem::create_directory(QueuePath() + ".tmp");
  zvtest::DebugCapture lines;
  manager.Flush();
  EXPECT_TRUE(lines.Contains("ERROR: metrics queue user:metrics.dat could not be written")) << lines.Text();
  // The failed flush left the old file as it was, still holding the record that was popped.
  EXPECT_EQ(zvtest::ReadFile(QueuePath()), Framed("a") + Framed("b"));
  std::filesystem::remove(QueuePath() + ".tmp");
  // Nothing was queued or removed since the failure, so this shows that the queue still counted as
  // unsaved.
  manager.Flush();
  EXPECT_EQ(zvtest::ReadFile(QueuePath()), Framed("b"));
}

TEST_F(MetricsManagerTest, FlushingAnEmptiedQueueDeletesTheFile) {
  TMetricsManager manager("user:metrics.dat");
  manager.PushBack("one");
  manager.Flush();
  EXPECT_TRUE(std::filesystem::exists(QueuePath()));
  EXPECT_EQ(manager.PopFront(), str("one"));
  // Popping an empty queue gives an empty string and no error.
  EXPECT_EQ(manager.PopFront(), str());
  // Leaves no file at all instead of an empty one, so the next manager has nothing to load.
  manager.Flush();
  EXPECT_FALSE(std::filesystem::exists(QueuePath()));
}

}  // namespace
