// The first step of EndDraw: frame times and texture thrash of the last 60
// frames, and the statistics overlay.
#include "core/render/renderer_data.h"
#include "core/texture/texture_tracker.h"
#include "zv/debug.h"
#include "zv/iphone_display.h"
#include "zv/platform.h"
#include "zv/platform_data.h"
#include "zv/renderer.h"
#include "zv/string_table.h"
#include "zv/text_graphic.h"

namespace QL51 {

namespace {

// DrawHud fills %1% from args[0] up to %9% from args[8], so the two must stay in step.
const char* const kDefaultHudFormat =
    "Quintaloom Version %1% %9%<br>Mem: %2%kB<tab pos='140'>AvgTexThrash: %3%kB<br>MaxMem: "
    "%4%kB<tab pos='140'>MaxTexThrash: %5%kB<br>%6% FPS<tab pos='75'>%7%ms<tab pos='140'>Sprites: %8%<br>";

str OneDecimal(double value) { return str::getFormatted("%4.1f", value); }

}  // namespace

// Each call fills one slot of the rings. When the index wraps to 0 the frame rate is recomputed;
// the thrash figures and the log line are held back further by a time check.
void TRenderer::UpdateFrameStatistics() {
  TRendererData& d = *mData;
  const int n = TRendererData::kStatFrames;
  const uint32_t now = TPlatform::GetTime();
  // The previous slot is read before this frame's is written. Adding n keeps the index from going
  // below zero: at index 0, (0 + 60 - 1) % 60 gives 59.
  d.mLastFrameTime = now - d.mFrameEndTimes[(d.mRingIndex + n - 1) % n];
  d.mFrameEndTimes[d.mRingIndex] = now;
  d.mThrashSamples[d.mRingIndex] = uint32_t(TTextureTracker::GetInstance()->GetFrameThrash());
  d.mRingIndex = (d.mRingIndex + 1) % n;
  if (d.mRingIndex != 0) return;
  // After the wrap, slot 0 still holds the end time of this round's first frame.
  const uint32_t span = now - d.mFrameEndTimes[0];
  // Sixty frames within one millisecond (a virtual clock) have no rate.
  d.mFramesPerSecond = span ? 60000.0f / float(span) : 0.0f;
  // With rounds of 500 ms the statistics wait for the third one, since exactly 1000 ms is still
  // too short.
  if (now - d.mStatsTime <= 1000) return;
  float sum = 0;
  uint32_t most = 0;
  for (int i = 0; i < n; ++i) {
    sum += float(d.mThrashSamples[i]);
    most = std::max(most, d.mThrashSamples[i]);
  }
  // The divisor has to match kStatFrames.
  d.mAverageThrash = sum / 60.0f;
  d.mMaxThrash = most;
  const int vram = TPlatform::GetConfig("virtualvram", "").to_int();
  if (d.mOptionFps) {
    zvWriteDbg(str::getFormatted("fps: %5.2f | avg thrash: %9.1fkB  max thrash: %dkB @ virtual VRAM capacity %dMb",
                                 d.mFramesPerSecond, d.mAverageThrash / 1024.0f, int(d.mMaxThrash >> 10),
                                 vram / 1048576));
  }
  d.mStatsTime = now;
}

// Draws the overlay on each call but rebuilds its text only when the countdown reaches zero: with
// 15, on calls 15, 30 and so on. Until the first rebuild the text is empty.
void TRenderer::DrawHud() {
  TRendererData& d = *mData;
  if (!d.mHudSettingsRead) {
    d.mHudFramesPerUpdate = TPlatform::GetConfig(TPlatform::kHudUpdateFreq, "15").to_int();
    d.mHudFrameCount = d.mHudFramesPerUpdate;
    d.mHudFormat = TPlatform::GetConfig(TPlatform::kHudFormatString, kDefaultHudFormat);
    d.mHudSettingsRead = true;
  }
  if (!d.mHudText) {
    const unsigned size = TIPhoneDisplay::GetDeviceResolutionType() == 2 ? 32 : 16;
    d.mHudText.reset(TTextGraphic::Create("", 512, 512, 0, str(), size, TColor(1, 0, 0, 1)));
  }
  // The result is kept so that End2d is called only when this Begin2d succeeded.
  const bool opened = Begin2d();
  if (--d.mHudFrameCount == 0) {
    d.mHudFrameCount = d.mHudFramesPerUpdate;
    str args[9] = {
        "5, 1, 3, 0",
        OneDecimal(zvGetTotalAllocated() / 1024.0),
        OneDecimal(d.mAverageThrash / 1024.0),
        OneDecimal(zvGetMaxAllocated() / 1024.0),
        OneDecimal(d.mMaxThrash / 1024.0),
        OneDecimal(d.mFramesPerSecond),
        OneDecimal(d.mLastFrameTime),
        str::getFormatted("%d", TPlatform::GetConfig("current_sprite_count", "").to_int()),
        TPlatform::IsEnabled("cheatmode") ? "CHEAT" : "",
    };
    // The format comes from the configuration: only its numbered
    // placeholders are filled, nothing in it is read as a printf directive.
    TPlatform* platform = TPlatform::GetInstance();
    TStringTable* table = platform ? platform->GetStringTable() : nullptr;
    // FormatString needs a table object, so this local one serves when the platform or its table
    // is absent.
    TStringTable scratch;
    d.mHudText->SetText((table ? table : &scratch)->FormatString(d.mHudFormat, 9, args, nullptr));
  }
  d.mHudText->Draw(TVec2(0, 0), 0x200, 1.0f, 1.0f, boost::shared_ptr<TTexture>());
  if (opened) End2d();
}

}  // namespace QL51
