// A small game for the shell's end-to-end tests: its five callbacks write
// what they receive to the debug output, one "probe:" line each, so a test
// can follow the start-up stages, the frames, the events and the shutdown.
//
// Command-line options (the shell hands the whole line to init):
//   --color=RRGGBB   the colour the draw callback clears to
//   --refuse         init returns false
//   --keyboard       init shows the on-screen keyboard
//   --slow-exit      exit() lingers 400 ms after the engine's statics are
//                    destroyed, as on a loaded machine, so that a thread left
//                    running would use them
#include <GLES/gl.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "hostkit/bundle.h"
#include "iphone/app_delegate.h"
#include "zv/cached_text_graphic.h"
#include "zv/debug.h"
#include "zv/game_routines.h"
#include "zv/handheld_platform.h"
#include "zv/iphone_display.h"
#include "zv/platform.h"
#include "zv/touch_to_mouse.h"

namespace {

using QL51::str;
using QL51::zvWriteDbg;

float gRed = 0, gGreen = 0, gBlue = 0;

int Stage() {
  const TAppDelegate* delegate = TAppDelegate::Current();
  return delegate ? delegate->GetInitializationStage() : -1;
}

std::string Option(const std::string& line, const std::string& name) {
  const size_t at = line.find(name);
  if (at == std::string::npos) return std::string();
  const size_t start = at + name.size();
  return line.substr(start, line.find(' ', start) - start);
}

bool ProbeInit(const char* commandLine) {
  const std::string line = commandLine ? commandLine : "";
  zvWriteDbg(str::getFormatted("probe: init stage=%d platform=%d cmdline=%s", Stage(),
                               QL51::TPlatform::GetInstance() ? 1 : 0, line.c_str()));
  zvWriteDbg(str::getFormatted("probe: config backgroundcolor=%s gamename=%s version=%s",
                               QL51::TPlatform::GetConfig("backgroundcolor", "-"),
                               QL51::TPlatform::GetConfig("gamename", "-"),
                               QL51::TPlatform::GetConfig("version", "-")));
  const std::string color = Option(line, "--color=");
  if (!color.empty()) {
    const unsigned long rgb = std::strtoul(color.c_str(), nullptr, 16);
    gRed = ((rgb >> 16) & 255) / 255.0f;
    gGreen = ((rgb >> 8) & 255) / 255.0f;
    gBlue = (rgb & 255) / 255.0f;
  }
  const QL51::TPoint size = TIPhoneDisplay::GetDeviceDimensions(true);
  QL51::THandheldPlatform::GetInstance()->SetDisplay(
      QL51::THandheldPlatform::TDisplayMode(QL51::TPlatform::TDisplayMode(size.x, size.y, 0, true, false), 0, 1));
  if (line.find("--keyboard") != std::string::npos) QL51::THandheldPlatform::GetInstance()->ExposeKeyboard();
  return line.find("--refuse") == std::string::npos;
}

bool ProbeEvent(const QL51::TEvent& event) {
  if (event.mType == QL51::TEvent::kTouchList) {
    std::string touches;
    if (event.mTouches) {
      for (auto it = event.mTouches->GetIter(); it.HasNext();) {
        const QL51::TEvent::TTouchInfo& t = it.GetNext();
        touches += str::getFormatted(" [%x %d %d,%d]", t.mId, t.mPhase, t.mX, t.mY).get_utf8();
      }
    }
    zvWriteDbg(str::getFormatted("probe: touches%s", touches.c_str()));
    return event.mTouches && TTouchToMouse::GetInstance().ProcessTouches(*event.mTouches);
  }
  if (event.mType == QL51::TEvent::kMemoryWarning) {
    zvWriteDbg(str::getFormatted("probe: event 15 caches-released=%d",
                                 static_cast<int>(QL51::TCachedTextGraphic::GetReleaseCount())));
    return true;
  }
  zvWriteDbg(str::getFormatted("probe: event %d %d at %d,%d", static_cast<int>(event.mType),
                               static_cast<int>(event.mParam), event.mPos.x, event.mPos.y));
  return true;
}

void ProbeDraw() {
  glClearColor(gRed, gGreen, gBlue, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void ProbeUpdate(float seconds) {
  zvWriteDbg(str::getFormatted("probe: update stage=%d ms=%d at=%d", Stage(),
                               static_cast<int>(std::lround(seconds * 1000.0f)),
                               static_cast<int>(QL51::TPlatform::GetTime())));
}

void ProbeShutDown() { zvWriteDbg("probe: shutdown"); }

}  // namespace

int main(int argc, char** argv) {
  // Registered before the engine makes any static, so it runs after all of
  // them are destroyed.
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--slow-exit") == 0) std::atexit([] { usleep(400000); });
  }
  hostkit::Bundle::SetDefaultMainPath(ZV_BUNDLE_DIR);
  QL51::zvQLInit();
  QL51::TPlatform::SetConfig(QL51::TPlatform::kGameName, "probe");
  return QL51::ZorvaniteExec(argc, argv, ProbeInit, ProbeEvent, ProbeDraw, ProbeUpdate, ProbeShutDown, false);
}
