// Memory warnings on an open screen, drawn: each one gives back the GL
// memory of the screen's pictures, which reload on the next frame, so a
// run of warnings leaves the game no larger than a run without any. The
// figures come from drawn runs only: without drawing (HOSTKIT_DRAW=0) the
// GL driver keeps the storage of deleted textures.
#include <cstdlib>
#include <memory>
#include <string>

#include "e2e/drawn_frame.h"
#include "e2e/front_end_screens.h"

namespace {

struct WarnedRun {
  e2e::RunResult result;
  std::shared_ptr<hostkit::Image> frame;
};

// The trophies screen, then `warnings` memory warnings 2.1 s apart (each
// one past the two seconds within which a second one frees nothing),
// played on half-second frames so that the run stays short.
WarnedRun TrophiesWithWarnings(int warnings) {
  e2e::FrontEndRun run;
  run.DrawFrames();
  // Memory that the sanitizers hold back after it is freed would count as
  // the program's own, and so would heap warmed ahead on a helper thread,
  // whose share of the peak depends on how fast that thread ran.
  run.env["HOSTKIT_WARM_HEAP"] = "0";
  // Mesa's rasteriser threads hold the scenes queued for them: on a loaded
  // machine, where they fall behind, that moved the peak by up to 30 MiB
  // from run to run, warnings or none. Rasterised on the drawing thread, the
  // peak repeats within a MiB.
  run.env["LP_NUM_THREADS"] = "0";
  const char* asan = std::getenv("ASAN_OPTIONS");
  run.env["ASAN_OPTIONS"] = std::string(asan ? asan : "") + ":quarantine_size_mb=0";
  run.Lua(e2e::kThreePlayers);
  e2e::TapAt(run, 1500, e2e::kTrophies);
  run.input += "4000 frame-step 500\n";
  for (int i = 0; i < warnings; ++i) run.input += std::to_string(5000 + i * 2100) + " memory-warning\n";
  WarnedRun warned{run.Play(430), nullptr};
  EXPECT_EQ(warned.result.status, 0) << warned.result.output;
  EXPECT_TRUE(e2e::Errors(warned.result).empty()) << warned.result.output;
  warned.frame = e2e::DrawnFrame(run.Screenshot());
  if (warnings > 0) run.KeepScreenshot("trophies_after_memory_warnings");
  return warned;
}

TEST(MemoryWarning, FortyWarningsOnAScreenLeavePeakMemoryWithinATenthOfNone) {
  const WarnedRun none = TrophiesWithWarnings(0);
  const WarnedRun warned = TrophiesWithWarnings(40);
  ASSERT_GT(none.result.peakKb, 0);
  EXPECT_LE(warned.result.peakKb, none.result.peakKb * 11 / 10)
      << "peak " << warned.result.peakKb / 1024 << " MiB after 40 warnings, " << none.result.peakKb / 1024
      << " MiB with none";
  // The pictures given back came back: the screen looks as it did.
  ASSERT_TRUE(none.frame && warned.frame);
  EXPECT_TRUE(none.frame->Rgba() == warned.frame->Rgba()) << "the screen differs after the warnings";
}

}  // namespace
