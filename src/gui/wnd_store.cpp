/*
 * Hosts the store game in a window that shows the money, a fading buy panel and a summary of the
 * coming level. PostChildrenInit finds the controls by name, puts the panel away and only then
 * starts the game with this window as its host. showBuyWindow fills the panel and sets the
 * direction of the fade; OnTaskAnimate then moves one shared alpha value frame by frame, and
 * applyFade spreads it over the controls. When the window goes, it detaches itself from the game
 * and, if the store still names it, lets the creation of the level continue.
 */
#include "gui/wnd_store.h"

#include "game/data/dt_location_records.h"
#include "game/gm_spindrell.h"
#include "game/level/cls_store.h"
#include "gui/screen_services.h"
#include "razu5/gui/swt_custom_button.h"
#include "razu5/gui/swt_custom_text.h"
#include "razu5/math/units.h"
#include "zv/image_window.h"
#include "zv/modal_window.h"
#include "zv/renderer.h"
#include "zv/text_window.h"

ZV_IMPLEMENT_IDENTITY(wndStore, swtGameWindow, ZV_FACTORY_CLASS_ID(wndStoreDynamicCreate))

QL51::TWindow* wndStoreDynamicCreate() { return new wndStore(); }

namespace {

const char kStoreScreen[] = "wndStore";

// The cast answers null when the running level is not a store, so callers need just one null test
// for a missing application, game or store.
clsStore* CurrentStore() {
  swtApplication* application = swtApplication::mInstance;
  swtGame* game = application ? application->getGame() : nullptr;
  return game ? dynamic_cast<clsStore*>(game->level) : nullptr;
}

}  // namespace

// Sets the same alpha on a window and, through ForEachChild, on what lies below it. The value
// replaces a control's own alpha rather than scaling it. A window of another type is left as it
// is, but its children are still visited.
bool wndStore::clsWindowAlphaSpider::Process(QL51::TWindow* window) {
  if (QL51::TImage* image = dynamic_cast<QL51::TImage*>(window)) {
    image->SetAlpha(alpha);
  } else if (QL51::TText* text = dynamic_cast<QL51::TText*>(window)) {
    text->SetAlpha(alpha);
  } else if (swtCustomButton* button = dynamic_cast<swtCustomButton*>(window)) {
    button->setAlpha(alpha);
  } else if (swtCustomText* custom = dynamic_cast<swtCustomText*>(window)) {
    custom->setTextAlpha(alpha);
  }
  window->ForEachChild(*this);
  return true;
}

wndStore::wndStore() {
  if (swtApplication* application = swtApplication::mInstance) setGame(application->getGame());
}

wndStore::~wndStore() {
  swtApplication* application = swtApplication::mInstance;
  swtGame* hosted = application ? application->getGame() : nullptr;
  // The host is cleared only while it is still this window, so a window that has taken its place
  // keeps it.
  if (hosted && hosted->hostWindow == this) hosted->hostWindow = nullptr;
  clsStore* store = CurrentStore();
  // The same test guards the level's start: only the window the store knows as its own closes it,
  // and the store is told before the level creation goes on.
  if (store && store->getStoreWindow() == this) {
    store->closedWindow();
    if (gmSpindrell* spindrell = gmSpindrell::current()) spindrell->continueCreateLevel();
  }
}

void wndStore::PostChildrenInit(QL51::TWindowStyle& style) {
  swtGameWindow::PostChildrenInit(style);
  wndSetArrowCursor();
  if (QL51::TModalWindow* modal = FindParentModal()) modal->SetDefaultFocus(this);
  mMoneyText = wndFindChild<QL51::TText>(this, kStoreScreen, "txtStoreMoneyValue");
  mBuyWindow = wndFindChild<QL51::TWindow>(this, kStoreScreen, "bmpBuyWindow");
  mBuyWindowInfo = wndFindChild<QL51::TWindow>(this, kStoreScreen, "bmpBuyWindowInfo");
  mBuyTitle = wndFindChild<QL51::TText>(this, kStoreScreen, "txtBuyTitle");
  mBuyDescription = wndFindChild<QL51::TText>(this, kStoreScreen, "txtBuyDescription");
  mBuyCost = wndFindChild<swtCustomText>(this, kStoreScreen, "txtBuyCostValue");
  mYesButton = wndFindChild<swtCustomButton>(this, kStoreScreen, "btnYes");
  mSkipButton = wndFindChild<swtCustomButton>(this, kStoreScreen, "btnStoreSkip");
  // The buy window waits off the floor, unseen: it starts gone rather than
  // fading out, so that the store's first frames draw the same and its
  // picture is kept from the start.
  mAlphaSpider.alpha = 0.0f;
  mFadeState = FADE_STILL;
  applyFade();
  if (mBuyWindow) mBuyWindow->SetFlag(kVisible, false);
  if (mYesButton) mYesButton->SetFlag(kEnabled, false);
  showComingLevel();
  // The game starts last, when the controls are found and the host is set, so whatever it calls on
  // this window from onStart meets a finished one.
  if (game) {
    game->hostWindow = this;
    game->onStart();
  }
}

// The four unnamed numbers are ignored; the panel always stands at the same place. Hiding only
// starts the fade: the panel stays visible until OnTaskAnimate has brought it to zero, but Yes is
// disabled at once so that a fading offer cannot be accepted. A show during that fade turns it
// round from the alpha reached.
void wndStore::showBuyWindow(bool show, int, int, int, int, const swtString& title, const swtString& description,
                             int cost) {
  if (!show) {
    if (mYesButton) mYesButton->SetFlag(kEnabled, false);
    mFadeState = FADE_OUT;
    return;
  }
  if (mBuyWindow) {
    mBuyWindow->SetWindowPos(TUnit(158), TUnit(30));
    mBuyWindow->SetFlag(kVisible, true);
  }
  wndSetVisible(mComing, false);
  if (mBuyTitle) mBuyTitle->SetText(title);
  if (mBuyDescription) mBuyDescription->SetText(description);
  if (mBuyCost) mBuyCost->setText(QL51::str::getFormatted("%i", cost));
  if (mYesButton) mYesButton->SetFlag(kEnabled, true);
  mFadeState = FADE_IN;
}

void wndStore::showComingLevel() {
  mComing = wndFindChild<QL51::TWindow>(this, kStoreScreen, "bmpStoreComing");
  QL51::TText* title = wndFindChild<QL51::TText>(this, kStoreScreen, "txtStoreComingTitle");
  QL51::TText* summary = wndFindChild<QL51::TText>(this, kStoreScreen, "txtStoreComingText");
  gmSpindrell* spindrell = gmSpindrell::current();
  const dtLevel* coming = spindrell ? spindrell->getLocationDataLevel(spindrell->levelIndex) : nullptr;
  // mComing is already set by now, so the summary still gives way to the buy panel when there is
  // no level record; its texts then stay as the layout has them.
  if (!coming) return;
  if (title && swtApplication::mInstance) {
    title->SetText(swtApplication::mInstance->getStringFromTable("store_coming_level", coming->summaryTitle));
  }
  wndSetText(summary, coming->summaryText);
}

// The amount is kept even when the layout has no text to show it.
void wndStore::setMoneyValue(int money) {
  mMoney = money;
  if (mMoneyText) mMoneyText->SetText(QL51::str::getFormatted("%i", money));
}

void wndStore::hideSkip() {
  if (mSkipButton) mSkipButton->SetFlag(kVisible, false);
}

void wndStore::PostDraw() {
  swtGameWindow::PostDraw();
  QL51::TRenderer* renderer = QL51::TRenderer::Exists() ? QL51::TRenderer::GetInstance() : nullptr;
  if (renderer && renderer->Begin2d()) renderer->End2d();
}

void wndStore::applyFade() {
  // The panel fades with what it holds: an answered window leaves nothing
  // over the floor.
  if (mBuyWindow) mAlphaSpider.Process(mBuyWindow);
  // Only the children of the info window fade; the window itself keeps its alpha.
  if (mBuyWindowInfo) mBuyWindowInfo->ForEachChild(mAlphaSpider);
}

bool wndStore::OnTaskAnimate() {
  swtGameWindow::OnTaskAnimate();
  if (mSkipButton) mSkipButton->SetWindowDepth(kDepthFront);
  // The step grows with the time passed, so the fade takes about as long at any frame rate.
  // Overshoot is cut off below: 0.9 plus a step of 0.25 ends at 1, not 1.15, and the fade then
  // rests.
  const float step = kFadePerMs * float(getElapsed());
  if (mFadeState == FADE_IN) {
    mAlphaSpider.alpha += step;
    if (mAlphaSpider.alpha >= 1.0f) {
      mAlphaSpider.alpha = 1.0f;
      mFadeState = FADE_STILL;
    }
    applyFade();
  } else if (mFadeState == FADE_OUT) {
    mAlphaSpider.alpha -= step;
    if (mAlphaSpider.alpha <= 0.0f) {
      mAlphaSpider.alpha = 0.0f;
      mFadeState = FADE_STILL;
    }
    applyFade();
    // Faded out, the window goes: its panel no longer covers the floor nor
    // takes its touches.
    if (mFadeState == FADE_STILL && mBuyWindow) mBuyWindow->SetFlag(kVisible, false);
    // Inside this branch a resting fade can only mean that the fade-out has just ended, so the
    // coming level returns once, when the panel is gone.
    if (mFadeState == FADE_STILL) wndSetVisible(mComing, true);
  }
  return true;
}
