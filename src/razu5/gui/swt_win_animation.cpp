/*
 * Plays a cutscene inside a window and keeps the window's opaque flag in step with what the
 * cutscene covers. PostChildrenInit reads the style, loads the file and starts it; each
 * OnTaskAnimate then measures the time since lastTime, spends it on the start delay first and
 * afterwards on the cutscene through update. Each of these paths ends in updateOpacity, since a
 * stale flag would claim that the window still hides what lies beneath it.
 */
#include "razu5/gui/swt_win_animation.h"

#include "razu5/cutscene/swt_sprite_cs.h"

#include "zv/number_conversion.h"
#include "zv/renderer.h"
#include "zv/window_manager.h"
#include "zv/window_style.h"

ZV_IMPLEMENT_IDENTITY(swtWinAnimation, QL51::TWindow, ZV_FACTORY_CLASS_ID(swtWinAnimationDynamicCreate))

QL51::TWindow* swtWinAnimationDynamicCreate() { return new swtWinAnimation(); }

swtWinAnimation::swtWinAnimation() = default;

swtWinAnimation::~swtWinAnimation() = default;

unsigned int swtWinAnimation::clockTime() const { return clock ? clock->GetTime() : 0; }

void swtWinAnimation::PostChildrenInit(QL51::TWindowStyle& style) {
  QL51::TWindow::PostChildrenInit(style);
  cutscene.reset(new swtCutscene(this, nullptr));
  cutsceneFile = style.GetString("cutsceneFile", "");
  // Has to be read before setCutsceneFile, which copies it into the cutscene.
  speed = swtString::toFloat(style.GetString("speed", "1.0").get_utf8());
  startDelay = QL51::SaturateToInteger<unsigned>(style.GetNumber("startDelay", 0));
  play = style.GetBool("play", true);
  // The task runs whether or not the file loads: a window that failed
  // hides itself at its first tick.
  QL51::TWindowAnim* anim = GetWindowAnim();
  clock = anim ? anim->GetClock() : boost::shared_ptr<QL51::TClock>();
  if (setCutsceneFile(cutsceneFile)) {
    cutscene->start();
    cutscene->update(0);
  }
  updateOpacity();
  lastTime = clockTime();
}

void swtWinAnimation::updateOpacity() {
  bool hidden = false;
  if (cutscene && !failed && (GetFlags() & kVisible)) {
    // The cutscene draws from the window's top-left corner.
    const QL51::TRect window = GetWindowRect();
    // A window from (100, 50) to (300, 200) gives the area (0, 0) to (200, 150). A single sprite
    // must hide all of it; several that cover it only together do not count.
    const QL51::TRect area(0, 0, window.right - window.left, window.bottom - window.top);
    for (swtObjectCS* object : cutscene->getObjects()) {
      swtSpriteCS* sprite = dynamic_cast<swtSpriteCS*>(object);
      if (sprite && sprite->hides(area)) {
        hidden = true;
        break;
      }
    }
  }
  // The engine is told only when the answer changes, not at every tick.
  if (hidden == ((GetFlags() & kOpaque) != 0)) return;
  SetFlag(kOpaque, hidden);
  UpdateOpaqueStanding();
}

bool swtWinAnimation::setCutsceneFile(const swtString& file) {
  cutsceneFile = file;
  if (!cutscene) cutscene.reset(new swtCutscene(this, nullptr));
  cutscene->reset();
  failed = !cutscene->loadFromFile(file);
  cutscene->speed = speed;
  // The new file's objects start hidden: what lies under the window shows
  // until they hide it.
  updateOpacity();
  return !failed;
}

void swtWinAnimation::update(unsigned int ms) {
  if (cutscene) cutscene->update(ms);
  updateOpacity();
}

void swtWinAnimation::Draw() {
  if (!cutscene) return;
  QL51::TRenderer* renderer = QL51::TRenderer::GetInstance();
  const bool opened = renderer && renderer->Begin2d();
  cutscene->draw();
  if (opened) renderer->End2d();
}

bool swtWinAnimation::OnTaskAnimate() {
  if (failed) {
    StopWindowAnimation();
    SetFlags(GetFlags() & ~uint32_t(kVisible));
    // With kVisible gone this also drops the opaque flag.
    updateOpacity();
    return true;
  }
  if (QL51::TWindowManager* manager = QL51::TWindowManager::GetInstance()) manager->InvalidateScreen();
  const unsigned int now = clockTime();
  const unsigned int elapsed = now - lastTime;
  // Updated even while paused or delayed, so that waiting time is never handed to the cutscene
  // later.
  lastTime = now;
  if (!play) {
    updateOpacity();
    return true;
  }
  if (startDelay > 0) {
    // The rest of the tick that ends the delay is dropped: a delay of 100 with ticks of 40 goes
    // 60, 20, 0, and the cutscene first moves at the fourth tick.
    startDelay = elapsed >= startDelay ? 0 : startDelay - elapsed;
    updateOpacity();
    return true;
  }
  update(elapsed);
  return true;
}
