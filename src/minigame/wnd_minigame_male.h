#pragma once
// The hair and beard mini-game of an actor at a hair station, which
// "scripts/minigame_male.lua" builds: the player picks a hair style and a
// beard to match the preview bubble. It starts from the actor's own hair
// (style 5) and beard 4, whatever he wears.

#include "minigame/minigame_window.h"
#include "razu5/application/swt_string.h"

class wndMinigameMale : public clsMinigameWindow {
  ZV_CLASS_IDENTITY(wndMinigameMale)

 public:
  static clsSceneActor*& currentActor;
  static int optionsNumberLeft;
  static int optionsNumberRight;
  static int minigameTime;
  static swtString tutorialHairFilename;
  static swtString tutorialCustomizeHairFilename;

  wndMinigameMale();
  ~wndMinigameMale() override;

  void PostChildrenInit(QL51::TWindowStyle& style) override;

  // Hair style 0 to 4, or 5 for his own; beard 0 to 4. Anything else is
  // refused with a line.
  void changeHair(int i);
  void changeBeard(int i);
  void calculateMood();
  void setWantedHair(int i) override;
  void setWantedBeard(int i) override;

  int getHair() const { return mHair; }
  int getBeard() const { return mBeard; }
  int getWantedHair() const { return mWantedHair; }
  int getWantedBeard() const { return mWantedBeard; }
  const swtString& getActorName() const { return mActorName; }
  swtSprite* getHairSprite() const { return mHairSprite; }
  swtSprite* getBeardSprite() const { return mBeardSprite; }
  swtSprite* getFaceSprite() const { return mFaceSprite; }
  swtSprite* getFaceTopSprite() const { return mFaceTopSprite; }

 protected:
  clsSceneActor*& seat() override { return currentActor; }
  int alertTotal() const override { return minigameTime; }
  void applyResult(clsSceneActor* actor) override;
  void reportResult() override;
  void drawLook() override;

 private:
  // The style as the player sees it: his own hair counts as the station's
  // style drawn like it.
  int shownHairStyle(int style) const;
  void tintHair(swtSprite* sprite) const;
  swtString hairAsset(int style) const;
  int luaHair(lua_State* L);
  int luaBeard(lua_State* L);

  swtString mActorName;
  swtSprite* mHeadSprite = nullptr;
  swtSprite* mHairSprite = nullptr;
  swtSprite* mBeardSprite = nullptr;
  swtSprite* mFaceSprite = nullptr;
  swtSprite* mFaceTopSprite = nullptr;
  int mWantedHair = 0;
  int mWantedBeard = 0;
  int mHair = 5;
  int mBeard = 4;
  int mOwnStyle = 5;
};

QL51::TWindow* wndMinigameMaleDynamicCreate();
