#pragma once
// The hair and makeup mini-game of an actress, which
// "scripts/minigame_female.lua" builds: at a hair station the player picks a
// hair style and a hair colour, at a makeup station an eye and a lip colour,
// to match the look the preview bubble shows, before the time runs out.
// The face in the middle shows the choice and how far it is from the wish.

#include <vector>

#include "minigame/minigame_window.h"
#include "razu5/application/swt_string.h"
#include "zv/color.h"

class wndMinigameFemale : public clsMinigameWindow {
  ZV_CLASS_IDENTITY(wndMinigameFemale)

 public:
  // The actress the game is played for (the floor's seat for her) and
  // whether she sits at a hair station.
  static clsSceneActor*& currentActor;
  static bool& hairStationMode;
  static int optionsNumberHairLeft;
  static int optionsNumberHairRight;
  static int optionsNumberMakeupLeft;
  static int optionsNumberMakeupRight;
  static int minigameTimeHair;
  static int minigameTimeMakeup;
  // Ids 0 to 4; components 0 to 1. The hair palette also colours the
  // actors' hair.
  static QL51::TColor colorEyes[5];
  static QL51::TColor colorLips[5];
  static QL51::TColor colorHair[5];
  static swtString tutorialHairFilename;
  static swtString tutorialMakeupFilename;
  static swtString tutorialCustomizeHairFilename;
  static swtString tutorialCustomizeMakeupFilename;

  wndMinigameFemale();
  ~wndMinigameFemale() override;

  void PostChildrenInit(QL51::TWindowStyle& style) override;

  // The buttons' choices: option i of the left or right column. An index
  // outside the column is refused with a line.
  void changeLeft(int i);
  void changeRight(int i);
  // Presets of the mini-game's tutorial, made while the screen sets up;
  // a value outside the options is refused with a line.
  void setWantedLips(int i) override;
  void setWantedEyes(int i) override;
  void setWantedHair(int i) override;
  void setWantedHairColor(int i) override;
  void calculateMood();
  void updateAll();

  int getMode() const { return mMode; }
  int getHair() const { return mHair; }
  int getHairColor() const { return mHairColor; }
  int getEyes() const { return mEyes; }
  int getLips() const { return mLips; }
  int getWantedHair() const { return mWantedHair; }
  int getWantedHairColor() const { return mWantedHairColor; }
  int getWantedEyes() const { return mWantedEyes; }
  int getWantedLips() const { return mWantedLips; }
  const swtString& getActorName() const { return mActorName; }
  swtSprite* getHairSprite() const { return mHairSprite; }
  swtSprite* getBackHairSprite() const { return mBackHairSprite; }
  swtSprite* getFaceSprite() const { return mFaceSprite; }
  swtSprite* getEyesSprite() const { return mEyesSprite; }
  swtSprite* getLipsSprite() const { return mLipsSprite; }
  const std::vector<swtSprite*>& getIcons() const { return mIcons; }

 protected:
  clsSceneActor*& seat() override { return currentActor; }
  int alertTotal() const override { return mTimeTotal; }
  void applyResult(clsSceneActor* actor) override;
  void reportResult() override;
  void drawLook() override;

 private:
  // The station's style and dye her own hair and colour are drawn like (5
  // where none is), found once her name is known.
  void findOwnLook();
  int shownHairStyle(int style) const;
  void rollWanted();
  void applyHair(clsSceneActor* actor);
  void makeIcons();
  void makePreviewLook();
  QL51::TColor hairTint() const;
  QL51::TColor hairColour(int colour) const;
  // The colour as the player sees it: her own colour counts as the dye she
  // shows alike.
  int shownHairColour(int colour) const;
  bool setWanted(int& wanted, int i, int highest, const char* what);
  bool checkOption(int i, const char* what) const;
  int luaLeft(lua_State* L);
  int luaRight(lua_State* L);

  swtString mActorName;
  swtSprite* mHeadSprite = nullptr;
  swtSprite* mBackHairSprite = nullptr;
  swtSprite* mHairSprite = nullptr;
  swtSprite* mEyesSprite = nullptr;
  swtSprite* mLipsSprite = nullptr;
  swtSprite* mFaceSprite = nullptr;
  std::vector<swtSprite*> mIcons;
  int mTimeTotal = 0;
  int mWantedLips = 0;
  int mWantedEyes = 0;
  int mWantedHair = 0;
  int mWantedHairColor = 0;
  int mLips = 0;
  int mEyes = 0;
  int mHair = 0;
  int mHairColor = 0;
  int mMode = 0;
  int mOwnStyle = 5;
  int mOwnColour = 5;
};

QL51::TWindow* wndMinigameFemaleDynamicCreate();
