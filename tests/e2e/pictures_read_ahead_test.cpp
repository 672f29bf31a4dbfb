// Pictures decoded ahead of their screens, in the real game, on the first
// comic's pages: a page far larger than any texture is refused from its
// header, as without reading ahead, and never decoded (the game's memory
// stays where it is with a page of its own size); and a player who ends the
// game while its frame waits for a page still being read from a slow disk
// gets the game's normal end, which saves, not the forced one. A comic
// skipped before its second page lets that page, decoded meanwhile, go.
#include <gtest/gtest.h>

#include <signal.h>
#include <zlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "e2e/disk_faults_run.h"
#include "e2e/game_probe_run.h"
#include "e2e/game_run.h"
#include "e2e/game_screen_run.h"
#include "e2e/store_run.h"

namespace pictures_read_ahead {

using namespace e2e;

const char kSecondPage[] = "gpx/art/vyr_comic_venue1_init_2.png";

// A black greyscale PNG of that size, written a row at a time.
void WriteBlackPng(const std::string& path, uint32_t width, uint32_t height) {
  std::string data;
  z_stream z{};
  ASSERT_EQ(deflateInit(&z, Z_DEFAULT_COMPRESSION), Z_OK);
  std::vector<unsigned char> row(width + 1, 0), out(1 << 16);
  for (uint32_t y = 0; y < height; ++y) {
    z.next_in = row.data();
    z.avail_in = static_cast<uInt>(row.size());
    const int flush = y + 1 == height ? Z_FINISH : Z_NO_FLUSH;
    do {
      z.next_out = out.data();
      z.avail_out = static_cast<uInt>(out.size());
      deflate(&z, flush);
      data.append(reinterpret_cast<const char*>(out.data()), out.size() - z.avail_out);
    } while (z.avail_out == 0);
  }
  deflateEnd(&z);
  std::string png("\x89PNG\r\n\x1a\n", 8);
  auto word = [](uint32_t v) {
    return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
  };
  auto chunk = [&](const char* type, const std::string& body) {
    const std::string typed = type + body;
    png += word(uint32_t(body.size())) + typed +
           word(uint32_t(crc32(0, reinterpret_cast<const Bytef*>(typed.data()), uInt(typed.size()))));
  };
  chunk("IHDR", word(width) + word(height) + std::string("\x08\x00\x00\x00\x00", 5));
  chunk("IDAT", data);
  chunk("IEND", "");
  zvtest::WriteFile(path, png);
}

// The first comic opened by Play for a player who has one, Next tapped on
// its first page at 4 s; the run ends at `endMs`.
void ToTheSecondPage(GameRun& run, int endMs) {
  run.env["HOSTKIT_VIRTUAL_CLOCK"] = "50";
  run.env["HOSTKIT_FRAME_LIMIT"] = std::to_string(endMs / 50);
  run.AfterMain("if gsw_getNumUsers() == 0 then gsw_createNewUser('Ann') end");
  MapRuns(run, "if not gMapSeen then gMapSeen = true gfn_createLevel(0, 0) end");
  run.ReplaceInAsset("scripts/intro_comic.lua", "command = function() gfn_onComicNextPage() end",
                     "command = function() SWT_TRACE('comic next') gfn_onComicNextPage() end");
  run.Input(Tap(1500, kPlayX, kPlayY) + Tap(4000, kComicNextX, kComicButtonY));
}

// The page 8192 pixels a side, four times the largest texture: the loader
// refuses it from its header with its one line, and nothing decodes it,
// which would hold 256 MiB. Measured against the same run with the page
// as the bundle has it.
TEST(PicturesReadAhead, APageLargerThanAnyTextureIsRefusedFromItsHeaderWithoutBeingDecoded) {
  long peakKb[2] = {0, 0};
  for (const bool huge : {false, true}) {
    SCOPED_TRACE(huge ? "8192 x 8192" : "as in the bundle");
    GameRun run;
    if (huge) WriteBlackPng(run.bundle + "/assets/" + kSecondPage, 8192, 8192);
    ToTheSecondPage(run, 5000);
    const RunResult result = run.StartGame(5000 / 50);
    ASSERT_EQ(result.status, 0) << result.output;
    EXPECT_TRUE(result.Has("trace: comic next")) << result.output;
    EXPECT_EQ(result.Lines("ERROR: Texture").size(), huge ? 1u : 0u) << result.output;
    if (huge) {
      EXPECT_TRUE(result.Has("is 8192x8192, larger than the device's")) << result.output;
    }
    peakKb[huge] = result.peakKb;
  }
  EXPECT_LT(peakKb[1], peakKb[0] + 64 * 1024) << "peak KiB, the page as in the bundle: " << peakKb[0];
}

// SIGTERM while the frame that shows the second page waits for the helper,
// which reads that page from a disk that takes a second a read: the wait
// gives up at once, the page is not shown, and the game ends as on any end,
// with status 0.
TEST(PicturesReadAhead, ASignalWhileAFrameWaitsForAPageEndsTheGameNormally) {
  GameRun run;
  const std::string slow = run.bundle + "/assets/slow";
  std::filesystem::create_directories(slow);
  std::filesystem::copy_file(run.bundle + "/assets/" + kSecondPage, slow + "/page2.png");
  run.ReplaceInAsset("assets.xml", std::string("path=\"") + kSecondPage + "\"", "path=\"slow/page2.png\"");
  SlowDisk(run, slow, 1000);
  ToTheSecondPage(run, 8000);
  run.SignalWhen("trace: comic next", SIGTERM, "hostkit: SIGTERM received; the application terminates");
  const RunResult result = run.StartGame(8000 / 50);
  EXPECT_EQ(result.status, 0) << result.output;
  EXPECT_GE(result.signalToAnswerMs, 0) << result.output;
  // The wait gave up as the signal came, not when the step under way would
  // have been told to (0.4 s after it), which left a loaded machine too
  // little time to end the frame before the forced end.
  EXPECT_LT(result.signalToAnswerMs, 400) << result.output;
  EXPECT_TRUE(result.Has("page2.png\" is not loaded: the program is ending")) << result.output;
  EXPECT_FALSE(result.Has("has not ended within 0.8 s")) << result.output;
  EXPECT_TRUE(Errors(result).empty()) << result.output;
}

// The new player's first comic skipped on its first page, while its second
// was decoded for Next: nothing the player will see stays held. Read on
// the level once its goal summary, which takes its own pictures, is closed.
TEST(PicturesReadAhead, AComicSkippedOnItsFirstPageLetsGoOfTheSecondDecodedForIt) {
  GameRun run;
  PreloadGameProbe(run);
  run.env["HOSTKIT_VIRTUAL_CLOCK"] = "100";
  run.AfterMain(LevelProbeStrip("btnHeldProbe", "print('held ' .. game_probe.picturesHeld())"));
  const int ok = kSummaryOpens + 600, skip = ok + 700, probe = skip + 1000;
  run.Input(IntoTheFirstLevelAsANewPlayer() + Tap(ok, kGoalSummaryOkX, kGoalSummaryOkY) +
            Tap(skip, kLevelSkipX, kLevelSkipY) + Tap(probe, 4, 125));
  const RunResult result = run.StartGame(probe / 100 + 10);
  ASSERT_EQ(result.status, 0) << result.output;
  EXPECT_EQ(result.Lines("held "), std::vector<std::string>{"held 0"}) << result.output;
  EXPECT_TRUE(Errors(result).empty()) << result.output;
}

}  // namespace pictures_read_ahead
