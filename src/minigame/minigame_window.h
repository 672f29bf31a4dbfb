#pragma once
// What the three mini-game screens share: the badge for a perfect look, the
// preview bubble sliding in from above, the timer with its two alerts, the
// star effect of the result, the end routine that scores the result and
// hands it to the actor, closing by the modal's name, the pause key, and
// the frame step that keeps the floor running underneath. Each screen
// supplies its look, how the result is applied and reported, and its
// drawing.

#include <boost/shared_ptr.hpp>
#include <memory>
#include <vector>

#include "game/level/tutorial_level_services.h"
#include "razu5/application/swt_application.h"
#include "razu5/application/swt_lua_globals.h"
#include "zv/lua_support.h"
#include "razu5/application/swt_string.h"
#include "zv/color.h"
#include "zv/diagnostic.h"
#include "zv/window.h"

namespace QL51 {
class TClock;
class TImage;
class TText;
}  // namespace QL51

class clsMinigameTutorial;
class clsPlayer;
class clsSceneActor;
class swtAnimation;
class swtAssetManager;
class swtDisplayObject;
class swtSprite;

class clsMinigameWindow : public QL51::TWindow, public clsTutorialMinigamePresets {
 public:
  // The wanted look a screen's first-time lesson presets: a value the
  // screen does not ask about is left alone.
  void setWantedHair(int) override {}
  void setWantedBeard(int) override {}
  void setWantedHairColor(int) override {}
  void setWantedEyes(int) override {}
  void setWantedLips(int) override {}

  // Both effects are drawn from these files.
  static const char* const FILE_RESULT_FX;
  static const char* const FILE_ALERT_FX;

  ~clsMinigameWindow() override;

  bool OnTaskAnimate() override;
  // The time's alert, the screen's look, then the result's mark over it, in
  // one 2D block.
  void PostDraw() override;
  bool OnKeyDown(signed char key, unsigned int flags) override;

  // The end routine: scores the look, hands it to the actor and plays the
  // result; runs once (Done, or the time running out).
  void done();

  int getMood() const { return mMood; }
  bool isFinished() const { return mFinished; }
  int getTimeLeft() const { return mTimeLeft; }
  float getCorrectAlpha() const { return mCorrectAlpha; }
  swtAnimation* getResultAnimation() const { return mResultAnimation; }
  swtAnimation* getAlertAnimation() const { return mAlertAnimation; }
  swtSprite* getPreviewSprite() const { return mPreviewSprite; }
  // The pictures the bubble is made of, bottom first (the bubble owns them).
  const std::vector<swtSprite*>& getPreviewParts() const { return mPreviewParts; }
  int getPreviewX() const { return mPreviewX; }
  int getPreviewY() const { return mPreviewY; }
  clsMinigameTutorial* getTutorial() const { return mTutorial.get(); }

 protected:
  // The modal the script builds ("minigame_female") and the metric that
  // times the game ("HairTime").
  clsMinigameWindow(const char* modalName);

  // The class's current actor (its class-wide seat).
  virtual clsSceneActor*& seat() = 0;
  // The limit the alerts compare with.
  virtual int alertTotal() const = 0;
  // The result on the actor: its metric flags and its new look.
  virtual void applyResult(clsSceneActor* actor) = 0;
  // The game's metrics of the result and their report.
  virtual void reportResult() = 0;
  virtual bool countsTrophy() const { return true; }
  // Drawing after the effects, inside the 2D block.
  virtual void drawLook() = 0;
  // Per-frame work after the game's update, before the tutorial.
  virtual void advance(int) {}

  // ---- Set-up steps the screens share
  // Base set-up, focus and the catalogue.
  void beginSetUp(QL51::TWindowStyle& style);
  // The child of that name and class; null, with a line, when missing.
  template <class T>
  T* child(const swtString& name);
  void takeCorrectImage();
  void setTitle(const char* childName, const char* key);
  // The bubble's resting point from the child "minigame_preview" (hidden);
  // the bubble starts above the top edge.
  void makePreview(float scale);
  // A child of the preview at the bubble-relative point, scaled 0.5.
  swtSprite* addPreviewPart(const swtString& asset, float dx, float dy);
  // The top-left corner of the face from its anchor child (hidden).
  void takeFaceAnchor(const char* childName);
  // A sprite of that asset, placed with its top-left on the face anchor.
  swtSprite* faceSprite(const swtString& asset);
  void startClock();
  void makeEffects(float x, float y, float resultScale, float alertScale);
  // The screen's own tutorial, once per profile: when the profile's flag
  // (`shown`) is clear and a script is named, the flag is set and the
  // tutorial made.
  void makeTutorial(bool (clsPlayer::*shown)(), void (clsPlayer::*setShown)(bool), const swtString& file);
  // Hides the five buttons `pattern` names (filled with 0..4), then shows
  // the first `count` of them on their own places in a shuffled order,
  // the wanted one placed first.
  void shuffleColumn(const char* pattern, int count, int wanted);

  void drawObject(swtDisplayObject* object);
  swtString actorName(const char* fallback) const;

  // Publishes a Lua function whose one argument must be a number (an
  // argument error otherwise, never a silent 0) and reaches `method` as an
  // int by the checked conversion.
  template <class W>
  void publishIndexed(lua_State* L, const char* name, int (W::*method)(lua_State*)) {
    QL51::lua::PushRawFunction(L, static_cast<W*>(this), method);
    mLuaGlobals.set(L, name);
  }

  static void setGameState(const char* name, const char* value);
  static void setGameState(const char* name, int value);

  swtAssetManager* mAssetManager = nullptr;
  QL51::TImage* mCorrectImage = nullptr;
  float mCorrectAlpha = 0;
  QL51::TText* mTitleText = nullptr;
  swtSprite* mPreviewSprite = nullptr;
  std::vector<swtSprite*> mPreviewParts;
  int mPreviewX = 0;
  int mPreviewY = 0;
  int mFaceX = 0;
  int mFaceY = 0;
  swtAnimation* mResultAnimation = nullptr;
  swtAnimation* mAlertAnimation = nullptr;
  std::unique_ptr<clsMinigameTutorial> mTutorial;
  bool mFinished = false;
  // The level has been told and the modal asked to close: once only.
  bool mClosed = false;
  int mTimeLeft = 0;
  int mMood = 0;
  boost::shared_ptr<QL51::TClock> mClock;
  unsigned mLastTime = 0;
  swtLuaGlobals mLuaGlobals;

 private:
  void slidePreview(int ms);
  void hideTitleUnderLesson();
  void runTimer(int ms);
  void close();

  const char* mModalName;
};

// Mood of a distance from the wanted look: 0 exact, 1 for 1-2, 2 for 3-4,
// 3 beyond.
int mgMoodOfDistance(int distance);
// A wanted value out of `count` options that differs from `current` (the
// rule the screens roll by); with fewer than two options the current value,
// and the own look (5) of a style or colour is then taken as option 0.
int mgRollWanted(int count, int& current, bool ownLookCounts);
// The same against the look as the player sees it: `shown` is the option
// `current` is drawn like (the own look counts as the style or dye it is
// drawn like), and the wish differs from that. `current` takes the value
// the roll gave the look seen, when it changed it.
int mgRollWantedAsShown(int count, int& current, int shown);
// The palette entry, white (with a line) for an index outside 0..4.
QL51::TColor mgPaletteColour(const QL51::TColor (&palette)[5], int index, const char* what);
void mgTint(swtDisplayObject* object, const QL51::TColor& colour);

template <class T>
T* clsMinigameWindow::child(const swtString& name) {
  swtApplication* application = swtApplication::mInstance;
  T* found = application ? application->getChild<T>(this, name, -1) : nullptr;
  if (!found) QL51::zvWriteWarning(swtString::getFormatted("%s: the screen has no child \"%s\"", mModalName, name));
  return found;
}
