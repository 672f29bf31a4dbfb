/*
 * Carries the part the look mini-games share: setting up the screen, the frame loop, the countdown
 * and the judging of the result. A derived screen calls the set-up helpers, supplies the seat, the
 * look and the alert total through its overrides, and keeps mMood current. OnTaskAnimate drives
 * everything after that; when the time runs out done() judges the look once, and a later frame
 * closes the screen after the result animation has ended. Mood 0 means a perfect look throughout,
 * for the badge, the score, the hearts and the sound.
 */
#include "minigame/minigame_window.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "game/gm_spindrell.h"
#include "game/profile/cls_player.h"
#include "game/scene/cls_scene_actor.h"
#include "gui/screen_services.h"
#include "minigame/minigame_level_services.h"
#include "razu5/anim/swt_animation.h"
#include "razu5/data/swt_asset_manager.h"
#include "razu5/display/swt_sprite.h"
#include "razu5/math/units.h"
#include "zv/game_state.h"
#include "zv/image_window.h"
#include "zv/modal_window.h"
#include "zv/renderer.h"
#include "zv/text_window.h"

const char* const clsMinigameWindow::FILE_RESULT_FX = "animfx/star_minigame_fx/star_minigame_fx.anibin";
const char* const clsMinigameWindow::FILE_ALERT_FX = "animfx/minigame_alert_fx/minigame_alert_fx.anibin";

namespace {

// Not owned here. It may be null, so users fetch it through current() and test it each time.
clsMinigameLevel* gCurrentMinigameLevel = nullptr;

const int kEscape = 27;
// How long the badge takes to fade fully in or out, in ms.
const float kBadgeFadeMs = 500.0f;

}  // namespace

clsMinigameLevel* clsMinigameLevel::current() { return gCurrentMinigameLevel; }
void clsMinigameLevel::setCurrent(clsMinigameLevel* level) { gCurrentMinigameLevel = level; }

// Turns the number of steps from the wanted look into a mood: 0 is perfect, 1 and 2 give 1, 3 and
// 4 give 2, and 5 or more gives 3.
int mgMoodOfDistance(int distance) {
  if (distance <= 0) return 0;
  if (distance <= 2) return 1;
  if (distance <= 4) return 2;
  return 3;
}

// Picks an option other than the current one, so the player has something to change. With a count
// of 3 and a current value of 1 it draws until it gets 0 or 2. With fewer than two options there
// is no choice: the current value comes back, after an own look of 5 has been rewritten to 0 if
// that is asked for.
int mgRollWanted(int count, int& current, bool ownLookCounts) {
  if (count < 2) {
    if (ownLookCounts && current == 5) current = 0;
    return current;
  }
  swtApplication* application = swtApplication::mInstance;
  // Without an application object the fallback picks 1 for a current 0 and 0 otherwise, which
  // always differs, so the loop still ends.
  int wanted = current;
  // With two or more options some draw differs from any current value.
  while (wanted == current) wanted = application ? application->getRandom(0, count - 1) : (current == 0 ? 1 : 0);
  return wanted;
}

// Rolls against what the player sees instead of the stored option. With a count of 4, an own look
// of 5 that is drawn like style 2 never gets 2 as its wanted style, and current stays 5. Current
// is written only when mgRollWanted rewrote the seen value.
int mgRollWantedAsShown(int count, int& current, int shown) {
  int seen = shown;
  const int wanted = mgRollWanted(count, seen, true);
  if (seen != shown) current = seen;
  return wanted;
}

QL51::TColor mgPaletteColour(const QL51::TColor (&palette)[5], int index, const char* what) {
  if (index < 0 || index > 4) {
    QL51::zvWriteWarning(swtString::getFormatted("minigame: %s colour %i is not in the palette; drawn untinted", what, index));
    return QL51::TColor(1, 1, 1, 1);
  }
  return palette[index];
}

void mgTint(swtDisplayObject* object, const QL51::TColor& colour) {
  if (object) object->setColor(colour.r, colour.g, colour.b, 1.0f);
}

clsMinigameWindow::clsMinigameWindow(const char* modalName) : mModalName(modalName) {}

// The preview parts are not deleted here, as they were handed to the preview sprite as managed
// children. Deleting effects or a preview that were never made is harmless, since delete accepts
// null.
clsMinigameWindow::~clsMinigameWindow() {
  mLuaGlobals.clear();
  delete mPreviewSprite;
  delete mResultAnimation;
  delete mAlertAnimation;
}

void clsMinigameWindow::setGameState(const char* name, const char* value) {
  if (QL51::TGameState* states = QL51::TGameState::GetInstance()) states->SetState(name, value);
}

void clsMinigameWindow::setGameState(const char* name, int value) { wndSetGameState(name, value); }

// The window takes the focus, in its modal and in the window manager, so that key presses reach
// OnKeyDown.
void clsMinigameWindow::beginSetUp(QL51::TWindowStyle& style) {
  QL51::TWindow::PostChildrenInit(style);
  if (QL51::TModalWindow* modal = FindParentModal()) modal->SetDefaultFocus(this);
  if (QL51::TWindowManager* windows = QL51::TWindowManager::GetInstance()) windows->SetFocus(this);
  if (swtApplication* application = swtApplication::mInstance) mAssetManager = application->getAssetManager();
}

// Starts fully transparent; OnTaskAnimate fades the badge in while the mood is 0.
void clsMinigameWindow::takeCorrectImage() {
  mCorrectImage = child<QL51::TImage>("bmpMinigameCorrect");
  mCorrectAlpha = 0;
  if (mCorrectImage) mCorrectImage->SetAlpha(0);
}

void clsMinigameWindow::setTitle(const char* childName, const char* key) {
  mTitleText = child<QL51::TText>(childName);
  swtApplication* application = swtApplication::mInstance;
  if (mTitleText && application) mTitleText->SetText(application->getStringFromTable(key));
}

// The place image only marks where the preview comes to rest: its centre is kept and the image is
// hidden. The sprite starts above the screen at that x, and slidePreview brings it down.
void clsMinigameWindow::makePreview(float scale) {
  if (QL51::TImage* place = child<QL51::TImage>("minigame_preview")) {
    const QL51::TRect& r = place->GetRect();
    mPreviewX = r.left + (r.right - r.left) / 2;
    mPreviewY = r.top + (r.bottom - r.top) / 2;
    if (swtApplication* application = swtApplication::mInstance) application->showWindow(place, false);
  }
  mPreviewSprite = new swtSprite(swtString("minigame_preview"));
  mPreviewSprite->setPosition(float(mPreviewX), TGameUnitf(-100));
  mPreviewSprite->setScale(scale);
}

// Needs makePreview first, since the part is attached to its sprite. The offsets are relative to
// that sprite, and the returned pointer and the list entry are for access only.
swtSprite* clsMinigameWindow::addPreviewPart(const swtString& asset, float dx, float dy) {
  swtSprite* part = new swtSprite(asset);
  part->setPosition(TGameUnitf(dx), TGameUnitf(dy));
  part->setScale(0.5f);
  mPreviewSprite->addManagedChild(part);
  mPreviewParts.push_back(part);
  return part;
}

void clsMinigameWindow::takeFaceAnchor(const char* childName) {
  if (QL51::TImage* anchor = child<QL51::TImage>(childName)) {
    mFaceX = anchor->GetRect().left;
    mFaceY = anchor->GetRect().top;
    if (swtApplication* application = swtApplication::mInstance) application->showWindow(anchor, false);
  }
}

// The anchor holds a top left corner, so half the scaled size is added to reach the sprite's
// position: at an anchor x of 100, a picture 80 wide at scale 0.5 goes to 120. The sprite is
// handed to the caller and is not kept here.
swtSprite* clsMinigameWindow::faceSprite(const swtString& asset) {
  swtSprite* sprite = new swtSprite(asset);
  sprite->setPosition(mFaceX + sprite->getWidth() * sprite->getScaleX() * 0.5f,
                      mFaceY + sprite->getHeight() * sprite->getScaleY() * 0.5f);
  return sprite;
}

// Takes the starting time as well, so the first frame counts only the milliseconds since this
// call.
void clsMinigameWindow::startClock() {
  mClock = wndAnimationClock(this);
  mLastTime = wndClockTime(mClock);
}

// Both effects are stopped at once because drawing and closing ask whether they play; runTimer and
// done() start them when due.
void clsMinigameWindow::makeEffects(float x, float y, float resultScale, float alertScale) {
  mResultAnimation = new swtAnimation(swtString(FILE_RESULT_FX));
  mResultAnimation->setPosition(x, y);
  mResultAnimation->setScale(resultScale);
  mResultAnimation->stop();
  mAlertAnimation = new swtAnimation(swtString(FILE_ALERT_FX));
  mAlertAnimation->setPosition(x, y);
  mAlertAnimation->setScale(alertScale);
  mAlertAnimation->stop();
}

// The two member pointers read and set the player's flag for this lesson. The flag is set before
// the lesson is made, and stays unset when there is no script file. Any earlier lesson is released
// before the new one is built.
void clsMinigameWindow::makeTutorial(bool (clsPlayer::*shown)(), void (clsPlayer::*setShown)(bool),
                                     const swtString& file) {
  gmSpindrell* game = gmSpindrell::current();
  clsPlayer* player = game ? game->getPlayer() : nullptr;
  if (!player || (player->*shown)() || file.empty()) return;
  (player->*setShown)(true);
  mTutorial.reset();
  if (clsMinigameLevel* level = clsMinigameLevel::current()) mTutorial.reset(level->makeMinigameTutorial(file, this));
}

// Deals the places of the first `count` buttons out at random among the buttons to show. With a
// count of 3 and option 4 wanted, option 4 takes one of the three places, 0 and 1 take the others,
// and 2 and 3 stay hidden.
void clsMinigameWindow::shuffleColumn(const char* pattern, int count, int wanted) {
  swtApplication* application = swtApplication::mInstance;
  if (!application) return;
  struct Place {
    int x, y;
  };
  std::vector<Place> free;
  QL51::TWindow* buttons[5] = {};
  for (int i = 0; i < 5; ++i) {
    buttons[i] = child<QL51::TWindow>(swtString::getFormatted(pattern, i));
    if (!buttons[i]) continue;
    buttons[i]->SetFlag(QL51::TWindow::kVisible, false);
    if (i < count) free.push_back({buttons[i]->GetRect().left, buttons[i]->GetRect().top});
  }
  // Needs at least one free place, as the random number is reduced modulo their number. A place is
  // removed once used, so no two buttons share one.
  auto place = [&](int i) {
    const size_t at = size_t(application->getRandom(0, 100)) % free.size();
    if (buttons[i]) {
      buttons[i]->SetFlag(QL51::TWindow::kVisible, true);
      buttons[i]->SetWindowPos(free[at].x, free[at].y);
    }
    free.erase(free.begin() + long(at));
  };
  if (free.empty()) return;
  // The wanted option first, so that it never keeps a fixed place.
  if (wanted >= 0 && wanted < 5) place(wanted);
  for (int i = 0; i < 5 && !free.empty(); ++i) {
    if (i != wanted) place(i);
  }
}

void clsMinigameWindow::hideTitleUnderLesson() {
  if (!mTitleText) return;
  // A lesson note across the title's line stands in its place (it says the
  // same): the title shows whole or not at all, and again once the note goes.
  const QL51::TRect title = mTitleText->GetWindowRect();
  const bool covered = mTutorial && mTutorial->crossesRow((title.top + title.bottom) / 2, title.left, title.right);
  wndSetVisible(mTitleText, !covered);
}

void clsMinigameWindow::drawObject(swtDisplayObject* object) {
  if (object) object->render();
}

swtString clsMinigameWindow::actorName(const char* fallback) const {
  clsSceneActor* actor = const_cast<clsMinigameWindow*>(this)->seat();
  return actor && actor->getDataActor() ? actor->getDataActor()->name : swtString(fallback);
}

// The order of drawing is the order of layers: alert, look, result mark, then the lesson. The 2D
// pass is ended only if this call opened it, so one already open is left to its owner.
void clsMinigameWindow::PostDraw() {
  QL51::TWindow::PostDraw();
  QL51::TRenderer* renderer = QL51::TRenderer::Exists() ? QL51::TRenderer::GetInstance() : nullptr;
  if (!renderer) return;
  const bool opened = renderer->Begin2d();
  if (mAlertAnimation && mAlertAnimation->isPlaying()) drawObject(mAlertAnimation);
  drawLook();
  // The result's mark is read over the face it judges: drawn behind it, a
  // wrong look's cross would show only where it passes the head's edge.
  if (mResultAnimation && mResultAnimation->isPlaying()) drawObject(mResultAnimation);
  if (opened) renderer->End2d();
  // The look covers the middle of the screen, where a lesson's panel may
  // stand: the lesson is drawn again over it.
  if (mTutorial) mTutorial->drawOver();
}

bool clsMinigameWindow::OnKeyDown(signed char key, unsigned int) {
  swtApplication* application = swtApplication::mInstance;
  // Tests the pause state so that a second press does not open another pause dialog over the
  // first.
  if (key == kEscape && application && application->getGameState("pause") == "0") {
    application->doScript("DoModal('scripts/pause.lua');");
  }
  return false;
}

bool clsMinigameWindow::OnTaskAnimate() {
  wndInvalidateScreen();
  const unsigned now = wndClockTime(mClock);
  int ms = int(now - mLastTime);
  mLastTime = now;
  if (mResultAnimation) mResultAnimation->update(ms);
  if (mAlertAnimation) mAlertAnimation->update(ms);
  // Checked before runTimer, so a look judged in this frame is closed in a later one at the
  // earliest. With no result animation playing, that is the next frame.
  if (mFinished && !mClosed && !(mResultAnimation && mResultAnimation->isPlaying())) close();
  // Each frame moves the alpha by its share of 500 ms, so 50 ms change it by 0.1; the limits keep
  // it between 0 and 1.
  mCorrectAlpha = mMood == 0 ? std::min(1.0f, mCorrectAlpha + float(ms) / kBadgeFadeMs)
                             : std::max(0.0f, mCorrectAlpha - float(ms) / kBadgeFadeMs);
  if (mCorrectImage) mCorrectImage->SetAlpha(mCorrectAlpha);
  if (gmSpindrell* game = gmSpindrell::current()) game->update(ms);
  advance(ms);
  // The lesson may change the milliseconds, so the order matters: the effects, the game and
  // advance() have already had the real frame time, while the preview and the countdown get the
  // lesson's value and stand still at 0.
  if (mTutorial) mTutorial->onUpdate(ms);
  hideTitleUnderLesson();
  slidePreview(ms);
  runTimer(ms);
  return true;
}

// The closed flag is set first so that OnTaskAnimate does not close the screen twice. The seat is
// held by reference, so setting it to null at the end clears the derived screen's own pointer,
// after the actor's last use here.
void clsMinigameWindow::close() {
  mClosed = true;
  if (clsMinigameLevel* level = clsMinigameLevel::current()) level->closeMinigame();
  wndDoScript(swtString::getFormatted("PopModal('%s');", mModalName));
  clsSceneActor*& actor = seat();
  if (actor && mMood == 0) actor->playHearBonus();
  actor = nullptr;
}

void clsMinigameWindow::slidePreview(int ms) {
  if (!mPreviewSprite) return;
  const float x = mPreviewSprite->getX();
  const float y = mPreviewSprite->getY();
  const float tx = float(mPreviewX);
  const float ty = float(mPreviewY);
  const float length = std::sqrt((tx - x) * (tx - x) + (ty - y) * (ty - y));
  // At rest the distance is 0, and dividing by it below would give no valid position.
  if (length == 0) return;
  // The speed is 400 game units a second, so a 50 ms frame moves the preview 20 units along the
  // straight line to its place.
  const float step = TGameUnitf(400) * float(ms) / 1000.0f;
  float nx = x + (tx - x) / length * step;
  float ny = y + (ty - y) / length * step;
  // Never past the resting point, however long the frame.
  if ((tx - nx) * (tx - x) < 0) nx = tx;
  if ((ty - ny) * (ty - y) < 0) ny = ty;
  mPreviewSprite->setPosition(nx, ny);
}

// Time stops counting once the look is judged. With a total of 20000 ms, "alert_01" starts below
// 10000 and "alert_02" below 5000; before that no alert is started, and after the finish it is
// stopped and hidden.
void clsMinigameWindow::runTimer(int ms) {
  if (!mFinished) {
    mTimeLeft -= ms;
    if (mTimeLeft < 0) done();
  }
  if (!mAlertAnimation) return;
  if (!mFinished && mTimeLeft > 0) {
    const float total = float(alertTotal());
    const char* alert = mTimeLeft < total * 0.25f ? "alert_02" : mTimeLeft < total * 0.5f ? "alert_01" : nullptr;
    if (!alert) return;
    // An alert that is already running is left alone; setting it again every frame would keep it
    // at its beginning.
    if (mAlertAnimation->isPlaying() && mAlertAnimation->getCurrentAnimationName() == alert) return;
    mAlertAnimation->setCurrentAnimation(swtString(alert));
    mAlertAnimation->setVisible(true);
    mAlertAnimation->play(true);
  } else {
    mAlertAnimation->stop();
    mAlertAnimation->setVisible(false);
  }
}

// The finished flag is set before the tutorial's gate is asked, so a dropped result still lets
// OnTaskAnimate close the screen but changes no score, hearts or mood of the actor.
void clsMinigameWindow::done() {
  if (mFinished) return;
  mFinished = true;
  clsSceneActor* actor = seat();
  clsMinigameLevel* level = clsMinigameLevel::current();
  if (level && !level->checkMinigameFinish(actor)) return;
  if (level) {
    level->onMinigameFinish(actor);
    // A better mood gives a higher event number: a perfect look sends 23 and the worst, mood 3,
    // sends 20.
    if (level->selectScoreEvent(23 - mMood, 1.0f, -1)) {
      // The points rise on the floor, which shows once the screen closes:
      // over the actor they are for, as every other score on the floor.
      const int x = actor ? int(actor->getX()) : int(TGameUnit(400));
      const int y = actor ? int(actor->getY()) : int(TGameUnit(250));
      level->addScoreText(x, y, level->getLastScore(), TUnit(24), level->getLastScoreText(), TUnit(13));
    }
  }
  gmSpindrell* game = gmSpindrell::current();
  if (mMood == 0 && countsTrophy() && game && game->getPlayer()) game->getPlayer()->addTrophieMakeupHairMinigame();
  if (actor) {
    const bool perfect = mMood == 0;
    // Half hearts are turned into whole ones before the change: 5 halves are 2.5 hearts, which
    // become 4.5 for a perfect look and 1.5 for any other.
    actor->setHearts(float(actor->getHalfHearts()) * 0.5f + (perfect ? 2.0f : -1.0f));
    if (mResultAnimation) {
      mResultAnimation->setCurrentAnimation(swtString(perfect ? "right" : "wrong"));
      mResultAnimation->setCurrentFrame(0);
      mResultAnimation->play(false);
    }
    if (game) game->processSound(perfect ? gmSpindrell::SOUND_MINIGAME_WELL : gmSpindrell::SOUND_MINIGAME_WRONG, 0);
    actor->setAngry(mMood);
    applyResult(actor);
  }
  // Reached even without an actor or a level; only a result dropped by the tutorial's gate goes
  // unreported.
  reportResult();
}
