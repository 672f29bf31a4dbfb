#pragma once
// The bonus store: the judges' votes earned on the score cards buy ten bonus
// rounds and ten special features. Each entry has a requirement (a level or
// a bonus round played with a score) and a price in votes; a bought feature
// can be switched off and on by tapping its picture. "scripts/bonusstore.lua"
// builds it; its entry buttons, yes and no buttons call the gfn_BonusStore*
// functions.
//
// Every purchase is checked where it is made: the index must name an entry
// of the catalogue, the entry must not be bought yet, its requirement must
// be met and its price within the votes left; anything else is refused with
// a line and changes nothing.
//
// An entry's box (title, description, what opens it, price) shows under a
// finger moved over it, and stays after a tap on it until the next tap, so
// that a locked entry can be read.
//
// Choosing an entry asks whether to buy it; the question is answered (Yes
// buys the entry it shows, and only while it is asked) or dismissed (No)
// before anything else takes a tap, another entry included, and it goes
// with the store.

#include <boost/shared_ptr.hpp>
#include <vector>

#include "razu5/application/swt_lua_globals.h"
#include "razu5/application/swt_string.h"
#include "zv/color.h"
#include "zv/geometry.h"
#include "zv/window.h"

namespace QL51 {
class TClock;
class TText;
}  // namespace QL51

class clsPlayer;
class gmSpindrell;
class swtCustomButton;

class wndBonusStore : public QL51::TWindow {
  ZV_CLASS_IDENTITY(wndBonusStore)

 public:
  static const int kEntries = 10;

  class clsWindowAlphaSpider : public QL51::TWindowSpider {
   public:
    bool Process(QL51::TWindow* window) override;
    float mAlpha = 1.0f;
  };

  wndBonusStore();
  ~wndBonusStore() override;

  void PostChildrenInit(QL51::TWindowStyle& style) override;
  void PostDraw() override;
  bool OnTaskAnimate() override;
  bool OnMouseUp(QL51::TPoint point) override;
  bool OnMouseMove(QL51::TPoint point) override;
  bool OnKeyUp(signed char key) override;

  void onClickBuyLevel(int index);
  void onClickBuyFeature(int index);
  void onClickYesButton();
  void onClickNoButton();
  void showBuyAsk(bool show);
  void showBuyWindow(bool show, const QL51::TRect& entry, const swtString& title, const swtString& description,
                     const swtString& requirement, int cost, bool opened = false);
  void updateTags();

  // ---- The catalogue's rules (without a window)
  // Votes earned (every judge vote of 1) minus votes spent.
  static int votesLeft(clsPlayer* player);
  // Whether the entry's requirement is met; false for a missing entry.
  static bool levelRequirementMet(gmSpindrell* game, clsPlayer* player, int index);
  static bool featureRequirementMet(gmSpindrell* game, clsPlayer* player, int index);
  // Buys the entry when it may be bought (see above) and answers whether it
  // was; a refusal writes a line.
  static bool buyLevel(gmSpindrell* game, clsPlayer* player, int index);
  static bool buyFeature(gmSpindrell* game, clsPlayer* player, int index);
  // The information window's place beside the entry's rectangle.
  static QL51::TPoint buyWindowPlace(const QL51::TRect& entry);

  // ---- What tests read
  int getMoney() const { return mMoney; }
  int getSelectedLevel() const { return mSelectedLevel; }
  int getSelectedFeature() const { return mSelectedFeature; }
  bool isAskOpen() const;
  bool isAsking() const { return mAsking; }

 private:
  QL51::TWindow* child(const swtString& name) const;
  // Shows the box of the unbought entry at the point; false when there is
  // none.
  bool showEntryUnder(QL51::TPoint point);
  void refreshMoney();
  void markLevelBought(int index);
  void markFeatureBought(int index);
  // While the question is open, the screen's buttons but its own take no
  // press.
  void takeOtherPresses(bool take);

  gmSpindrell* mGame = nullptr;
  clsPlayer* mPlayer = nullptr;
  QL51::TWindow* mBuyWindow = nullptr;
  QL51::TWindow* mBuyWindowInfo = nullptr;
  QL51::TWindow* mBuyWindowAsk = nullptr;
  QL51::TText* mBuyTitle = nullptr;
  QL51::TText* mBuyDescription = nullptr;
  QL51::TText* mBuyRequirement = nullptr;
  // The layout's ink for what opens an entry still locked.
  QL51::TColor mLockedInk;
  QL51::TText* mBuyCost = nullptr;
  std::vector<swtCustomButton*> mLevelButtons;
  std::vector<swtCustomButton*> mFeatureButtons;
  int mSelectedLevel = -1;
  int mSelectedFeature = -1;
  // An entry was chosen and its question waits for Yes or No.
  bool mAsking = false;
  QL51::TText* mMoneyText = nullptr;
  int mMoney = 0;
  QL51::TRect mLevelRects[kEntries] = {};
  QL51::TRect mFeatureRects[kEntries] = {};
  clsWindowAlphaSpider mAlphaSpider;
  int mFadeState = 2;
  boost::shared_ptr<QL51::TClock> mClock;
  unsigned mLastTime = 0;
  swtLuaGlobals mLuaGlobals;
};

QL51::TWindow* wndBonusStoreDynamicCreate();
