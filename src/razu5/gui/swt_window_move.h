#pragma once
// A window that moves itself and fades its child images and buttons by a
// small XML script of timed steps (slide-ins, bounces, fades), read from the
// file its style names as "animation" and run once on its modal's clock.

#include <boost/shared_ptr.hpp>
#include <cstdint>
#include <vector>

#include "razu5/application/swt_string.h"
#include "zv/clock.h"
#include "zv/window.h"

// One step of a move script. Times and durations are milliseconds from the
// start of the script; x and y are pixels.
struct WINDOWMOVEEVENT {
  enum eType { POSITION = 0, MOVE = 1, FADE = 2, ALPHA = 3, BOUNCE = 4 };

  int type = POSITION;
  int time = 0;
  // The target's top-left corner (position, move) or the amplitudes (bounce).
  int x = 0;
  int y = 0;
  int duration = 0;
  float alpha = 0;
  bool done = false;
};

// Applies an alpha to every engine image and custom button below a window,
// however deep.
class ChildrenSetAlpha : public QL51::TWindowSpider {
 public:
  explicit ChildrenSetAlpha(float alpha) : alpha(alpha) {}
  bool Process(QL51::TWindow* window) override;

 private:
  float alpha;
};

class swtWindowMove : public QL51::TWindow {
  ZV_CLASS_IDENTITY(swtWindowMove)

 public:
  swtWindowMove();
  ~swtWindowMove() override;

  // Takes the resting place from the window, reads the script named by
  // "animation" and applies the steps due at time 0.
  void PostChildrenInit(QL51::TWindowStyle& style) override;
  // Draws nothing itself; the children draw as usual.
  void Draw() override;
  bool OnTaskAnimate() override;

  // Replaces the steps by the file's; a file that cannot be read, or has no
  // "animation" root, leaves no steps.
  void readXML(const swtString& file);
  // Advances the script by ms milliseconds.
  void update(unsigned int ms);
  void setAlpha(float alpha);

  const std::vector<WINDOWMOVEEVENT>& getSteps() const { return steps; }
  float getBaseAlpha() const { return baseAlpha; }

 private:
  void moveTo(int x, int y);
  unsigned int clockTime() const;

  boost::shared_ptr<QL51::TClock> clock;
  unsigned int lastTime = 0;
  std::vector<WINDOWMOVEEVENT> steps;
  int64_t total = 0;
  int baseX = 0;
  int baseY = 0;
  // A fade before any alpha step starts from fully opaque, as children draw.
  float baseAlpha = 1.0f;
};

QL51::TWindow* swtWindowMoveDynamicCreate();
