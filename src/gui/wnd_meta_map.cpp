/*
 * Runs the level map: it chooses a story or bonus level, shows its details in a balloon and starts
 * it. One number stands for the choice throughout: 0 and up is venue times levels per venue plus
 * level, -1 and down are bonus entries. Script functions registered in the constructor set the
 * choice or ask for a start; OnTaskAnimate carries out the start, plays the unlock of a newly won
 * level and opens trophy popups. An unlock in progress holds back both starts and popups. The map
 * stops itself while the banner screen is up and goes on at onResumeFromSubscene.
 */
#include "gui/wnd_meta_map.h"

#include <algorithm>
#include <climits>

#include "game/gm_spindrell.h"
#include "game/profile/cls_player.h"
#include "game/profile/player_keys.h"
#include "game/ui_lua_state.h"
#include "gui/screen_services.h"
#include "gui/wnd_front_end.h"
#include "gui/wnd_transition.h"
#include "gui/wnd_transition_fade.h"
#include "razu5/anim/swt_animation.h"
#include "razu5/application/swt_settings.h"
#include "razu5/gui/swt_custom_button.h"
#include "razu5/gui/swt_custom_text.h"
#include "razu5/math/units.h"
#include "system/reco.h"
#include "zv/handheld_platform.h"
#include "zv/image_window.h"
#include "zv/modal_window.h"
#include "zv/renderer.h"
#include "zv/text_window.h"
#include "zv/window_style.h"

ZV_IMPLEMENT_IDENTITY(wndMetaMap, QL51::TWindow, ZV_FACTORY_CLASS_ID(wndMetaMapDynamicCreate))

QL51::TWindow* wndMetaMapDynamicCreate() { return new wndMetaMap(); }

// Shared by all maps, so the notice comes at most once in a run of the program, however often the
// map is opened.
bool wndMetaMap::mDidWarnUserAppTooOld = false;

static_assert(wndMetaMap::kStoryVenues == gmSpindrell::STORY_LOCATIONS, "the map plays the story's venues");

namespace {

const char kMetaMapScreen[] = "wndMetaMap";
const char kStars[] = "animfx/metamap_star/rure_metamapstar.anibin";
const char kTrophyFx[] = "animfx/newtrophy_fx/newtrophy_fx.anibin";
const char kMusic[] = "music_metamap";
// The close function of the map's fade, which opens the banners.
const char kMetamapFadeClose[] = "CloseTransitionFade_Metamap";
const char kActive[] = "metamap_button_active";
const char kDone[] = "metamap_button_done";
const char kDoneExpert[] = "metamap_button_done_expert";
// A level played and lost: open as an unplayed one, but not looking alike.
const char kLostButton[] = "metamap_button_lost";
const char kDisabled[] = "metamap_button_disabled";

// The venue indicator's place per venue, in TUnit.
const int32_t sIndicatorPos[wndMetaMap::kVenueSlots][2] = {
    {178, 334}, {420, 214}, {780, 164}, {850, 264}, {546, 88}};

// Returns the animation it was given, so that one can be created and set up in a single
// expression; the caller keeps the ownership.
swtAnimation* HiddenAnimation(swtAnimation* animation, const char* sequence) {
  animation->setCurrentAnimation(swtString(sequence));
  animation->setVisible(false);
  return animation;
}

// A text the layout lacks is passed over, so callers need not check for it.
void SetNumber(swtCustomText* text, int value) {
  if (text) text->setText(QL51::str::getFormatted("%i", value));
}

}  // namespace

wndMetaMap::wndMetaMap() {
  if (lua_State* L = gmUiLuaState()) {
    // Each function is bound to this very map, which is why the destructor has to take them back.
    // The one for resuming is what the banner screen calls when it goes.
    mLuaGlobals.setFunction(L, "gfn_onMapSelectLevel", this, &wndMetaMap::onScriptSelectLevel);
    mLuaGlobals.setFunction(L, "gfn_onMapSelectVenue", this, &wndMetaMap::onSelectVenue);
    mLuaGlobals.setFunction(L, "gfn_onMapStartLevel", this, &wndMetaMap::onStartLevel);
    mLuaGlobals.setFunction(L, "gfn_onNewTrophieContinue", this, &wndMetaMap::onNewTrophieContinue);
    mLuaGlobals.setFunction(L, "gfn_onMapStartEndGameLevel", this, &wndMetaMap::onEndLevelGame);
    mLuaGlobals.setFunction(L, "gfn_resumeFromSubscene", this, &wndMetaMap::onResumeFromSubscene);
    mLuaGlobals.setFunction(L, "gfn_openBrowser", this, &wndMetaMap::OpenBrowser);
    mLuaGlobals.setFunction(L, "gfn_metamMapCanHitPlay", this, &wndMetaMap::canHitPlay);
    mLuaGlobals.setFunction(L, "gfn_metamapHoldUnlock", this, &wndMetaMap::holdUnlock);
  }
  if (swtApplication* application = swtApplication::mInstance) mSoundManager = application->getSoundManager();
  mSelectedStar = HiddenAnimation(new swtAnimation(swtString(kStars)), "selected_star");
  // The other three stars share the data of the first instead of naming the file again; each keeps
  // its own sequence, position and visibility.
  mSelectStar = HiddenAnimation(new swtAnimation(mSelectedStar->getAnimationData()), "select_star");
  mSelectStar->setScale(0.7f);
  mAppearStarNormal = HiddenAnimation(new swtAnimation(mSelectedStar->getAnimationData()), "appear_star_normal");
  mAppearStarExpert = HiddenAnimation(new swtAnimation(mSelectedStar->getAnimationData()), "appear_star_expert");
  mTrophyFx = new swtAnimation(swtString(kTrophyFx));
  mTrophyFx->setPosition(TGameUnitf(400), TGameUnitf(300));
  wndSetGameState("EpisodePickScreenTime", 1);
}

wndMetaMap::~wndMetaMap() {
  // Cleared before the rest, so that no script call reaches a map that is half taken down.
  mLuaGlobals.clear();
  wndSetGameState("EpisodePickScreenTime", 0);
  delete mSelectedStar;
  delete mSelectStar;
  delete mAppearStarNormal;
  delete mAppearStarExpert;
  delete mTrophyFx;
  mClock.reset();
}

clsPlayer* wndMetaMap::player() const { return mGame ? mGame->getPlayer() : nullptr; }

void wndMetaMap::PostChildrenInit(QL51::TWindowStyle& style) {
  if (TReco* reco = TReco::GetInstance()) reco->MoveContentIfReady();
  QL51::TWindow::PostChildrenInit(style);
  wndSetArrowCursor();
  if (QL51::TModalWindow* modal = FindParentModal()) modal->SetDefaultFocus(this);
  mGame = gmSpindrell::current();
  mSelectedStar->setScale(static_cast<float>(style.GetNumber("scale_selectedstar", 1.0)));
  wndFadeInMusic(kMusic);

  clsPlayer* profile = player();
  const int venue = profile ? std::min(std::max(profile->getMaxLocation(), 0), kMaxVenue) : 0;
  const int reached = profile ? std::max(profile->getMaxLevel(), 0) : 0;
  // The furthest level as one index: with 10 levels per venue, venue 2 and level 3 give 23. The
  // cap keeps the result on the map's last level when the profile is further on.
  mSelectedLevel = std::min(venue * kLevelsPerVenue + reached, kMaxLevelIndex);
  // A finished story has no level ahead to open on: the map opens on the
  // level last played, every level of its studio open.
  const bool storyDone = venue >= kStoryVenues;
  // Without a game this is -1; onPlayed then stays false and the map opens on the furthest level.
  const int played = mGame ? mGame->getLastStoryLevel() : -1;
  const bool onPlayed = storyDone && played >= 0 && played <= kMaxLevelIndex;
  if (onPlayed) mSelectedLevel = played;

  mVenueName = wndFindChild<QL51::TText>(this, kMetaMapScreen, "lblMetamapVenueName");
  mLevelName = wndFindChild<QL51::TText>(this, kMetaMapScreen, "lblMetamapLevel");
  mGoalLabel = wndFindChild<QL51::TText>(this, kMetaMapScreen, "lblMetamapGoal");
  mExpertLabel = wndFindChild<QL51::TText>(this, kMetaMapScreen, "lblMetamapExpert");
  mGoalNumber = wndFindChild<swtCustomText>(this, kMetaMapScreen, "lblMetamapGoalNumber");
  mExpertNumber = wndFindChild<swtCustomText>(this, kMetaMapScreen, "lblMetamapExpertNumber");
  mScoreLabel = wndFindChild<swtCustomText>(this, kMetaMapScreen, "lblMetamapScore");
  mScoreNumber = wndFindChild<swtCustomText>(this, kMetaMapScreen, "lblMetamapScoreNumber");
  mVenueJudgesText = wndFindChild<swtCustomText>(this, kMetaMapScreen, "lblMetamapVenueJudges");
  for (int j = 0; j < kJudges; ++j) {
    mJudgeYes[j] = wndFindChild<QL51::TImage>(this, kMetaMapScreen, QL51::str::getFormatted("bmpMetamapJudge%iYes", j));
    mJudgeNo[j] = wndFindChild<QL51::TImage>(this, kMetaMapScreen, QL51::str::getFormatted("bmpMetamapJudge%iNo", j));
  }
  mVenueJudgesImage = wndFindChild<QL51::TImage>(this, kMetaMapScreen, "bmpMetamapVenueJudges");
  mVenueIndicator = wndFindChild<QL51::TImage>(this, kMetaMapScreen, "bmpMetamapVenueIndicator");
  // The new-trophy popup's dimmer over the map is the script's choice:
  // nothing is said without one.
  mNewTrophyDimmer = GetChildWindow("bmpMetamapNewTrophieDim", -1);
  wndSetVisible(mNewTrophyDimmer, false);
  for (int v = 0; v < kVenueSlots; ++v) {
    mVenueButtons[v] =
        wndFindChild<swtCustomButton>(this, kMetaMapScreen, QL51::str::getFormatted("bmpMetagameVenue%iH", v + 1));
    // Closes what lies past the furthest venue; the loop below opens the slots after the story
    // again.
    if (mVenueButtons[v] && v > venue) mVenueButtons[v]->setEnabled(false);
  }
  // Venue buttons past the story's venues lead elsewhere (the script says
  // where).
  for (int v = kStoryVenues; v < kVenueSlots; ++v) {
    if (mVenueButtons[v]) mVenueButtons[v]->setEnabled(true);
  }
  // The bonus buttons by the names the script gives them; one entry per
  // bonus entry, null where the script has none.
  mBonusLevelButtons.assign(kBonusEntries, nullptr);
  swtApplication* application = swtApplication::mInstance;
  for (int b = 0; b < kBonusEntries && application; ++b) {
    mBonusLevelButtons[b] =
        application->getChild<swtCustomButton>(this, QL51::str::getFormatted("btnBonusLevel%i", b), -1);
  }
  updateBonusLevelsState();

  // The player's flag stays until the unlock plays in view (see
  // OnTaskAnimate): a map left before that plays it again next time.
  mUnlockPending = profile && profile->getUnlockNextLevel();
  if (mUnlockPending) {
    // The furthest level is the one about to open, and the selection steps back by one to the
    // level won. With 10 levels per venue, when level 20 opens the map starts on 19, the last
    // level of the venue before.
    mUnlockLevel = mSelectedLevel;
    // The map first shows the level just won; a flag left without a level
    // before the reached one opens nothing.
    if (mSelectedLevel == 0) {
      profile->setUnlockNextLevel(false);
      mUnlockPending = false;
      mUnlockLevel = -1;
    } else {
      --mSelectedLevel;
    }
  }
  // Worked out after the step back, so that the road shows the won level's venue and not the one
  // being opened.
  const int shownVenue = mSelectedLevel / kLevelsPerVenue;
  mLevelButtons.clear();
  for (int i = 0; i < kLevelsPerVenue; ++i) {
    swtCustomButton* button = wndFindChild<swtCustomButton>(this, kMetaMapScreen, QL51::str::getFormatted("btnLevel%i", i));
    // A missing button leaves no entry in the list but its level's place.
    mButtonByLevel[i] = button;
    if (!button) continue;
    // Levels of the venue past the selected one are closed. The others pass true for keepActive,
    // so an open level not yet played keeps the picture the script gave it.
    if (i > (storyDone ? kLevelsPerVenue - 1 : mSelectedLevel % kLevelsPerVenue)) {
      button->setEnabled(false);
    } else {
      setLevelLook(button, shownVenue, i, true);
    }
    mLevelButtons.push_back(button);
  }
  if (mUnlockPending) {
    // The star for the level to open waits on that level's button. With 10 levels per venue, index
    // 12 puts it on button 3, and index 19 on button 0, the first of the next venue. The map's
    // last level has none after it.
    if (mSelectedLevel != kMaxLevelIndex) centreOn(mSelectStar, levelButton((mSelectedLevel + 1) % kLevelsPerVenue));
    swtCustomButton* won = levelButton(mSelectedLevel % kLevelsPerVenue);
    centreOn(mAppearStarNormal, won);
    centreOn(mAppearStarExpert, won);
    const dtLevelGoal* goal = mGame ? mGame->getDataLevelGoal(shownVenue, mSelectedLevel % kLevelsPerVenue) : nullptr;
    const int score = profile->getHighScoreLocationLevel(shownVenue, mSelectedLevel % kLevelsPerVenue);
    // The best score on the won level decides which star appears. Without a goal record it is the
    // normal one.
    mAppearStar = goal && score >= goal->expert ? mAppearStarExpert : mAppearStarNormal;
    mAppearStar->setVisible(true);
    mAppearStar->setCurrentFrame(0);
    // Started here but not advanced until OnTaskAnimate has let the delay run out, so the star
    // stands at its first frame till then.
    mAppearStar->play(false);
  }
  if (swtCustomButton* selected = levelButton(mSelectedLevel % kLevelsPerVenue)) selected->setOn(true);
  onSelectLevel(mSelectedLevel);
  mClock = wndAnimationClock(this);
  mLastTime = wndClockTime(mClock);
  // The script's level buttons choose the levels of the venue it is told
  // the road shows: the reached one, unless the map opened elsewhere.
  wndDoScript(onPlayed ? QL51::str::getFormatted("gfn_setMaxLocation(%d, %d)", venue, shownVenue)
                       : QL51::str::getFormatted("gfn_setMaxLocation(%d)", venue));
  TReco* reco = TReco::GetInstance();
  // The notice is handed to the script's command queue and not opened from here, in the middle of
  // the map's set-up.
  if (!mDidWarnUserAppTooOld && reco && reco->IsAppTooOld()) {
    mDidWarnUserAppTooOld = true;
    if (QL51::TWindowManager* windows = QL51::TWindowManager::GetInstance()) {
      windows->DoLuaString(this, "table.insert(gCommandQueue, function() DoModal('scripts/apptooold.lua') end)");
    }
  }
}

// Takes the level's place within its venue, counted from 0. Null means out of range or no such
// button in the layout, and callers must allow for it.
swtCustomButton* wndMetaMap::levelButton(int level) const {
  return level >= 0 && level < kLevelsPerVenue ? mButtonByLevel[level] : nullptr;
}

swtCustomButton* wndMetaMap::bonusButton(int entry) const {
  if (entry < 0 || static_cast<size_t>(entry) >= mBonusLevelButtons.size()) return nullptr;
  return mBonusLevelButtons[static_cast<size_t>(entry)];
}

// Goes from the best result down, because a score that passes the expert mark passes the goal too.
// With goal 1000 and expert 2000, a score of 2500 gives the expert picture, 1500 the done one and
// 300 the lost one. An unplayed level gets the active picture, unless keepActive leaves the button
// as it is.
void wndMetaMap::setLevelLook(swtCustomButton* button, int venue, int level, bool keepActive) {
  if (!button) return;
  clsPlayer* profile = player();
  const dtLevelGoal* goal = mGame ? mGame->getDataLevelGoal(venue, level) : nullptr;
  const int score = profile ? profile->getHighScoreLocationLevel(venue, level) : 0;
  const float offset = TGameUnitf(2);
  if (goal && score >= goal->expert) {
    button->setImageButtonAll(kDoneExpert, offset, offset);
  } else if (goal && score >= goal->goal) {
    button->setImageButtonAll(kDone, offset, offset);
  } else if (levelPlayed(venue, level)) {
    button->setImageButtonAll(kLostButton, offset, offset);
  } else if (!keepActive) {
    button->setImageButtonAll(kActive, offset, offset);
  }
}

bool wndMetaMap::levelPlayed(int venue, int level) const {
  clsPlayer* profile = player();
  if (!profile) return false;
  // A high score above 0 already proves that the level was played; the stored last score is asked
  // for only when there is none.
  if (profile->getHighScoreLocationLevel(venue, level) > 0) return true;
  // Every score card stores the level's last score, 0 and below included:
  // a level never finished has none.
  swtApplication* application = swtApplication::mInstance;
  swtSettings* settings = application ? application->getSettings() : nullptr;
  const swtString key = player_keys::Key("SETTING_LASTSCORE_LEVEL", venue, level);
  // INT_MIN is handed in as the default, so getting it back means that no score is stored. 0 would
  // not do as the default, since it can be a real score.
  return settings && settings->getCurrentUserInt(key, INT_MIN) != INT_MIN;
}

// Puts the animation on the middle of the window: edges at 100 and 160 give 130. When either one
// is missing, the animation stays where it was.
void wndMetaMap::centreOn(swtAnimation* animation, QL51::TWindow* window) {
  if (!animation || !window) return;
  const QL51::TRect rect = window->GetWindowRect();
  animation->setPosition(rect.left + (rect.right - rect.left) * 0.5f, rect.top + (rect.bottom - rect.top) * 0.5f);
}

// Bonus entries go two to a venue: index -4 is entry 3, which reads venue name 2 and bonus level
// 4. For story levels, with 10 per venue, index 23 reads venue name 3 and level 4.
void wndMetaMap::setLevelTexts(int index) {
  if (index < 0) {
    const int entry = -index - 1;
    wndSetText(mVenueName, wndLocalised(QL51::str::getFormatted("lblMetamapVenueName%i", entry / 2 + 1)));
    // Numbered as the bonus row numbers its buttons, as the level screen and
    // the card number it.
    wndSetText(mLevelName, wndLocalised("lblMetamapBonusLevel") + QL51::str::getFormatted(" %i", entry + 1));
    return;
  }
  wndSetText(mVenueName, wndLocalised(QL51::str::getFormatted("lblMetamapVenueName%i", index / kLevelsPerVenue + 1)));
  wndSetText(mLevelName, wndLocalised("lblMetamapLevel") + QL51::str::getFormatted(" %i", index % kLevelsPerVenue + 1));
}

// Makes the index the current choice and fills the balloon for it. It tests only that the index
// lies on the map; whether the level is open is checked by onScriptSelectLevel and again by
// OnTaskAnimate before a start.
void wndMetaMap::onSelectLevel(int index) {
  if (index < -kBonusEntries || index > kMaxLevelIndex) {
    QL51::zvWriteWarning(QL51::str::getFormatted("wndMetaMap: level index %i is outside the map; ignored", index));
    return;
  }
  mSelectedLevel = index;
  clsPlayer* profile = player();
  int score = 0;
  setLevelTexts(index);
  if (index < 0) {
    const int entry = -index - 1;
    const int venue = entry / 2, bonus = entry % 2;
    score = profile ? profile->getHighScoreLocationBonusLevel(venue, bonus) : 0;
    const dtBonusLevelGoal* goal = mGame ? mGame->getDataBonusLevelGoal(venue, bonus) : nullptr;
    // A missing goal record is reported but does not stop the selection: both goal numbers then
    // show 0.
    if (!goal) QL51::zvWriteWarning(QL51::str::getFormatted("wndMetaMap: bonus entry %i has no goal record", entry));
    SetNumber(mScoreNumber, score);
    SetNumber(mGoalNumber, goal ? goal->goal : 0);
    SetNumber(mExpertNumber, goal ? goal->expert : 0);
    // A bonus level shows no votes. The call to showBalloonInfo below may make the judges'
    // pictures visible again, so it is the opacity of 0 that keeps them unseen.
    for (int j = 0; j < kJudges; ++j) {
      if (mJudgeYes[j]) mJudgeYes[j]->SetAlpha(0.0f);
      if (mJudgeNo[j]) mJudgeNo[j]->SetAlpha(0.0f);
    }
    if (swtCustomButton* button = bonusButton(entry)) {
      centreOn(mSelectedStar, button);
      mSelectedStar->setVisible(true);
      mSelectedStar->play(true);
    }
  } else {
    const int venue = index / kLevelsPerVenue, level = index % kLevelsPerVenue;
    // The marker moves for story levels only; choosing a bonus level leaves it at the venue where
    // it last stood.
    if (mVenueIndicator) {
      mVenueIndicator->SetWindowPos(TUnit(sIndicatorPos[venue][0]), TUnit(sIndicatorPos[venue][1]));
    }
    score = profile ? profile->getHighScoreLocationLevel(venue, level) : 0;
    const dtLevelGoal* goal = mGame ? mGame->getDataLevelGoal(venue, level) : nullptr;
    if (!goal) {
      QL51::zvWriteWarning(
          QL51::str::getFormatted("wndMetaMap: level %i of venue %i has no goal record", level, venue));
    }
    SetNumber(mScoreNumber, score);
    SetNumber(mGoalNumber, goal ? goal->goal : 0);
    SetNumber(mExpertNumber, goal ? goal->expert : 0);
    for (int j = 0; j < kJudges; ++j) {
      const bool vote = profile && profile->getJudgeVote(venue, level, j);
      // Each judge has two pictures, and the vote decides which of them is opaque. Without a
      // profile every judge shows the no.
      if (mJudgeYes[j]) mJudgeYes[j]->SetAlpha(vote ? 1.0f : 0.0f);
      if (mJudgeNo[j]) mJudgeNo[j]->SetAlpha(vote ? 0.0f : 1.0f);
    }
    if (swtCustomButton* button = levelButton(level)) {
      centreOn(mSelectedStar, button);
      mSelectedStar->setVisible(true);
      mSelectedStar->play(true);
    }
  }
  // A score of 0 brings up the goals to reach, any other score the result with the judges.
  showBalloonInfo(score == 0 ? 1 : 2);
}

void wndMetaMap::showChildren(const std::vector<QL51::TWindow*>& windows, bool show) {
  for (QL51::TWindow* window : windows) wndSetVisible(window, show);
}

// Hides every part first and then shows those of the mode, so no mode depends on the one before
// it. Mode 1 is a level without a score, 2 a level with one, 3 a venue's totals, and 4 an empty
// balloon while the banners are up.
void wndMetaMap::showBalloonInfo(int mode) {
  mBalloonMode = mode;
  std::vector<QL51::TWindow*> judges;
  for (int j = 0; j < kJudges; ++j) {
    judges.push_back(mJudgeYes[j]);
    judges.push_back(mJudgeNo[j]);
  }
  showChildren({mVenueName, mLevelName, mScoreLabel, mScoreNumber, mGoalLabel, mGoalNumber, mExpertLabel,
                mExpertNumber, mVenueJudgesImage, mVenueJudgesText},
               false);
  showChildren(judges, false);
  if (mSelectedLevel >= -kBonusEntries && mSelectedLevel <= kMaxLevelIndex) setLevelTexts(mSelectedLevel);
  switch (mode) {
    case 1:
      showChildren({mVenueName, mLevelName, mGoalLabel, mGoalNumber, mExpertLabel, mExpertNumber}, true);
      break;
    case 2:
      showChildren({mVenueName, mLevelName, mScoreLabel, mScoreNumber}, true);
      showChildren(judges, true);
      break;
    case 3:
      showChildren({mVenueName, mScoreLabel, mScoreNumber, mVenueJudgesImage, mVenueJudgesText}, true);
      break;
    default:
      break;
  }
}

// Handles a venue chosen by the script or by an unlock. Two special values come first: one does
// nothing, the other opens the banner screen. For a real venue the method normally selects the
// furthest open level, sets the look of the level buttons and shows the venue's totals.
void wndMetaMap::onSelectVenue(int venue) {
  if (venue == kVenueNothing) return;
  if (venue == kVenueMetaGame) {
    // Mode 4 means that the banners are already on their way; a second press would otherwise start
    // a second fade.
    if (mBalloonMode == 4) return;
    showBalloonInfo(4);
    // Only a fade that takes the close opens the banners, whose end resumes
    // the map: without one the map goes on as it is.
    if (wndTransitionFade::functionsRegistered.count(kMetamapFadeClose) == 0) {
      QL51::zvWriteWarning(QL51::str::getFormatted(
          "wndMetaMap: the map's script has no fade transition \"%s\"; the banners are not opened",
          kMetamapFadeClose));
      return;
    }
    // The fade's close function gets the command that opens the banners as a string, so one script
    // line is wrapped inside another and the quotes must stay nested as they are.
    wndDoScript(swtString(kMetamapFadeClose) + "(\"DoModal('scripts/metagame.lua');\");");
    // The map stands still under the banners until they resume it.
    StopWindowAnimation();
    // Without this mark, onResumeFromSubscene ignores the call that comes when the banners go.
    mMetagameOpened = true;
    return;
  }
  if (venue < 0 || venue >= kVenueSlots) {
    QL51::zvWriteWarning(QL51::str::getFormatted("wndMetaMap: venue %i is outside the map; ignored", venue));
    return;
  }
  clsPlayer* profile = player();
  // A venue not reached yet keeps its button disabled: a script cannot
  // choose it either (its levels would show as open).
  if (venue > (profile ? profile->getMaxLocation() : 0)) {
    QL51::zvWriteWarning(QL51::str::getFormatted("wndMetaMap: venue %i is not reached yet; ignored", venue));
    return;
  }
  const int maxLevel = profile ? profile->getMaxLevel() : 0;
  const int reached = (profile ? profile->getMaxLocation() : 0) * kLevelsPerVenue + maxLevel;
  // When the selection lies beyond what the profile has reached, no level is offered: the buttons
  // are closed and the star is moved out of view. The venue's totals below are still shown.
  if (reached < mSelectedLevel) {
    for (swtCustomButton* button : mLevelButtons) {
      button->setEnabled(false);
      button->setImageButton(swtCustomButton::LAYER_0, kDisabled, 0, 0);
    }
    mSelectedStar->setPosition(TUnitf(-1000), TUnitf(-1000));
  } else {
    // The furthest venue opens on its furthest level, an earlier one on its last. With 10 levels
    // per venue and index 23 reached, venue 2 gives 23 and venue 1 gives 19.
    const int selection = std::min(
        reached < (venue + 1) * kLevelsPerVenue ? venue * kLevelsPerVenue + maxLevel : venue * kLevelsPerVenue + 9,
        kMaxLevelIndex);
    if (swtCustomButton* button = levelButton(selection % kLevelsPerVenue)) {
      button->setEnabled(true);
      button->setOn(true);
    }
    onSelectLevel(selection);
    const float offset = TGameUnitf(2);
    for (int i = 0; i < kLevelsPerVenue; ++i) {
      swtCustomButton* button = levelButton(i);
      if (!button) continue;
      if (i > selection % kLevelsPerVenue) {
        button->setEnabled(false);
        button->setImageButtonAll(kDisabled, 0, 0);
      } else {
        button->setEnabled(true);
        // The active picture goes on first, to clear a disabled look or one left by another venue.
        // As keepActive is true, setLevelLook then replaces it only where there is a result to
        // show.
        button->setImageButtonAll(kActive, offset, offset);
        setLevelLook(button, venue, i, true);
      }
    }
  }
  int total = 0, votes = 0;
  for (int level = 0; level < kLevelsPerVenue && profile; ++level) {
    total += profile->getHighScoreLocationLevel(venue, level);
    for (int j = 0; j < kJudges; ++j) votes += profile->getJudgeVote(venue, level, j) ? 1 : 0;
  }
  // Written after onSelectLevel, which has put the single level's score into the same field.
  SetNumber(mScoreNumber, total);
  if (mVenueJudgesText) {
    mVenueJudgesText->setText(QL51::str::getFormatted("%i / %i", votes, kLevelsPerVenue * kJudges));
  }
  showBalloonInfo(3);
  // Has to follow showBalloonInfo, which writes the venue name of the selected level; that can be
  // another venue when no level was selected above.
  wndSetText(mVenueName, wndLocalised(QL51::str::getFormatted("lblMetamapVenueName%i", venue + 1)));
}

// Tells whether the profile allows the level. A bonus level must be marked there: index -1 asks
// for entry 0. A story level is open up to the furthest index, worked out as in PostChildrenInit;
// without a profile only index 0 is open.
bool wndMetaMap::isOpen(int index) {
  clsPlayer* profile = player();
  if (index < 0) return profile && profile->getBonusLevel(-index - 1);
  const int venue = profile ? std::min(std::max(profile->getMaxLocation(), 0), kMaxVenue) : 0;
  const int reached = profile ? std::max(profile->getMaxLevel(), 0) : 0;
  return index <= std::min(venue * kLevelsPerVenue + reached, kMaxLevelIndex);
}

void wndMetaMap::onScriptSelectLevel(int index) {
  // What the disabled buttons would refuse, a script cannot choose either.
  if (index >= -kBonusEntries && index <= kMaxLevelIndex && !isOpen(index)) {
    QL51::zvWriteWarning(QL51::str::getFormatted(
        "wndMetaMap: level index %i is %s; ignored", index, index < 0 ? "a bonus level not bought" : "locked"));
    return;
  }
  // An index outside the map gets this far too, and onSelectLevel reports it.
  onSelectLevel(index);
}

// Only notes the wish. OnTaskAnimate starts the level, so a request made during an unlock waits
// until the unlock has played.
void wndMetaMap::onStartLevel() { mStartRequested = true; }

// False as long as an unlock is still to play, which is the time in which OnTaskAnimate holds a
// start back.
bool wndMetaMap::canHitPlay() { return !mUnlockPending; }

// While the hold lasts, OnTaskAnimate moves on neither the delay nor the stars of the unlock.
// Letting go without a hold before it changes nothing.
void wndMetaMap::holdUnlock(bool hold) {
  // Let go, the hold has shown the player what the level opened.
  if (mUnlockHeld && !hold && mUnlockPending) {
    // mUnlockPending stays true here: the stars have still to finish, and OnTaskAnimate ends the
    // unlock after them.
    if (clsPlayer* profile = player()) profile->setUnlockNextLevel(false);
    // What opened a new venue was shown over the map: the won level's star
    // is behind the player, and the map is on the new venue when it shows
    // again.
    if (mUnlockLevel % kLevelsPerVenue == 0 && mAppearStar && mAppearStar->isVisible()) {
      mAppearStar->setVisible(false);
      showUnlockedLevel();
    }
  }
  mUnlockHeld = hold;
}

// Moves the map from the level won to the level opened and starts the star on its button. The
// first level of a venue needs the whole venue changed; another level needs only its own button
// opened, since those before it are open already.
void wndMetaMap::showUnlockedLevel() {
  mSelectedLevel = mUnlockLevel;
  if (mUnlockLevel % kLevelsPerVenue == 0) {
    clsPlayer* profile = player();
    // The cap keeps a finished story, whose furthest venue lies past the story's last one, on that
    // last venue.
    onSelectVenue(std::min(profile ? profile->getMaxLocation() : 0, kStoryVenues - 1));
  } else {
    if (swtCustomButton* button = levelButton(mUnlockLevel % kLevelsPerVenue)) {
      button->setEnabled(true);
      button->setOn(true);
    }
    onSelectLevel(mSelectedLevel);
  }
  mSelectStar->setVisible(true);
  mSelectStar->play(false);
  mSelectStar->setCurrentFrame(0);
}

void wndMetaMap::onEndLevelGame() {
  if (mGame) mGame->createEndGameLevel();
}

void wndMetaMap::OpenBrowser(QL51::str url) {
  if (QL51::THandheldPlatform* platform = QL51::THandheldPlatform::GetInstance()) {
    platform->OpenBrowserExtended(url, false, false);
  }
}

// Taking the last time anew keeps the time spent under the banners out of the next elapsed step,
// which would otherwise make the animations jump ahead.
void wndMetaMap::restartTask() {
  mClock = wndAnimationClock(this);
  mLastTime = wndClockTime(mClock);
}

void wndMetaMap::onResumeFromSubscene() {
  // Only a map that opened the banners itself answers, and only once for each opening.
  if (!mMetagameOpened) return;
  mMetagameOpened = false;
  // The music is not started here: OnTaskAnimate waits until the map's track is no longer playing
  // and then fades it in.
  mRestartMusic = true;
  restartTask();
  // The balloon, emptied while the banners were up, shows the chosen level
  // again, as a press on the map would have it.
  if (mBalloonMode == 4) onSelectLevel(mSelectedLevel);
}

void wndMetaMap::updateBonusLevelsState() {
  clsPlayer* profile = player();
  for (int b = 0; b < kBonusEntries; ++b) {
    if (swtCustomButton* button = bonusButton(b)) button->setEnabled(profile && profile->getBonusLevel(b));
  }
}

// Runs on each frame that does not start a level. It looks for the popup's parts until each one is
// found and hides them as they turn up; the search starts at the parent, as they lie beside the
// map. Then it opens the popup for the next trophy to announce, if nothing holds it back.
void wndMetaMap::updateTrophyPopup() {
  swtApplication* application = swtApplication::mInstance;
  QL51::TWindow* parent = GetParent();
  if (application && parent) {
    if (!mNewTrophyButton) {
      mNewTrophyButton = application->getChild<swtCustomButton>(parent, "btnMetamapNewTrophie", -1);
      wndSetVisible(mNewTrophyButton, false);
    }
    if (!mNewTrophyTitle) {
      mNewTrophyTitle = application->getChild<QL51::TText>(parent, "lblMetamapNewTrophieTitle", -1);
      wndSetVisible(mNewTrophyTitle, false);
    }
    if (!mNewTrophyDesc) {
      mNewTrophyDesc = application->getChild<QL51::TText>(parent, "lblMetamapNewTrophieDesc", -1);
      wndSetVisible(mNewTrophyDesc, false);
    }
  }
  clsPlayer* profile = player();
  // The button is required because the popup shuts the map's own buttons and is closed through
  // onNewTrophieContinue; without a button the player could not get past it. A pending unlock goes
  // first, and the popup waits for it to end.
  if (mTrophyShown || mUnlockPending || !profile || !mNewTrophyButton) return;
  // A trophy stays to be announced until its popup is continued past: one
  // that a screen covered first (the closing comic opens over the map at
  // once), or that a player quit before, comes again on the next map.
  const int trophy = profile->getTrophieToAnnounce();
  if (trophy < 0) return;
  // The text names count from 1: trophy 0 reads lblThropiesTitle1.
  wndSetText(mNewTrophyTitle, wndLocalised(QL51::str::getFormatted("lblThropiesTitle%i", trophy + 1)));
  wndSetText(mNewTrophyDesc, wndLocalised(QL51::str::getFormatted("lblThropiesDescription%i", trophy + 1)));
  showChildren({mNewTrophyDimmer, mNewTrophyButton, mNewTrophyTitle, mNewTrophyDesc}, true);
  takePresses(false);
  mTrophyFx->setCurrentAnimation(0);
  mTrophyFx->setCurrentFrame(0);
  mTrophyFx->play(false);
  mTrophyShown = true;
  // Remembered so that onNewTrophieContinue marks exactly the trophy that was shown, whatever has
  // been won in the meantime.
  mShownTrophy = trophy;
}

void wndMetaMap::takePresses(bool take) {
  // The popup lies beside the map, so its own button is not among these.
  clsCustomButtonSpider buttons(nullptr, take);
  ForEachChild(buttons);
}

// Closing the popup and marking the trophy belong in one call: with the popup closed but the
// trophy unmarked, updateTrophyPopup would open it again on the next frame.
void wndMetaMap::onNewTrophieContinue() {
  if (!mTrophyShown) return;
  mTrophyFx->setCurrentAnimation(swtString("trophy_dessapear"));
  mTrophyFx->setCurrentFrame(0);
  mTrophyFx->play(false);
  showChildren({mNewTrophyDimmer, mNewTrophyButton, mNewTrophyTitle, mNewTrophyDesc}, false);
  takePresses(true);
  mTrophyShown = false;
  // Seen: the next popup is the next trophy's.
  if (clsPlayer* profile = player()) profile->setTrophieAnnounced(mShownTrophy);
}

// A requested start comes first and ends the frame's work. Otherwise the popup, the music, the
// running animations and the unlock are moved on in turn. The unlock has three parts: the delay,
// the star appearing on the won level, and the select star on the opened one, whose end clears
// mUnlockPending.
bool wndMetaMap::OnTaskAnimate() {
  if (mStartRequested && !mUnlockPending) {
    mStartRequested = false;
    const int s = mSelectedLevel;
    if (!mGame) return false;
    // Checked here as well, because a selection can come by a way that does not ask, such as the
    // choice of a venue.
    if (!isOpen(s)) {
      QL51::zvWriteWarning(QL51::str::getFormatted("wndMetaMap: level index %i cannot be played yet; ignored", s));
      return true;
    }
    if (s < 0) {
      // Undoes the numbering of bonus levels: index -4 is entry 3, which gives venue 1 and bonus
      // 1.
      mGame->createLevelBonus((-s - 1) / 2, (-s - 1) % 2);
    } else if (s <= kMaxLevelIndex) {
      mGame->createLevel(s / kLevelsPerVenue, s % kLevelsPerVenue);
    }
    return false;
  }
  wndInvalidateScreen();
  const uint32_t now = wndClockTime(mClock);
  const int elapsed = static_cast<int>(now - mLastTime);
  mLastTime = now;
  updateTrophyPopup();
  if (mRestartMusic && mSoundManager && !mSoundManager->isPlaying(kMusic)) {
    wndFadeInMusic(kMusic);
    mRestartMusic = false;
  }
  mSelectedStar->update(elapsed);
  mTrophyFx->update(elapsed);
  if (mUnlockPending && !mUnlockHeld) {
    // Tells whether the delay was over before this frame, so that the profile's flag is cleared
    // only on the frame that ends it. From 10, a step of 16 leads to -6 and clears the flag; on
    // the next frame waited is true.
    const bool waited = mUnlockDelay < 1;
    mUnlockDelay -= elapsed;
    // The unlock plays in view from now on: the player has seen what the
    // level won opened, and a later map does not play it again.
    if (!waited && mUnlockDelay < 1) {
      if (clsPlayer* profile = player()) profile->setUnlockNextLevel(false);
    }
    if (mUnlockDelay < 1) {
      if (mAppearStar && mAppearStar->isVisible()) {
        mAppearStar->update(elapsed);
        if (!mAppearStar->isPlaying()) {
          // The map moves to the opened level once the appearing star has finished. The select
          // star made visible by that call gets its first update just below, in the same frame.
          mAppearStar->setVisible(false);
          showUnlockedLevel();
        }
      }
      if (mSelectStar->isVisible()) {
        mSelectStar->update(elapsed);
        if (!mSelectStar->isPlaying()) {
          mSelectStar->setVisible(false);
          mUnlockPending = false;
        }
      }
    }
  }
  return true;
}

// While the trophy popup is up, a press leaves the balloon alone. In modes 3 to 5 the balloon does
// not show a level, and a press brings the selected one back.
bool wndMetaMap::OnMouseDown(QL51::TPoint) {
  if (mTrophyShown) return true;
  if (mBalloonMode >= 3 && mBalloonMode <= 5) onSelectLevel(mSelectedLevel);
  return false;
}

void wndMetaMap::Draw() {
  QL51::TRenderer* renderer = QL51::TRenderer::Exists() ? QL51::TRenderer::GetInstance() : nullptr;
  if (!renderer) return;
  if (renderer->Begin2d()) renderer->End2d();
}

void wndMetaMap::PostDraw() {
  QL51::TRenderer* renderer = QL51::TRenderer::Exists() ? QL51::TRenderer::GetInstance() : nullptr;
  if (!renderer) return;
  // Only a pass that Begin2d reports as opened is closed at the end.
  const bool opened = renderer->Begin2d();
  // The selection is not lit over the new-trophy popup's dimmer.
  if (!mTrophyShown) {
    mSelectedStar->render();
    mSelectStar->render();
  }
  // Null on a map without an unlock, as only the unlock picks one of the two appearing stars.
  if (mAppearStar) mAppearStar->render();
  if (mTrophyShown) mTrophyFx->render();
  if (opened) renderer->End2d();
}

// Cheat keys, live only when the settings allow them. Z opens the first closed level button and
// stops there, so each press opens one more. B gives every bonus level. Keys 1 to 9 give trophies
// 0 to 8, and key 0 gives trophy 9.
bool wndMetaMap::OnKeyUp(signed char key) {
  swtApplication* application = swtApplication::mInstance;
  swtSettings* settings = application ? application->getSettings() : nullptr;
  if (!settings || !settings->CheatsEnabled()) return false;
  clsPlayer* profile = player();
  if (key == 'Z') {
    for (swtCustomButton* button : mLevelButtons) {
      wndSetVisible(button, true);
      if (!button->IsEnabled()) {
        // Changes the button only. The profile stays as it was, so isOpen still refuses a level
        // past the furthest one.
        button->setEnabled(true);
        button->setOn(false);
        break;
      }
    }
  } else if (key == 'B' && profile) {
    for (int b = 0; b < kBonusEntries; ++b) {
      profile->setBonusLevel(b);
      updateBonusLevelsState();
    }
  } else if (key >= '1' && key <= '9' && profile) {
    profile->addTrophieWon(key - '1');
  } else if (key == '0' && profile) {
    profile->addTrophieWon(9);
  }
  return false;
}

void wndMetaMap::onLevelCompleted(int location, int level) {
  gmSpindrell* game = gmSpindrell::current();
  clsPlayer* profile = game ? game->getPlayer() : nullptr;
  // Only the furthest level opens something new; finishing an earlier one again does not. The call
  // must come while the profile still names this level as the furthest, since after that the
  // comparison fails and no unlock is flagged for the next map.
  if (profile && location == profile->getMaxLocation() && level == profile->getMaxLevel()) {
    profile->setUnlockNextLevel(true);
  }
  if (QL51::TGameState* states = QL51::TGameState::GetInstance()) {
    states->SetState("begin-status", "LevelCompleted");
    states->SetState("add-value", location + level);
    states->SetState("end-status", "LevelCompleted");
  }
}
