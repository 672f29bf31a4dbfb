/*
 * Moves, fades and shakes a window along a timeline read from an XML file. readXML turns each
 * element into one or more steps with a start time, and update adds the elapsed time to a running
 * total and applies every step that is due and not done. The base position and base alpha are the
 * state steps share: a finished step stores its target there, and later ones start from it. Steps
 * are applied in list order, so when two due steps set the same property in one update, the later
 * one in the file wins.
 */
#include "razu5/gui/swt_window_move.h"

#include <tinyxml.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "razu5/application/swt_application.h"
#include "razu5/gui/swt_custom_button.h"
#include "razu5/math/units.h"
#include "zv/diagnostic.h"
#include "zv/image_window.h"
#include "zv/renderer.h"
#include "zv/str_format.h"
#include "zv/tinyxml_loader.h"
#include "zv/window_manager.h"
#include "zv/window_style.h"

ZV_IMPLEMENT_IDENTITY(swtWindowMove, QL51::TWindow, ZV_FACTORY_CLASS_ID(swtWindowMoveDynamicCreate))

QL51::TWindow* swtWindowMoveDynamicCreate() { return new swtWindowMove(); }

namespace {

// A missing attribute counts as 0, so a step without "time" is due from the start and a fade
// without "alpha" fades to 0.
int intAttr(const TiXmlElement* element, const char* name) {
  const char* text = element->Attribute(name);
  return text ? swtString::toInt(text) : 0;
}

float floatAttr(const TiXmlElement* element, const char* name) {
  const char* text = element->Attribute(name);
  return text ? swtString::toFloat(text) : 0.0f;
}

WINDOWMOVEEVENT makeStep(int type, int time, int x, int y, int duration, float alpha = 0) {
  WINDOWMOVEEVENT step;
  step.type = type;
  step.time = time;
  step.x = x;
  step.y = y;
  step.duration = duration;
  step.alpha = alpha;
  return step;
}

// Far beyond any screen, and far enough from the int limits that the
// window's right and bottom edges still fit.
const int kFarthest = 1 << 24;

// Sums of values from the file are held to what a window position holds.
int clampToInt(int64_t value) {
  return int(std::min<int64_t>(std::max<int64_t>(value, INT32_MIN), INT32_MAX));
}

// The share t/duration of the way from `from` to `to`, truncated toward 0.
int part(int from, int to, int64_t t, int duration) {
  // Needs a duration above 0, which update ensures by calling it only for unfinished moves. From
  // 10 to 3 at t 50 of 100 gives 10 + (-350 / 100) = 10 - 3 = 7. The 64-bit product keeps long
  // distances multiplied by long times from overflowing.
  return int(from + t * (int64_t(to) - from) / duration);
}

}  // namespace

bool ChildrenSetAlpha::Process(QL51::TWindow* window) {
  if (QL51::TImage* image = window->GetCast<QL51::TImage>()) image->SetAlpha(alpha);
  if (swtCustomButton* button = window->GetCast<swtCustomButton>()) button->setAlpha(alpha);
  // Recursion carries the same value to every depth; it is set, not multiplied from level to
  // level.
  ChildrenSetAlpha inner(alpha);
  window->ForEachChild(inner, false);
  return true;
}

swtWindowMove::swtWindowMove() = default;

swtWindowMove::~swtWindowMove() = default;

unsigned int swtWindowMove::clockTime() const { return clock ? clock->GetTime() : 0; }

void swtWindowMove::PostChildrenInit(QL51::TWindowStyle& style) {
  QL51::TWindow::PostChildrenInit(style);
  // The laid-out position is the base until a step replaces it, so a first move or bounce starts
  // from there.
  baseX = mRect.left;
  baseY = mRect.top;
  const swtString animation = style.GetString("animation", "");
  if (!animation.empty()) readXML(animation);
  QL51::TWindowAnim* anim = GetWindowAnim();
  clock = anim ? anim->GetClock() : boost::shared_ptr<QL51::TClock>();
  lastTime = clockTime();
  // Applies steps of time 0 at once instead of at the first tick.
  update(0);
}

void swtWindowMove::readXML(const swtString& file) {
  // Old steps go before loading, so a file that cannot be read leaves none behind to move the
  // window.
  steps.clear();
  TiXmlDocument document;
  const TiXmlElement* root = nullptr;
  if (QL51::zvLoadXmlFile(document, file, QL51::zvWriteWarning)) root = document.FirstChildElement("animation");
  if (!root) {
    QL51::zvWriteWarning(QL51::str::getFormatted("window move script %s cannot be read; the window stays still", file));
    return;
  }
  // Positions in the file name the window's centre, while steps hold its top-left corner. With a
  // width of 101 the half is 50, and a converted x of 400 becomes a left edge of 350.
  const int halfWidth = int(uint32_t(GetWindowWidth()) >> 1);
  const int halfHeight = int(uint32_t(GetWindowHeight()) >> 1);
  for (const TiXmlElement* e = root->FirstChildElement(); e; e = e->NextSiblingElement()) {
    const std::string name = e->ValueStr();
    const int time = intAttr(e, "time");
    const int duration = intAttr(e, "duration");
    const int x = TGameUnit(intAttr(e, "x"));
    const int y = TGameUnit(intAttr(e, "y"));
    if (name == "position") {
      steps.push_back(makeStep(WINDOWMOVEEVENT::POSITION, time, clampToInt(int64_t(x) - halfWidth),
                               clampToInt(int64_t(y) - halfHeight), 0));
    } else if (name == "move") {
      steps.push_back(makeStep(WINDOWMOVEEVENT::MOVE, time, clampToInt(int64_t(x) - halfWidth),
                               clampToInt(int64_t(y) - halfHeight), duration));
    } else if (name == "alpha") {
      steps.push_back(makeStep(WINDOWMOVEEVENT::ALPHA, time, 0, 0, 0, floatAttr(e, "alpha")));
    } else if (name == "fade") {
      steps.push_back(makeStep(WINDOWMOVEEVENT::FADE, time, 0, 0, duration, floatAttr(e, "alpha")));
    } else if (name == "bounce") {
      // Here x and y are swings to either side of the base, not a place, so no half size is taken
      // off.
      steps.push_back(makeStep(WINDOWMOVEEVENT::BOUNCE, time, x, y, duration));
    } else if (name == "center") {
      // Becomes three steps: jump to the starting side, move to (0, 0), then bounce. With time 500
      // and duration 300 the move runs from 500 to 800 and the bounce from 800 to 1100. A place
      // with none of the four names starts at (0, 0) and gets no swing.
      std::string place = e->Attribute("place") ? e->Attribute("place") : "";
      if (place == "RANDOM") {
        static const char* const kPlaces[4] = {"LEFT", "RIGHT", "UP", "DOWN"};
        const int pick = swtApplication::mInstance ? swtApplication::mInstance->getRandom(0, 3) : 0;
        place = kPlaces[pick & 3];
      }
      const bool across = place == "LEFT" || place == "RIGHT";
      const bool upDown = place == "UP" || place == "DOWN";
      // A window 200 wide starts at -100 for LEFT and at 200 for RIGHT.
      const int startX = place == "LEFT" ? -halfWidth : place == "RIGHT" ? 2 * halfWidth : 0;
      const int startY = place == "UP" ? -halfHeight : place == "DOWN" ? 2 * halfHeight : 0;
      // The swing comes from "x" even for UP and DOWN; "y" is not used, and an x of 0 means 60
      // game units.
      const int amplitude = x != 0 ? x : int(TGameUnit(60));
      steps.push_back(makeStep(WINDOWMOVEEVENT::POSITION, time, startX, startY, 0));
      steps.push_back(makeStep(WINDOWMOVEEVENT::MOVE, time, 0, 0, duration));
      steps.push_back(makeStep(WINDOWMOVEEVENT::BOUNCE, clampToInt(int64_t(time) + duration), across ? amplitude : 0,
                               upDown ? amplitude : 0, duration));
    }
  }
}

void swtWindowMove::moveTo(int x, int y) {
  SetWindowPos(std::min(std::max(x, -kFarthest), kFarthest), std::min(std::max(y, -kFarthest), kFarthest));
}

void swtWindowMove::update(unsigned int ms) {
  total += ms;
  for (WINDOWMOVEEVENT& step : steps) {
    if (step.done || step.time > total) continue;
    const int64_t t = total - step.time;
    // A move or fade is over once its time is up, so a step that follows it
    // at that very time (the bounce of a "center") starts from its target.
    // A step of no duration (or less) is at its end as soon as it starts.
    const bool over = t >= step.duration || step.duration <= 0;
    switch (step.type) {
      case WINDOWMOVEEVENT::MOVE:
        if (!over) {
          // The base stays put until the move ends, so each tick is worked out from the start and
          // rounding does not add up: from 100 to 300 over 400, t 100 gives 150.
          moveTo(part(baseX, step.x, t, step.duration), part(baseY, step.y, t, step.duration));
          break;
        }
        // A finished move rests at its target.
        [[fallthrough]];
      case WINDOWMOVEEVENT::POSITION:
        baseX = step.x;
        baseY = step.y;
        moveTo(baseX, baseY);
        step.done = true;
        break;
      case WINDOWMOVEEVENT::FADE:
        if (!over) {
          // From 1 to 0 over 200, t 50 gives 0.75.
          setAlpha(baseAlpha + (step.alpha - baseAlpha) * float(t) / float(step.duration));
          break;
        }
        // A finished fade rests at its alpha.
        [[fallthrough]];
      case WINDOWMOVEEVENT::ALPHA:
        baseAlpha = step.alpha;
        setAlpha(baseAlpha);
        step.done = true;
        break;
      case WINDOWMOVEEVENT::BOUNCE:
        if (t > step.duration || step.duration <= 0) {
          step.done = true;
        } else {
          // One full swing takes 250 clock units, and the factor f shrinks it evenly to 0 at the
          // end of the duration. With a swing of 60 over 1000, t 62 gives f 0.938 and a sine near
          // 1, so the window stands 56 to the right of its base.
          const float s = std::sin(float(t) * 6.2831855f / 250.0f);
          const float f = float(step.duration - t) / float(step.duration);
          moveTo(clampToInt(baseX + int64_t(std::trunc(float(step.x) * f * s))),
                 clampToInt(baseY + int64_t(std::trunc(float(step.y) * f * s))));
        }
        break;
      default:
        step.done = true;
    }
  }
}

void swtWindowMove::setAlpha(float alpha) {
  // Reaches the windows below this one; its own flags and position are untouched.
  ChildrenSetAlpha spider(alpha);
  ForEachChild(spider, false);
}

void swtWindowMove::Draw() {
  QL51::TRenderer* renderer = QL51::TRenderer::GetInstance();
  if (renderer && renderer->Begin2d()) renderer->End2d();
}

bool swtWindowMove::OnTaskAnimate() {
  if (QL51::TWindowManager* manager = QL51::TWindowManager::GetInstance()) manager->InvalidateScreen();
  const unsigned int now = clockTime();
  // The unsigned difference stays right when the clock wraps: from 4294967290 to 10 is 16. A late
  // tick simply brings more steps due at once.
  update(now - lastTime);
  lastTime = now;
  return true;
}
