#pragma once
// The cutscene player: objects (sprites, particle systems, clouds, texts and
// sounds), text styles and timed key frames read from one XML file. A
// timeline fires the key frames as time passes; each key frame's actions go
// to the objects they name or, for "system", to the player ("continue",
// "stop", "skip", "nop"). Users call reset(), start(), update(0), then once
// a frame update(ms) and draw() inside the renderer's 2D block, and poll
// isPlaying() for the end. Main thread only.

#include <memory>
#include <vector>

#include "razu5/cutscene/st_cutscene.h"
#include "razu5/cutscene/swt_object_cs.h"
#include "razu5/cutscene/swt_text_cs.h"
#include "razu5/cutscene/swt_time_line.h"

namespace QL51 {
class TWindow;
}
class swtCutscene;

class swtICutscene {
 public:
  virtual ~swtICutscene() = default;
  virtual void cutsceneFinish(swtCutscene*) {}
};

class swtCutscene : public swtITimeLine, public swtISpriteCS, public swtITextCS {
 public:
  typedef void (swtICutscene::*FinishHandler)(swtCutscene*);

  // The frame rate a file without a usable "fps" plays at.
  static constexpr unsigned int kDefaultFps = 30;

  swtCutscene();
  // The window is shown while the cutscene is stopped and hidden otherwise;
  // neither is owned.
  swtCutscene(swtICutscene* listener, QL51::TWindow* window);
  ~swtCutscene() override;
  swtCutscene(const swtCutscene&) = delete;
  swtCutscene& operator=(const swtCutscene&) = delete;

  void init();
  // Replaces every object and key; false, with none left, when the file
  // cannot be read or holds no "Cutscene" element.
  bool loadFromFile(const QL51::str& path);
  // The timeline from 0, playing; fires nothing until the next update.
  void start();
  // Steps of at most one frame time, times speed.
  void update(unsigned int ms);
  void draw();
  // Hides every object.
  void reset();
  bool isPlaying() const { return playing; }
  bool isStopped() const { return stopped; }
  void stop();
  void resume();
  // Jumps to the key frame and fires its actions.
  bool go(unsigned int index);
  bool setActions(unsigned int index);
  bool setAction(stAction* action);
  bool doAction(QL51::str function);
  void doFinish();
  // Deletes the objects and empties the timeline; the data stays.
  void free();
  swtObjectCS* getObjectFromName(const QL51::str& name);
  static void showWindow(QL51::TWindow* window, bool show);

  void timeLineKey(swtTimeLine*, unsigned int index) override;
  void timeLineFinish(swtTimeLine*) override;

  void setFinishHandler(FinishHandler handler) { onFinish = handler; }
  const stCutscene& getData() const { return data; }
  const std::vector<swtObjectCS*>& getObjects() const { return objects; }
  const swtTimeLine& getTimeLine() const { return *timeLine; }
  unsigned int getFrameTime() const { return frameTime; }

  // Scales every update; users write it directly.
  float speed = 1.0f;

 private:
  void createObjects();
  void setTimeLine();

  swtICutscene* listener = nullptr;
  stCutscene data;
  std::unique_ptr<swtTimeLine> timeLine;
  std::vector<swtObjectCS*> objects;
  bool stopped = false;
  QL51::TWindow* window = nullptr;
  bool playing = false;
  FinishHandler onFinish = nullptr;
  unsigned int frameTime = 1000 / kDefaultFps;
  // Key frames jumping to later ones through "continue", nested.
  int jumpDepth = 0;
};
