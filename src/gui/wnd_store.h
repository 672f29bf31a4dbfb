#pragma once
// The upgrade store's screen, which "scripts/store.lua" builds over the
// store level the game has made: it hosts the game (the store's frame,
// drawing and touches), shows the money left and the buy window the store
// opens over an offer, fading it in and out over 250 ms, and what the
// coming level asks, as its goal summary will say it once the level has
// begun: the store is where what the level needs can still be bought. Its
// end resumes the game's level flow.
//
// A child the script lacks is named in a warning line, and whatever would
// be done to it is skipped.

#include "razu5/application/swt_string.h"
#include "razu5/game/swt_game_window.h"

namespace QL51 {
class TText;
}

class swtCustomButton;
class swtCustomText;

class wndStore : public swtGameWindow {
  ZV_CLASS_IDENTITY(wndStore)

 public:
  // Sets one alpha on a window and everything below it.
  class clsWindowAlphaSpider : public QL51::TWindowSpider {
   public:
    bool Process(QL51::TWindow* window) override;
    float alpha = 1.0f;
  };

  // How fast the buy window fades, alpha per millisecond.
  static constexpr float kFadePerMs = 0.004f;
  enum { FADE_IN = 0, FADE_OUT = 1, FADE_STILL = 2 };

  wndStore();
  ~wndStore() override;

  void PostChildrenInit(QL51::TWindowStyle& style) override;
  void PostDraw() override;
  bool OnTaskAnimate() override;

  // The object's rectangle (x, y, w, h) is passed along but not used.
  void showBuyWindow(bool show, int x, int y, int w, int h, const swtString& title, const swtString& description,
                     int cost);
  void setMoneyValue(int money);
  void hideSkip();

  int getMoneyValue() const { return mMoney; }
  int getFadeState() const { return mFadeState; }
  float getFadeAlpha() const { return mAlphaSpider.alpha; }

 private:
  void applyFade();
  void showComingLevel();

  QL51::TText* mMoneyText = nullptr;
  QL51::TWindow* mBuyWindow = nullptr;
  QL51::TWindow* mBuyWindowInfo = nullptr;
  QL51::TText* mBuyTitle = nullptr;
  QL51::TText* mBuyDescription = nullptr;
  swtCustomText* mBuyCost = nullptr;
  swtCustomButton* mYesButton = nullptr;
  swtCustomButton* mSkipButton = nullptr;
  // What the coming level asks; the buy window, which opens over it, puts
  // it away while it is up.
  QL51::TWindow* mComing = nullptr;
  int mMoney = 0;
  int mFadeState = FADE_STILL;
  clsWindowAlphaSpider mAlphaSpider;
};

QL51::TWindow* wndStoreDynamicCreate();
