/*
 * Runs the level screen: it hosts the application's current game, mirrors the level's state in the
 * HUD and draws the end effects over both. The constructor takes the game, PostChildrenInit looks
 * up the HUD children and then starts the game, and from there OnTaskAnimate advances the banner,
 * time bar and effects while PostDraw paints what lies above the HUD. The setters write through
 * child pointers that may be null, so each checks its own. One flag, mEffectsStarted, is shared by
 * both end effects and lets just the first of them run.
 */
#include "gui/wnd_game.h"

#include <algorithm>
#include <cmath>

#include "game/base/cls_object.h"
#include "game/gm_spindrell.h"
#include "gui/fitted_text.h"
#include "gui/screen_services.h"
#include "razu5/anim/swt_animation.h"
#include "razu5/data/swt_asset_manager.h"
#include "razu5/gui/swt_custom_button.h"
#include "razu5/gui/swt_custom_text.h"
#include "razu5/math/units.h"
#include "razu5/sound/swt_sound_manager.h"
#include "zv/image_window.h"
#include "zv/modal_window.h"
#include "zv/renderer.h"
#include "zv/text_window.h"

ZV_IMPLEMENT_IDENTITY(wndGame, swtGameWindow, ZV_FACTORY_CLASS_ID(wndGameDynamicCreate))

QL51::TWindow* wndGameDynamicCreate() { return new wndGame(); }

namespace {

const char kGameScreen[] = "wndGame";

// Where the audience of the level-won effect stands: game units and percent.
struct AudienceSlot {
  int x, y, scale;
};
// Used from the front: a studio with 7 figures takes the first 7 entries, so the order decides who
// appears in the small studios. PostDraw paints the list backwards, which puts later entries
// behind earlier ones.
const AudienceSlot kAudience[24] = {
    {326, 576, 100}, {379, 584, 100}, {460, 586, 100}, {112, 575, 100}, {260, 591, 100}, {525, 568, 100},
    {688, 561, 100}, {53, 562, 100},  {200, 600, 100}, {554, 536, 85},  {625, 580, 100}, {765, 565, 100},
    {76, 537, 85},   {122, 580, 85},  {165, 549, 85},  {397, 535, 85},  {630, 535, 85},  {10, 552, 85},
    {228, 532, 85},  {306, 549, 85},  {487, 526, 85},  {689, 526, 85},  {762, 541, 85},  {797, 552, 85},
};
const char* const kAudienceShapes[4] = {"shapef_01", "shapef_02", "shapem_01", "shapem_02"};

// The audience a studio of that location fills: the first locations are
// smaller.
int AudienceSize(int location) {
  switch (location) {
    case 0:
      return 3;
    case 1:
      return 7;
    case 2:
      return 12;
    case 3:
      return 17;
    // Covers every other id, and must not exceed the number of entries in kAudience, since
    // startFlashEffects indexes that table up to this count.
    default:
      return 24;
  }
}

// Accepts null, so callers can pass children the script may lack without checking them first.
void SetVisible(QL51::TWindow* window, bool visible) {
  if (window) window->SetFlag(QL51::TWindow::kVisible, visible);
}

}  // namespace

wndGame::wndGame()
    : mAssetManager(swtApplication::mInstance ? swtApplication::mInstance->getAssetManager() : nullptr) {
  // The framework's base starts without a game: this screen hosts the
  // application's current one.
  if (swtApplication* application = swtApplication::mInstance) setGame(application->getGame());
  clsLevelScreen::setCurrent(this);
}

wndGame::~wndGame() {
  delete mVeil;
  delete mBonusTimer;
  // Deleted from the back, so the figures of the win effect go before the first entry, whose
  // animation data they were made from.
  for (auto it = mEffects.rbegin(); it != mEffects.rend(); ++it) delete *it;
  mEffects.clear();
  if (swtApplication::mInstance) {
    // The game's link is cleared only while it still points here, so a screen that has taken the
    // game over meanwhile keeps it.
    if (swtGame* hosted = swtApplication::mInstance->getGame(); hosted && hosted->hostWindow == this) {
      hosted->hostWindow = nullptr;
    }
  }
}

void wndGame::findChildren() {
  mEpisodeText = wndFindChild<swtCustomText>(this, kGameScreen, "txtGameEpisodie");
  for (int i = 0; i < kSlateCount; ++i) {
    // Script names count from 1 while the arrays count from 0: index 0 holds "bmpGameSlate1" and
    // "txtGameSlate1".
    mSlateImages[i] = wndFindChild<QL51::TImage>(this, kGameScreen, QL51::str::getFormatted("bmpGameSlate%i", i + 1));
    mSlateTexts[i] = wndFindChild<swtCustomText>(this, kGameScreen, QL51::str::getFormatted("txtGameSlate%i", i + 1));
  }
  mSlateTopImage = wndFindChild<QL51::TImage>(this, kGameScreen, "bmpGameSlateTop");
  mSlateTopText = wndFindChild<swtCustomText>(this, kGameScreen, "txtGameSlateTop");
  mScoreText = wndFindChild<swtCustomText>(this, kGameScreen, "txtGameScoreValue");
  mGoalText = wndFindChild<swtCustomText>(this, kGameScreen, "txtGameGoal");
  mPauseButton = wndFindChild<swtCustomButton>(this, kGameScreen, "btnGamePause");
  mSkipButton = wndFindChild<swtCustomButton>(this, kGameScreen, "btnGameSkip");
  mSeasonFinaleImage = wndFindChild<QL51::TImage>(this, kGameScreen, "bmpGameSeasonFinale");
}

// Moves the slates far off the screen instead of clearing their visible flag, because
// setSceneTotal sets that flag again and would otherwise bring them back. The freed bar gets its
// own texture, and the time bar animation is created here. That makes a non-null mBonusTimer the
// mark of a bonus level for the rest of the class.
void wndGame::hideSlatesForBonusLevel() {
  for (int i = 0; i < kSlateCount; ++i) {
    if (mSlateImages[i]) mSlateImages[i]->SetWindowPos(-1000, -1000);
    if (mSlateTexts[i]) mSlateTexts[i]->SetWindowPos(-1000, -1000);
  }
  if (mSlateTopImage) mSlateTopImage->SetWindowPos(-1000, -1000);
  if (mSlateTopText) mSlateTopText->SetWindowPos(-1000, -1000);
  if (QL51::TImage* base = wndFindChild<QL51::TImage>(this, kGameScreen, "bmpGameBaseHud")) {
    if (mAssetManager) base->SetTexture(mAssetManager->getTexture("hud_base_bonuslevel"), 1.0f);
    base->SetWindowPos(base->GetRect().left + TGameUnit(70), base->GetRect().top);
  }
  mBonusTimer = new swtAnimation(swtString("animfx/timebonuslevel_fx/timebonuslevel_fx.anibin"));
  mBonusTimer->setCurrentAnimation(swtString("time_charge"));
  mBonusTimer->setPosition(static_cast<float>(static_cast<int>(TGameUnit(505))),
                           static_cast<float>(static_cast<int>(TGameUnit(560))));
}

void wndGame::PostChildrenInit(QL51::TWindowStyle& style) {
  swtGameWindow::PostChildrenInit(style);
  wndSetArrowCursor();
  if (QL51::TModalWindow* modal = FindParentModal()) {
    modal->SetDefaultFocus(this);
    // The floor is the costliest picture of the game: under the goal
    // summary, the pause menu or a lesson it stays still, and the frames
    // show it again as drawn instead of drawing it anew.
    modal->SetKeptWhenCovered(true);
  }
  // Must come before the banner's position is read, the slates are moved and the game is started,
  // all of which rely on the pointers it fills.
  findChildren();
  if (mSeasonFinaleImage) {
    // The script's position is the banner's resting place; every later position is this plus a
    // drop, so rounding never adds up from frame to frame.
    mSeasonFinaleX = mSeasonFinaleImage->GetRect().left;
    mSeasonFinaleY = mSeasonFinaleImage->GetRect().top;
  }
  mSeasonFinaleTime = 0;
  gmSpindrell* spindrell = gmSpindrell::current();
  if (spindrell && spindrell->isPlayingBonus()) hideSlatesForBonusLevel();
  if (game) {
    // Set before onStart, so the game already knows its window while it starts.
    game->hostWindow = this;
    game->onStart();
  }
}

bool wndGame::OnTaskAnimate() {
  swtGameWindow::OnTaskAnimate();
  // Claims a game that has no host at the moment; one hosted by another window is left alone.
  if (game && !game->hostWindow) game->hostWindow = this;
  const int ms = static_cast<int>(getElapsed());
  if (mEffectsStarted) {
    for (auto it = mEffects.rbegin(); it != mEffects.rend(); ++it) (*it)->update(ms);
  }
  if (mBonusTimer) mBonusTimer->update(ms);
  const float fall = static_cast<float>(TGameUnitf(50));
  // The banner passes through three phases, one per frame at most: slide down, stay, slide up.
  // With a fall of 50 pixels, 500 ms after the start 1500 ms are left and the drop is 500 * 50 /
  // 2000 = 12.5, cut to 12. Each phase ends by loading the next one's full time, so milliseconds
  // beyond a phase's end are not carried over.
  if (mSeasonFinaleImage && mSeasonFinaleTime > 0) {
    mSeasonFinaleTime = std::max(0, mSeasonFinaleTime - ms);
    const float drop = (kSeasonFinaleSlideMs - mSeasonFinaleTime) * fall / kSeasonFinaleSlideMs;
    mSeasonFinaleImage->SetWindowPos(mSeasonFinaleX, mSeasonFinaleY + static_cast<int>(drop));
    if (mSeasonFinaleTime == 0) mSeasonFinaleStay = kSeasonFinaleStayMs;
  } else if (mSeasonFinaleImage && mSeasonFinaleStay > 0) {
    // The banner has said what comes; it leaves the top bar's slates to be
    // read again, going back up the way it came.
    mSeasonFinaleStay = std::max(0, mSeasonFinaleStay - ms);
    if (mSeasonFinaleStay == 0) mSeasonFinaleLeave = kSeasonFinaleSlideMs;
  } else if (mSeasonFinaleImage && mSeasonFinaleLeave > 0) {
    mSeasonFinaleLeave = std::max(0, mSeasonFinaleLeave - ms);
    // Here the remaining time itself gives the drop: 1500 ms left is 37 of 50 pixels, and at 0 the
    // banner is exactly back at its resting place.
    const float drop = mSeasonFinaleLeave * fall / kSeasonFinaleSlideMs;
    mSeasonFinaleImage->SetWindowPos(mSeasonFinaleX, mSeasonFinaleY + static_cast<int>(drop));
  }
  return true;
}

void wndGame::PostDraw() {
  swtGameWindow::PostDraw();
  if (!mBonusTimer && !mEffectsStarted) return;
  QL51::TRenderer* renderer = QL51::TRenderer::Exists() ? QL51::TRenderer::GetInstance() : nullptr;
  // Remembered so that End2d is called only for a Begin2d that succeeded here.
  const bool opened = renderer && renderer->Begin2d();
  if (mBonusTimer) mBonusTimer->render();
  if (mEffectsStarted) {
    // The veil goes before the effects, so it darkens the level and HUD but not the audience.
    if (mVeil) mVeil->render();
    for (auto it = mEffects.rbegin(); it != mEffects.rend(); ++it) (*it)->render();
  }
  if (opened) renderer->End2d();
}

// ---- HUD

void wndGame::setScoreValue(int value) {
  if (mScoreText) mScoreText->setText(wndNumber(value));
  // The state is compared before and after the new score is stored, and the goal text is rewritten
  // only when it flips. With an expert goal of 5000, going from 4900 to 5200 changes the text,
  // while 5200 to 5300 leaves it.
  const bool wasMet = expertGoalMet();
  mScoreValue = value;
  if (wasMet != expertGoalMet()) setGoalValue(mGoalValue);
}

// A goal of 0 never counts as met; otherwise a score of 0 would satisfy it at once.
bool wndGame::expertGoalMet() const { return mExpertMode && mGoalValue > 0 && mScoreValue >= mGoalValue; }

void wndGame::setGoalValue(int value) {
  // Stored before the early return, so expertGoalMet stays right even when there is no label to
  // write to.
  mGoalValue = value;
  if (!mGoalText || !swtApplication::mInstance) return;
  // Once the score stands at the expert goal there is no goal left ahead:
  // the bar says it is met instead of naming a figure already passed.
  if (expertGoalMet()) {
    mGoalText->setText(swtApplication::mInstance->getStringFromTable("txtGameExpertMet"));
    return;
  }
  const swtString label = swtApplication::mInstance->getStringFromTable(mExpertMode ? "txtGameExpert" : "txtGameGoal");
  mGoalText->setText(QL51::str::getFormatted("%s %i", label, value));
}

void wndGame::setExpertMode(int value) {
  // The value is both the switch and the expert goal. The mode is set first because setGoalValue
  // picks its wording by it. Passing 0 leaves expert mode but also sets the goal to 0, so a normal
  // goal has to be set after this call.
  mExpertMode = value != 0;
  setGoalValue(value);
}

void wndGame::setSceneTotal(int total) {
  for (int i = 0; i < kSlateCount; ++i) {
    SetVisible(mSlateImages[i], i < total);
    SetVisible(mSlateTexts[i], i < total);
  }
}

// Touches two slates and leaves the rest as they are: scene 3 marks slate 2 complete and selects
// slate 3. The scenes must therefore be reported one after another; a jump from 1 to 4 would leave
// slate 1 looking selected. Scene 1 has no slate before it, so nothing is marked complete.
void wndGame::setSceneValue(int scene) {
  for (int i = 0; i < kSlateCount; ++i) {
    const char* texture = nullptr;
    if (i == scene - 2) {
      texture = "hud_slate_complete";
      if (mSlateTexts[i]) {
        mSlateTexts[i]->setTextColor(1.0f, 1.0f, 1.0f, 1.0f);
        mSlateTexts[i]->setSize(TUnit(30));
      }
    } else if (i == scene - 1) {
      texture = "hud_slate_select";
      if (mSlateTexts[i]) {
        mSlateTexts[i]->setTextColor(1.0f, 1.0f, 0.0f, 1.0f);
        mSlateTexts[i]->setSize(TUnit(40));
      }
    }
    if (texture && mSlateImages[i] && mAssetManager) mSlateImages[i]->SetTexture(mAssetManager->getTexture(texture), 1.0f);
  }
  if (mSlateTopText) mSlateTopText->setText(wndNumber(scene));
}

void wndGame::setSeasonFinale() {
  // Restarts the slide from the top, even when the banner is staying down or on its way back up.
  mSeasonFinaleTime = kSeasonFinaleSlideMs;
  mSeasonFinaleStay = mSeasonFinaleLeave = 0;
}

void wndGame::updateEpisodieValue() {
  gmSpindrell* spindrell = gmSpindrell::current();
  if (!mEpisodeText || !spindrell || !swtApplication::mInstance) return;
  const int location = spindrell->getLocationData()->id;
  const int level = spindrell->levelIndex;
  swtApplication* application = swtApplication::mInstance;
  if (spindrell->isPlayingBonus()) {
    // As the map's bonus row numbers it, two to a studio.
    const swtString label = application->getStringFromTable("lblMetamapBonus");
    // Location 2 with level index 1 reads 2 * 2 + 1 + 1 = 6.
    mEpisodeText->setText(QL51::str::getFormatted("%s %i", label, location * 2 + level + 1));
    return;
  }
  // As the map names it: the studio, and the level's number there, on the
  // bar before the first slate; a studio's name too long for it (damaged
  // strings) is set smaller or shortened.
  const swtString studio =
      application->getStringFromTable(QL51::str::getFormatted("lblMetamapVenueName%i", location + 1));
  const swtString number = QL51::str::getFormatted("%i", level + 1);
  auto show = [&](const swtString& name) {
    mEpisodeText->setText(application->getStringFromTable("game_level_name", name, number));
  };
  QL51::TText* shown = mEpisodeText->getTextWindow();
  // Without an inner text window there is nothing to measure the name against, so the full name is
  // set as it is.
  if (!shown) {
    show(studio);
    return;
  }
  const QL51::TRect title = mEpisodeText->GetWindowRect();
  int width = title.Width();
  if (mSlateImages[0]) {
    const QL51::TRect slate = mSlateImages[0]->GetWindowRect();
    // The slate limits the title only if the two share some height and the slate starts further
    // right. A title at 100 that is 300 wide, with a slate at 300 and a gap of 6 pixels, gets 300
    // - 100 - 6 = 194.
    const bool beside = slate.top < title.bottom && title.top < slate.bottom && slate.left > title.left;
    if (beside) width = std::min(width, slate.left - title.left - TGameUnit(6));
  }
  // The width is held to at least 1, as a slate starting inside the gap would make it zero or
  // negative.
  wndShowFittedName(shown, std::max(width, 1), int(shown->GetFontSize()), studio, show);
}

void wndGame::updateBonusTimer(float share) {
  if (!mBonusTimer) return;
  share = std::min(1.0f, std::max(0.0f, share));
  // The frame follows from the share alone: a quarter of a 40-frame animation is frame 10.
  mBonusTimer->setCurrentFrame(static_cast<int>(share * mBonusTimer->frameCount()));
}

void wndGame::enableButtons(bool on) {
  if (mSkipButton) mSkipButton->setEnabled(on);
  if (mPauseButton) mPauseButton->setEnabled(on);
}

void wndGame::setFloorStill(bool still) {
  if (QL51::TModalWindow* modal = FindParentModal()) modal->SetKeptAhead(still);
}

void wndGame::hideButtons() {
  SetVisible(mSkipButton, false);
  SetVisible(mPauseButton, false);
}

void wndGame::hideSkip() { SetVisible(mSkipButton, false); }

void wndGame::hideCredits() {
  QL51::TModalWindow* modal = FindParentModal();
  if (!modal) return;
  // The shade the script lays under the credits goes with them, or the
  // finale after them would be drawn dimmed.
  for (const char* name : {"wndCreditsWindow", "bmpCreditsShade"}) {
    SetVisible(modal->GetChildWindow(swtString(name), -1), false);
  }
}

// Clears the HUD for the end of the game. The skip button is made visible explicitly, since
// hideSkip or hideButtons may have hidden it before, and its new label turns it into the way out.
void wndGame::endGameMode() {
  QL51::TImage* base = wndFindChild<QL51::TImage>(this, kGameScreen, "bmpGameBaseHud");
  swtCustomText* points = wndFindChild<swtCustomText>(this, kGameScreen, "txtPoints");
  SetVisible(mEpisodeText, false);
  SetVisible(mGoalText, false);
  SetVisible(mScoreText, false);
  SetVisible(points, false);
  SetVisible(base, false);
  SetVisible(mSeasonFinaleImage, false);
  if (mBonusTimer) mBonusTimer->setVisible(false);
  if (mSkipButton) {
    SetVisible(mSkipButton, true);
    if (swtApplication::mInstance) mSkipButton->setLabel(swtApplication::mInstance->getStringFromTable("btnGameFinishGame"));
  }
}

// ---- End effects

void wndGame::makeVeil() {
  // Owned by this screen and freed in the destructor. Both callers check mEffectsStarted first; a
  // second call would overwrite the pointer and leak the first veil.
  mVeil = new clsObject("store_black_background");
  mVeil->setScale(static_cast<float>(static_cast<int>(TGameUnit(800))));
  mVeil->setPosition(TGameUnitf(400), TGameUnitf(300));
  mVeil->setAlpha(0.5f);
}

void wndGame::startShutdown() {
  // Shared with startFlashEffects: after either has run, the other does nothing.
  if (mEffectsStarted) return;
  mEffectsStarted = true;
  if (swtApplication::mInstance && swtApplication::mInstance->getSoundManager()) {
    swtApplication::mInstance->getSoundManager()->play("snd_scene_shut", false);
  }
  makeVeil();
}

void wndGame::startFlashEffects() {
  if (mEffectsStarted) return;
  mEffectsStarted = true;
  gmSpindrell* spindrell = gmSpindrell::current();
  if (spindrell) spindrell->processSound(gmSpindrell::SOUND_CLAP, 0);
  makeVeil();
  // This first entry stays hidden and supplies the animation data for the figures, so effects()
  // holds one more than the audience: 8 entries for location 1.
  swtAnimation* audience = new swtAnimation(swtString("animfx/endlevel_win_fx/rure_endlevel_fx.anibin"));
  audience->setVisible(false);
  mEffects.push_back(audience);
  const int shown = AudienceSize(spindrell ? spindrell->getLocationData()->id : 0);
  swtApplication* application = swtApplication::mInstance;
  for (int i = 0; i < shown; ++i) {
    swtAnimation* figure = new swtAnimation(audience->getAnimationData());
    figure->setCurrentAnimation(swtString("public"));
    // The four shapes repeat along the table, so figure 5 gets index 1, "shapef_02". Both groups
    // take the same shape, so that a figure's parts belong together.
    figure->setCurrentGroup("character_shape", kAudienceShapes[i % 4]);
    figure->setCurrentGroup("character_head_arms", kAudienceShapes[i % 4]);
    mEffects.push_back(figure);
    figure->setPosition(static_cast<float>(static_cast<int>(TGameUnit(kAudience[i].x))),
                        static_cast<float>(static_cast<int>(TGameUnit(kAudience[i].y))));
    figure->setScale(kAudience[i].scale / 100.0f);
    figure->play(true);
    if (application) {
      // A random starting frame and a slightly different speed keep the crowd from moving in step.
      // The sine takes radians from 0 to 1, so the speed runs from 0.9 for a draw of 0 to about
      // 1.07 for a draw of 6000.
      figure->setCurrentFrame(application->getRandom(0, figure->frameCount()));
      figure->setSpeedFactor(0.9f + 0.2f * std::sin(application->getRandom(0, 6000) / 6000.0f));
    }
  }
}
