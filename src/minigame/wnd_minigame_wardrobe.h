#pragma once
// The wardrobe mini-game, which "scripts/minigame_wardrobe.lua" builds: the
// player steps through the clothes of the set in play with a left and a
// right button until the actor wears the cloth the preview bubble shows.
// The actor is drawn from its wardrobe animation, whose frame shows its
// mood.

#include <vector>

#include "minigame/minigame_window.h"
#include "razu5/application/swt_string.h"

struct dtColors;

class wndMinigameWardrobe : public clsMinigameWindow {
  ZV_CLASS_IDENTITY(wndMinigameWardrobe)

 public:
  static clsSceneActor*& currentActor;
  static int optionsNumber;
  static int minigameTime;
  static swtString tutorialWardrobeFilename;
  static swtString tutorialCustomizeWardrobeFilename;

  wndMinigameWardrobe();
  ~wndMinigameWardrobe() override;

  void PostChildrenInit(QL51::TWindowStyle& style) override;

  // The previous and next cloth, wrapping; nothing once finished.
  void leftButton();
  void rightButton();

  int getCloth() const { return mCloth; }
  int getWantedCloth() const { return mWantedCloth; }
  const std::vector<swtString>& getClothes() const { return mClothes; }
  swtAnimation* getActorAnimation() const { return mActorAnimation; }
  // For a test: the wish and the cloth worn.
  void setClothes(int wanted, int worn);

 protected:
  clsSceneActor*& seat() override { return currentActor; }
  int alertTotal() const override { return minigameTime; }
  void applyResult(clsSceneActor* actor) override;
  void reportResult() override;
  bool countsTrophy() const override { return false; }
  void drawLook() override;
  void advance(int ms) override;

 private:
  void takeClothes();
  // The index of the texture group named `group` in the actor's layer group
  // `list`; -1 when the figure has none of that name.
  int groupIndex(const char* list, const swtString& group) const;
  void leaveOutClothesNotDrawn();
  void dressActor();
  void selectGroup(const char* list, const swtString& group);
  void tintGroup(const char* list, const QL51::TColor& colour);
  // Counts the click, the mood and the look of the cloth worn.
  void changed();
  void wear(int cloth);

  std::vector<swtString> mClothes;
  int mCloth = 0;
  int mWantedCloth = 0;
  swtAnimation* mActorAnimation = nullptr;
  dtColors* mActorColor = nullptr;
};

QL51::TWindow* wndMinigameWardrobeDynamicCreate();
