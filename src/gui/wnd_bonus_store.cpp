/*
 * Runs the store where judges' votes buy bonus levels and special features. Hovering or tapping an
 * entry fills the information box; choosing one that can be bought also records the selection and
 * raises mAsking, which holds off other choices until Yes or No. Yes goes through the buy
 * functions, which check everything again before they write to the player's profile, and then the
 * pictures, the votes left and the buttons are brought up to date. A visible entry button means
 * "not bought yet" throughout. The frame task fades the box according to mFadeState: 0 in, 1 out,
 * 2 at rest.
 */
#include "gui/wnd_bonus_store.h"

#include <algorithm>
#include <functional>

#include "game/gm_spindrell.h"
#include "game/profile/cls_player.h"
#include "game/profile/player_keys.h"
#include "game/ui_lua_state.h"
#include "gui/screen_services.h"
#include "gui/wnd_meta_map.h"
#include "gui/wnd_score_card_support.h"
#include "razu5/application/swt_application.h"
#include "razu5/application/swt_settings.h"
#include "razu5/gui/swt_custom_button.h"
#include "razu5/math/units.h"
#include "zv/diagnostic.h"
#include "zv/image_window.h"
#include "zv/modal_window.h"
#include "zv/number_conversion.h"
#include "zv/text_window.h"
#include "zv/window_manager.h"
#include "zv/window_style.h"

ZV_IMPLEMENT_IDENTITY(wndBonusStore, QL51::TWindow, ZV_FACTORY_CLASS_ID(wndBonusStoreDynamicCreate))

QL51::TWindow* wndBonusStoreDynamicCreate() { return new wndBonusStore(); }

namespace {

// A full fade takes 1 / 0.004 = 250 ms.
const float kFadePerMs = 0.004f;
// The values a player's feature is stored with: 0 is not bought, 1 bought and active, 2 bought but
// switched off. Testing for non-zero therefore asks whether it is bought.
const int kFeatureActive = 1;
const int kFeatureOff = 2;

// A whole number from the style table; a missing key, or a number that cannot be truncated to an
// int, gives 0.
int StyleInt(QL51::TWindowStyle& style, const swtString& key) {
  int value = 0;
  if (!QL51::TruncateToInteger(style.GetNumber(key, 0), &value)) value = 0;
  return value;
}

bool Visible(const QL51::TWindow* window) {
  return window && (window->GetFlags() & QL51::TWindow::kVisible) != 0;
}

// Visible with all its parents.
bool Shown(const QL51::TWindow* window) {
  for (const QL51::TWindow* w = window; w; w = w->GetParent()) {
    if (!Visible(w)) return false;
  }
  // A null window skips the loop and must count as not shown.
  return window != nullptr;
}

// Requirement type 1: a level (location × 10 + level) played with a score;
// otherwise a bonus round (location × 2 + n).
bool RequirementMet(clsPlayer* player, int type, int requirement) {
  // A negative requirement is refused before the divisions below, which would give negative
  // remainders.
  if (!player || requirement < 0) return false;
  // Requirement 23 asks for a score in location 2, level 3; for the other types, requirement 7
  // asks for location 3, bonus round 1.
  if (type == 1) return player->getHighScoreLocationLevel(requirement / 10, requirement % 10) > 0;
  return player->getHighScoreLocationBonusLevel(requirement / 2, requirement % 2) > 0;
}

// What opens an entry, once met: a dark green that reads as done on the
// information's card.
constexpr QL51::TColor kOpenedInk(30.0f / 255, 110.0f / 255, 40.0f / 255, 1.0f);

// Tested before an index reaches the rectangles or the game data, since the index of a purchase
// may come straight from a script.
bool InCatalogue(int index) { return index >= 0 && index < wndBonusStore::kEntries; }

// Makes the custom buttons below a window accept presses or not, but those
// it is told to leave alone and whatever lies inside them.
class clsPressSpider : public QL51::TWindowSpider {
 public:
  clsPressSpider(std::function<bool(QL51::TWindow*)> leave, bool take) : mLeave(std::move(leave)), mTake(take) {}
  bool Process(QL51::TWindow* window) override {
    // Returning here skips the window's children too, so buttons inside a left-alone window keep
    // the setting they had.
    if (mLeave(window)) return true;
    if (swtCustomButton* button = window->GetCast<swtCustomButton>()) {
      button->setAcceptPress(mTake);
    } else {
      window->ForEachChild(*this);
    }
    return true;
  }

 private:
  std::function<bool(QL51::TWindow*)> mLeave;
  bool mTake;
};

// Writes the reason to the log and shows the player nothing; the caller still has to leave without
// buying.
void Refuse(const char* what, int index, const char* why) {
  QL51::zvWriteWarning(QL51::str::getFormatted("wndBonusStore: %s %i is not bought: %s", what, index, why));
}

}  // namespace

// Sets the shared alpha on one picture or text and leaves other kinds of window as they are. It
// does not go into children by itself: OnTaskAnimate applies it to the children and, for the box
// and its panel, to the windows themselves.
bool wndBonusStore::clsWindowAlphaSpider::Process(QL51::TWindow* window) {
  if (!window) return true;
  if (QL51::TImage* image = window->GetCast<QL51::TImage>()) {
    image->SetAlpha(mAlpha);
  } else if (QL51::TText* text = window->GetCast<QL51::TText>()) {
    text->SetAlpha(mAlpha);
  }
  return true;
}

// Binds the script's button functions to this very object, which is why the destructor has to take
// them back. Without a UI Lua state nothing is bound.
wndBonusStore::wndBonusStore() {
  if (lua_State* L = gmUiLuaState()) {
    mLuaGlobals.setFunction(L, "gfn_BonusStoreBuyLevel", this, &wndBonusStore::onClickBuyLevel);
    mLuaGlobals.setFunction(L, "gfn_BonusStoreBuyFeature", this, &wndBonusStore::onClickBuyFeature);
    mLuaGlobals.setFunction(L, "gfn_BonusStoreYesButton", this, &wndBonusStore::onClickYesButton);
    mLuaGlobals.setFunction(L, "gfn_BonusStoreNoButton", this, &wndBonusStore::onClickNoButton);
  }
}

wndBonusStore::~wndBonusStore() {
  // The question goes with the store: nothing can answer it after.
  mLuaGlobals.clear();
  QL51::TWindowManager* windows = QL51::TWindowManager::GetInstance();
  if (!windows) return;
  const auto& stack = windows->GetModalStack();
  // The map is resumed only when the topmost modal window holds it; with another window on top, or
  // an empty stack, the script is not run.
  if (!stack.empty() && stack.back() && stack.back()->GetChildWindow("wndMetaMap", -1)) {
    wndDoScript("gfn_resumeFromSubscene();");
  }
}

QL51::TWindow* wndBonusStore::child(const swtString& name) const {
  return const_cast<wndBonusStore*>(this)->GetChildWindow(name, -1);
}

// ---- Rules

int wndBonusStore::votesLeft(clsPlayer* player) {
  if (!player) return 0;
  // The balance is worked out from the profile each time and not stored there: one vote for each
  // judge won on each level, less what was spent. With 12 votes won and 5 spent, 7 are left.
  int votes = 0;
  for (int location = 0; location < player_keys::kLocations; ++location) {
    for (int level = 0; level < player_keys::kLevelsPerLocation; ++level) {
      for (int judge = 0; judge < player_keys::kJudges; ++judge) votes += player->getJudgeVote(location, level, judge) ? 1 : 0;
    }
  }
  return votes - player->getJudgeMoneySpend();
}

// Levels come in pairs to a location, so index 5 is location 2, level 1. A missing game, player or
// entry counts as not met.
bool wndBonusStore::levelRequirementMet(gmSpindrell* game, clsPlayer* player, int index) {
  const dtBonusLevelGoal* entry = (game && InCatalogue(index)) ? game->getDataBonusLevelGoal(index / 2, index % 2) : nullptr;
  return entry && RequirementMet(player, entry->requireType, entry->require);
}

bool wndBonusStore::featureRequirementMet(gmSpindrell* game, clsPlayer* player, int index) {
  const dtBonusSpecialFeatures* entry = (game && InCatalogue(index)) ? game->getDataBonusSpecialFeature(index) : nullptr;
  return entry && RequirementMet(player, entry->requireType, entry->require);
}

// Charges the votes and records the level, or changes nothing: the writes stand after the last
// check. It touches no window, so the caller marks the entry as bought when this returns true.
bool wndBonusStore::buyLevel(gmSpindrell* game, clsPlayer* player, int index) {
  const dtBonusLevelGoal* entry = (game && InCatalogue(index)) ? game->getDataBonusLevelGoal(index / 2, index % 2) : nullptr;
  if (!entry || !player) {
    Refuse("bonus level", index, "there is no such entry");
    return false;
  }
  // Without this test a second purchase would charge the votes again for a level already owned.
  if (player->getBonusLevel(index)) {
    Refuse("bonus level", index, "it is bought already");
    return false;
  }
  if (!RequirementMet(player, entry->requireType, entry->require)) {
    Refuse("bonus level", index, "its requirement is not met");
    return false;
  }
  // A price equal to the votes left is accepted. A negative price is refused, as it would add
  // votes instead of spending them.
  if (entry->cost < 0 || entry->cost > votesLeft(player)) {
    Refuse("bonus level", index, "the votes left do not pay its price");
    return false;
  }
  player->addJudgeMoneySpend(entry->cost);
  player->setBonusLevel(index);
  return true;
}

// Follows the same checks in the same order as buyLevel, but features are looked up by the plain
// index, without the split into location and level.
bool wndBonusStore::buyFeature(gmSpindrell* game, clsPlayer* player, int index) {
  const dtBonusSpecialFeatures* entry = (game && InCatalogue(index)) ? game->getDataBonusSpecialFeature(index) : nullptr;
  if (!entry || !player) {
    Refuse("special feature", index, "there is no such entry");
    return false;
  }
  if (player->getSpecialFeature(index) != 0) {
    Refuse("special feature", index, "it is bought already");
    return false;
  }
  if (!RequirementMet(player, entry->requireType, entry->require)) {
    Refuse("special feature", index, "its requirement is not met");
    return false;
  }
  if (entry->cost < 0 || entry->cost > votesLeft(player)) {
    Refuse("special feature", index, "the votes left do not pay its price");
    return false;
  }
  player->addJudgeMoneySpend(entry->cost);
  // A new feature starts switched on, which is the state markFeatureBought shows.
  player->setSpecialFeature(index, kFeatureActive);
  return true;
}

// Puts the box left of the entry with a gap of 10 units, or to the right when the left has no
// room. At one pixel a unit, an entry from 300 to 400 puts it at 300 - 260 - 10 = 30; one from 100
// to 200 would give -170, so it goes to 210.
QL51::TPoint wndBonusStore::buyWindowPlace(const QL51::TRect& entry) {
  const int width = TGameUnit(260), height = TGameUnit(205);
  int x = entry.left - width - TGameUnit(10);
  if (x < 0) {
    x = entry.right + TGameUnit(10);
    // An entry from 200 to 600 has room on neither side: 610 + 260 passes 800, so the box moves
    // back to 795 - 260 = 535 and covers part of the entry.
    if (x + width >= TGameUnit(800)) x = TGameUnit(795) - width;
  }
  // Centred on the entry's height, then kept between 5 and 520. An entry from 480 to 520 gives 500
  // - 102 = 398, whose lower edge of 603 is too low, so the box goes up to 315.
  int y = (entry.top + (entry.bottom - entry.top) / 2) - height / 2;
  if (y < TGameUnit(5)) y = TGameUnit(5);
  if (y + height > TGameUnit(520)) y = TGameUnit(520) - height;
  return QL51::TPoint(x, y);
}

// ---- Set-up

void wndBonusStore::PostChildrenInit(QL51::TWindowStyle& style) {
  QL51::TWindow::PostChildrenInit(style);
  wndSetArrowCursor();
  mGame = gmSpindrell::current();
  mPlayer = mGame ? mGame->getPlayer() : nullptr;
  if (QL51::TModalWindow* modal = FindParentModal()) modal->SetDefaultFocus(this);
  // The areas that react to the pointer come from the style table and not from the buttons, so a
  // script that moves a button has to change these values with it.
  const int levelW = StyleInt(style, "BonusLevelW"), levelH = StyleInt(style, "BonusLevelH");
  const int featureW = StyleInt(style, "SpecialFeatureW"), featureH = StyleInt(style, "SpecialFeatureH");
  for (int i = 0; i < kEntries; ++i) {
    const int lx = StyleInt(style, QL51::str::getFormatted("BonusLevel_%i_X", i));
    const int ly = StyleInt(style, QL51::str::getFormatted("BonusLevel_%i_Y", i));
    mLevelRects[i] = QL51::TRect(lx, ly, lx + levelW, ly + levelH);
    const int fx = StyleInt(style, QL51::str::getFormatted("SpecialFeature_%i_X", i));
    const int fy = StyleInt(style, QL51::str::getFormatted("SpecialFeature_%i_Y", i));
    mFeatureRects[i] = QL51::TRect(fx, fy, fx + featureW, fy + featureH);
  }
  mBuyWindow = child("bmpBuyWindow");
  mBuyWindowInfo = child("bmpBuyWindowInfo");
  mBuyWindowAsk = child("bmpBuyWindowAsk");
  // Gives null when the child is missing or is not a text; the uses of these members test for
  // that.
  auto text = [this](const char* name) {
    QL51::TWindow* w = child(name);
    return w ? w->GetCast<QL51::TText>() : nullptr;
  };
  mBuyTitle = text("txtBuyTitle");
  mBuyDescription = text("txtBuyDescription");
  mBuyRequirement = text("txtBuyRequiere");
  // Kept before the box is first filled, because showBuyWindow recolours this text for an opened
  // entry and needs the script's colour to go back to.
  if (mBuyRequirement) mLockedInk = mBuyRequirement->GetColor();
  mBuyCost = text("txtBuyCostValue");
  mMoneyText = text("txtBonusStoreMoney");
  // Has to come before updateTags, which compares prices with mMoney.
  refreshMoney();
  for (int n = 1; n <= kEntries; ++n) {
    QL51::TWindow* button = child(QL51::str::getFormatted("btnBonusStoreLevel%i", n));
    // A missing button is stored as null instead of being skipped, so that position i in the list
    // stays entry i.
    mLevelButtons.push_back(button ? button->GetCast<swtCustomButton>() : nullptr);
    if (mPlayer && mPlayer->getBonusLevel(n - 1)) {
      wndSetVisible(child(QL51::str::getFormatted("bmpBonusStoreLevel%iOff", n)), false);
      // Hiding the button is more than looks: updateTags, the pointer handlers and the cheat keys
      // take a hidden button as an entry already bought.
      wndSetVisible(button, false);
    } else {
      wndSetVisible(child(QL51::str::getFormatted("bmpBonusStoreLevel%iOn", n)), false);
    }
  }
  for (int n = 1; n <= kEntries; ++n) {
    QL51::TWindow* button = child(QL51::str::getFormatted("btnBonusStoreSpecialFeature%i", n));
    mFeatureButtons.push_back(button ? button->GetCast<swtCustomButton>() : nullptr);
    const int value = mPlayer ? mPlayer->getSpecialFeature(n - 1) : 0;
    QL51::TWindow* on1 = child(QL51::str::getFormatted("bmpBonusStoreSpecialFeature%iOn1", n));
    QL51::TWindow* on2 = child(QL51::str::getFormatted("bmpBonusStoreSpecialFeature%iOn2", n));
    if (value == 0) {
      wndSetVisible(on1, false);
      wndSetVisible(on2, false);
    } else {
      wndSetVisible(child(QL51::str::getFormatted("bmpBonusStoreSpecialFeature%iOff", n)), false);
      wndSetVisible(button, false);
      // On2 is the picture of an active feature and On1 that of one switched off; one of the two
      // is shown once the feature is bought.
      wndSetVisible(on2, value == kFeatureActive);
      wndSetVisible(on1, value != kFeatureActive);
    }
  }
  wndSetVisible(mBuyWindow, false);
  wndSetVisible(mBuyWindowInfo, false);
  // Moves the question off the screen and lets the other buttons take presses, so the store opens
  // with nothing asked.
  showBuyAsk(false);
  updateTags();
  // Asking for the clock also makes the window's animation task when it is missing. The time is
  // noted last, so the first fade does not count the time the set-up took.
  mClock = wndAnimationClock(this);
  mLastTime = wndClockTime(mClock);
}

// Call this after any change to votes or spending, and before updateTags, which relies on mMoney.
void wndBonusStore::refreshMoney() {
  mMoney = votesLeft(mPlayer);
  if (mMoneyText) mMoneyText->SetText(wndNumber(mMoney));
}

void wndBonusStore::updateTags() {
  for (int i = 0; i < kEntries && size_t(i) < mLevelButtons.size(); ++i) {
    swtCustomButton* button = mLevelButtons[size_t(i)];
    if (!Visible(button)) continue;
    const dtBonusLevelGoal* entry = mGame ? mGame->getDataBonusLevelGoal(i / 2, i % 2) : nullptr;
    // Enabled when the requirement is met and the price is within the votes left. OnMouseUp goes
    // by this flag to tell a purchase from a mere look at a locked entry.
    button->setEnabled(entry && levelRequirementMet(mGame, mPlayer, i) && entry->cost <= mMoney);
  }
  for (int i = 0; i < kEntries && size_t(i) < mFeatureButtons.size(); ++i) {
    swtCustomButton* button = mFeatureButtons[size_t(i)];
    if (!Visible(button)) continue;
    const dtBonusSpecialFeatures* entry = mGame ? mGame->getDataBonusSpecialFeature(i) : nullptr;
    button->setEnabled(entry && featureRequirementMet(mGame, mPlayer, i) && entry->cost <= mMoney);
  }
}

// ---- Information and question

bool wndBonusStore::isAskOpen() const { return mBuyWindowAsk && mBuyWindowAsk->GetRect().left >= 0; }

// The question is shown and hidden by its position, not by its visible flag: isAskOpen reads a
// left edge of 0 or more as open. Another way of hiding it would have to change that test as well.
void wndBonusStore::showBuyAsk(bool show) {
  if (!mBuyWindowAsk) return;
  if (show) {
    mBuyWindowAsk->SetWindowPos(0, 0);
  } else {
    mBuyWindowAsk->SetWindowPos(-1000, -1000);
  }
  takeOtherPresses(!show);
}

// Turns presses on or off for the custom buttons of the whole modal window, also those outside the
// store, except what lies in the question. Without a modal parent nothing changes.
void wndBonusStore::takeOtherPresses(bool take) {
  QL51::TModalWindow* modal = FindParentModal();
  if (!modal) return;
  // The filter captures by reference, which holds because the spider does not outlive this call.
  clsPressSpider spider([&](QL51::TWindow* window) { return window == mBuyWindowAsk; }, take);
  modal->ForEachChild(spider);
}

void wndBonusStore::showBuyWindow(bool show, const QL51::TRect& entry, const swtString& title,
                                  const swtString& description, const swtString& requirement, int cost,
                                  bool opened) {
  if (!show) {
    // Hiding only starts the fade. The texts stay in place while it runs, and OnTaskAnimate clears
    // the visible flags at its end; the other arguments are not used here.
    mFadeState = 1;
    return;
  }
  if (mBuyWindow) {
    const QL51::TPoint at = buyWindowPlace(entry);
    mBuyWindow->SetWindowPos(at.x, at.y);
  }
  wndSetVisible(mBuyWindow, true);
  wndSetVisible(mBuyWindowInfo, true);
  if (mBuyTitle) mBuyTitle->SetText(title);
  if (mBuyDescription) mBuyDescription->SetText(description);
  if (mBuyRequirement) {
    // What opens an entry is a warning only while it is still owed: an entry
    // already open says so in green instead of repeating the condition.
    if (opened && swtApplication::mInstance) {
      mBuyRequirement->SetText(swtApplication::mInstance->getStringFromTable(swtString("bonusstore_opened")));
      mBuyRequirement->SetColor(kOpenedInk);
    } else {
      mBuyRequirement->SetText(requirement);
      // The same text window serves every entry, so the script's colour has to be put back after
      // an opened entry turned it green.
      mBuyRequirement->SetColor(mLockedInk);
    }
  }
  if (mBuyCost) mBuyCost->SetText(wndNumber(cost));
  // The fade goes on from the alpha reached so far, so a box called back halfway through fading
  // out brightens from there without a jump.
  mFadeState = 0;
}

// Opens the question for a level, for a script or for OnMouseUp; no votes are spent before Yes.
// The index counts from 0, while the window names count from 1.
void wndBonusStore::onClickBuyLevel(int index) {
  const dtBonusLevelGoal* entry = (mGame && InCatalogue(index)) ? mGame->getDataBonusLevelGoal(index / 2, index % 2) : nullptr;
  if (!entry) {
    Refuse("bonus level", index, "there is no such entry");
    return;
  }
  // Yes buys what the question shows: while it is asked, no other entry
  // takes its place.
  if (mAsking) return;
  // One selection is set and the other cleared, because Yes tries both and buys whichever is not
  // negative.
  mSelectedLevel = index;
  mSelectedFeature = -1;
  showBuyWindow(true, mLevelRects[index], entry->title, entry->description, entry->requireString, entry->cost,
                RequirementMet(mPlayer, entry->requireType, entry->require));
  mAsking = true;
  showBuyAsk(true);
}

void wndBonusStore::onClickBuyFeature(int index) {
  const dtBonusSpecialFeatures* entry = (mGame && InCatalogue(index)) ? mGame->getDataBonusSpecialFeature(index) : nullptr;
  if (!entry) {
    Refuse("special feature", index, "there is no such entry");
    return;
  }
  // As for levels, an open question keeps its entry until it is answered.
  if (mAsking) return;
  mSelectedFeature = index;
  mSelectedLevel = -1;
  showBuyWindow(true, mFeatureRects[index], entry->title, entry->description, entry->requireString, entry->cost,
                RequirementMet(mPlayer, entry->requireType, entry->require));
  mAsking = true;
  showBuyAsk(true);
}

// Changes only what is shown, so the purchase has to be in the profile before this is called.
void wndBonusStore::markLevelBought(int index) {
  const int n = index + 1;
  wndSetVisible(child(QL51::str::getFormatted("bmpBonusStoreLevel%iOff", n)), false);
  wndSetVisible(mLevelButtons.size() > size_t(index) ? mLevelButtons[size_t(index)] : nullptr, false);
  wndSetVisible(child(QL51::str::getFormatted("bmpBonusStoreLevel%iOn", n)), true);
  // The map is looked for two parents up. When it is there, it is told to update its bonus levels
  // at once.
  QL51::TWindow* grandparent = GetParent() ? GetParent()->GetParent() : nullptr;
  QL51::TWindow* map = grandparent ? grandparent->GetChildWindow("wndMetaMap", -1) : nullptr;
  if (wndMetaMap* shown = map ? map->GetCast<wndMetaMap>() : nullptr) shown->updateBonusLevelsState();
}

void wndBonusStore::markFeatureBought(int index) {
  const int n = index + 1;
  wndSetVisible(child(QL51::str::getFormatted("bmpBonusStoreSpecialFeature%iOff", n)), false);
  wndSetVisible(mFeatureButtons.size() > size_t(index) ? mFeatureButtons[size_t(index)] : nullptr, false);
  wndSetVisible(child(QL51::str::getFormatted("bmpBonusStoreSpecialFeature%iOn2", n)), true);
}

void wndBonusStore::onClickYesButton() {
  // Yes answers the question asked, and only while it is: the choice it
  // answers is gone once the question was answered or dismissed.
  if (!mAsking) return;
  // Cleared before the purchase, so a second call of the same script function finds no question
  // and buys nothing.
  mAsking = false;
  // The selection came from an enabled button, but the Lua function may be
  // called by anything: the purchase checks the entry and its price itself.
  if (mSelectedLevel >= 0 && buyLevel(mGame, mPlayer, mSelectedLevel)) markLevelBought(mSelectedLevel);
  if (mSelectedFeature >= 0 && buyFeature(mGame, mPlayer, mSelectedFeature)) markFeatureBought(mSelectedFeature);
  // Called once the purchase is recorded, so that it meets the profile with the new entry in it;
  // the result is not used.
  if (mPlayer) mPlayer->getTrophieBuy15Features();
  showBuyAsk(false);
  showBuyWindow(false, QL51::TRect(), swtString(), swtString(), swtString(), 0);
  // The order matters: with 12 votes and two entries at 8, buying one leaves 4, and updateTags can
  // disable the other only once mMoney holds the 4.
  refreshMoney();
  updateTags();
}

// The selection stays as it was, but Yes ignores it while mAsking is false.
void wndBonusStore::onClickNoButton() {
  mAsking = false;
  showBuyAsk(false);
  showBuyWindow(false, QL51::TRect(), swtString(), swtString(), swtString(), 0);
}

// ---- Pointer and keys

bool wndBonusStore::showEntryUnder(QL51::TPoint point) {
  for (int i = 0; i < kEntries && size_t(i) < mLevelButtons.size(); ++i) {
    // Tests for visible, not enabled, so a locked entry shows its box too. Bought entries have a
    // hidden button and are passed over.
    if (!Visible(mLevelButtons[size_t(i)]) || !mLevelRects[i].Contains(point)) continue;
    if (const dtBonusLevelGoal* entry = mGame ? mGame->getDataBonusLevelGoal(i / 2, i % 2) : nullptr) {
      showBuyWindow(true, mLevelRects[i], entry->title, entry->description, entry->requireString, entry->cost,
                    RequirementMet(mPlayer, entry->requireType, entry->require));
      return true;
    }
  }
  for (int i = 0; i < kEntries && size_t(i) < mFeatureButtons.size(); ++i) {
    if (!Visible(mFeatureButtons[size_t(i)]) || !mFeatureRects[i].Contains(point)) continue;
    if (const dtBonusSpecialFeatures* entry = mGame ? mGame->getDataBonusSpecialFeature(i) : nullptr) {
      showBuyWindow(true, mFeatureRects[i], entry->title, entry->description, entry->requireString, entry->cost,
                    RequirementMet(mPlayer, entry->requireType, entry->require));
      return true;
    }
  }
  return false;
}

bool wndBonusStore::OnMouseMove(QL51::TPoint point) {
  // While the question is asked, the box shows what it is about.
  if (mAsking || isAskOpen()) return false;
  // A pointer off every entry starts the fade-out; moving onto an entry again turns it back.
  if (!showEntryUnder(point)) showBuyWindow(false, QL51::TRect(), swtString(), swtString(), swtString(), 0);
  return false;
}

bool wndBonusStore::OnMouseUp(QL51::TPoint point) {
  // Nothing but Yes and No answers the question: a tap beneath it neither
  // chooses another entry, hides what it is about nor switches a feature.
  if (mAsking) return false;
  for (int i = 0; i < kEntries && size_t(i) < mLevelButtons.size(); ++i) {
    swtCustomButton* button = mLevelButtons[size_t(i)];
    // The parents count as well here: a button within a hidden window keeps its own visible flag
    // but must not sell anything.
    if (button && button->IsEnabled() && Shown(button) && mLevelRects[i].Contains(point)) {
      onClickBuyLevel(i);
      return false;
    }
  }
  for (int i = 0; i < kEntries && size_t(i) < mFeatureButtons.size(); ++i) {
    swtCustomButton* button = mFeatureButtons[size_t(i)];
    if (button && button->IsEnabled() && Shown(button) && mFeatureRects[i].Contains(point)) {
      onClickBuyFeature(i);
      return false;
    }
  }
  // A finger lifted on an entry that cannot be bought yet leaves its box
  // up until the next tap: a touch screen has no hover, and the box is
  // where a locked entry says what opens it.
  if (showEntryUnder(point)) return false;
  showBuyWindow(false, QL51::TRect(), swtString(), swtString(), swtString(), 0);
  for (int i = 0; i < kEntries && size_t(i) < mFeatureButtons.size(); ++i) {
    // What is left are the features already bought, whose button is hidden and whose stored value
    // is not 0.
    if (Visible(mFeatureButtons[size_t(i)]) || !mPlayer || mPlayer->getSpecialFeature(i) == 0) continue;
    QL51::TWindow* on1 = child(QL51::str::getFormatted("bmpBonusStoreSpecialFeature%iOn1", i + 1));
    if (!on1) continue;
    // On1's rectangle is used whether or not that picture is the one shown, and its edges count as
    // inside.
    const QL51::TRect& r = on1->GetRect();
    if (point.x < r.left || point.x > r.right || point.y < r.top || point.y > r.bottom) continue;
    // A hidden On1 means the feature is active, so the tap switches it off: value 1 becomes 2, On1
    // appears and On2 goes. The next tap turns it back.
    const bool switchOff = !Visible(on1);
    wndSetVisible(on1, switchOff);
    wndSetVisible(child(QL51::str::getFormatted("bmpBonusStoreSpecialFeature%iOn2", i + 1)), !switchOff);
    mPlayer->setSpecialFeature(i, switchOff ? kFeatureOff : kFeatureActive);
    break;
  }
  return false;
}

bool wndBonusStore::OnKeyUp(signed char key) {
  swtApplication* application = swtApplication::mInstance;
  // The keys below work only with cheats enabled and a player present.
  if (!application || !application->getSettings() || !application->getSettings()->CheatsEnabled() || !mPlayer) {
    return false;
  }
  if (key == 'M') {
    // Ten votes, given as votes not spent.
    mPlayer->addJudgeMoneySpend(-10);
  } else if (key == 'S') {
    for (int i = 0; i < kEntries && size_t(i) < mFeatureButtons.size(); ++i) {
      // Gives the features not bought yet, without asking for a requirement or votes; those
      // already owned keep their state, also when switched off.
      if (Visible(mFeatureButtons[size_t(i)])) {
        mPlayer->setSpecialFeature(i, kFeatureActive);
        markFeatureBought(i);
      }
    }
  } else if (key == 'B') {
    for (int i = 0; i < kEntries && size_t(i) < mLevelButtons.size(); ++i) {
      if (Visible(mLevelButtons[size_t(i)])) {
        // Recorded before it is marked, because marking also has the map update its bonus levels.
        mPlayer->setBonusLevel(i);
        markLevelBought(i);
      }
    }
  }
  refreshMoney();
  updateTags();
  return false;
}

// ---- Frame

bool wndBonusStore::OnTaskAnimate() {
  // Taken on every frame, also with no fade running, so that a new fade starts with one frame's
  // step and not with the whole time since the last one.
  const int dt = wndFrameStep(mClock, mLastTime);
  if (mFadeState == 0 || mFadeState == 1) {
    // A frame of 16 ms moves the alpha by 0.064; the clamps below stop it exactly at 1 or 0, where
    // the state becomes 2.
    const float step = kFadePerMs * float(dt);
    if (mFadeState == 0) {
      mAlphaSpider.mAlpha = std::min(1.0f, mAlphaSpider.mAlpha + step);
      if (mAlphaSpider.mAlpha >= 1.0f) mFadeState = 2;
    } else {
      mAlphaSpider.mAlpha = std::max(0.0f, mAlphaSpider.mAlpha - step);
      if (mAlphaSpider.mAlpha <= 0.0f) mFadeState = 2;
    }
    // The question's texts and pictures share the alpha of the box, though the question itself is
    // taken away by its position.
    for (QL51::TWindow* window : {mBuyWindow, mBuyWindowInfo, mBuyWindowAsk}) {
      if (window) window->ForEachChild(mAlphaSpider);
    }
    // The information window and its panel fade with their texts, and are
    // gone once faded out: no empty box stays behind.
    for (QL51::TWindow* window : {mBuyWindow, mBuyWindowInfo}) {
      if (!window) continue;
      mAlphaSpider.Process(window);
      // State 2 is reached at full alpha too, so the alpha is tested to hide the windows only
      // after fading out.
      if (mFadeState == 2 && mAlphaSpider.mAlpha <= 0.0f) wndSetVisible(window, false);
    }
  }
  return true;
}

void wndBonusStore::PostDraw() {
  wndDraw2d([]() {});
}
