#pragma once
// A window that plays a cutscene file inside itself (an animated banner or
// character), on its modal's clock, at the speed its style gives, after an
// optional delay. A file that cannot be loaded makes the window hide itself
// at its first tick.

#include <boost/shared_ptr.hpp>
#include <memory>

#include "razu5/application/swt_string.h"
#include "razu5/cutscene/swt_cutscene.h"
#include "zv/clock.h"
#include "zv/window.h"

class swtWinAnimation : public QL51::TWindow, public swtICutscene {
  ZV_CLASS_IDENTITY(swtWinAnimation)

 public:
  swtWinAnimation();
  ~swtWinAnimation() override;

  // Reads "cutsceneFile", "speed", "startDelay" and "play", loads the
  // cutscene and starts it.
  void PostChildrenInit(QL51::TWindowStyle& style) override;
  // Opens a 2D block and draws the cutscene in the window's coordinates.
  void Draw() override;
  bool OnTaskAnimate() override;

  // Loads the file into the cutscene with the window's speed; false (and
  // the window to hide) when it cannot be read.
  bool setCutsceneFile(const swtString& file);
  void update(unsigned int ms);

  swtCutscene* getCutscene() const { return cutscene.get(); }
  bool hasFailed() const { return failed; }
  unsigned int getStartDelay() const { return startDelay; }

 private:
  unsigned int clockTime() const;
  // Marks the window opaque while an opaque picture of the cutscene hides
  // all of it, so that what lies under the window's dialog is not drawn
  // for nothing (a full-screen cutscene over the level map).
  void updateOpacity();

  swtString cutsceneFile;
  float speed = 1.0f;
  bool failed = false;
  std::unique_ptr<swtCutscene> cutscene;
  boost::shared_ptr<QL51::TClock> clock;
  unsigned int lastTime = 0;
  unsigned int startDelay = 0;
  bool play = true;
};

QL51::TWindow* swtWinAnimationDynamicCreate();
