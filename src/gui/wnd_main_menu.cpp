/*
 * Plays the title screen's animations from one clock. OnTaskAnimate hands the time since the last
 * step to the title, the bird and the bird's path, and Draw places the bird from the path just
 * before rendering it. The title exists from the constructor on, while the bird is made in
 * PostChildrenInit out of the title's animation data, so drawing and stepping check for the bird
 * and its path. setWelcomeName runs once during set-up and again whenever a script calls it.
 */
#include "gui/wnd_main_menu.h"

#include "game/base/cls_spline.h"
#include "game/ui_lua_state.h"
#include "gui/screen_services.h"
#include "gui/wnd_front_end.h"
#include "razu5/anim/swt_animation.h"
#include "razu5/application/swt_settings.h"
#include "razu5/gui/swt_custom_button.h"
#include "razu5/gui/swt_custom_text.h"
#include "razu5/math/units.h"
#include "zv/file.h"
#include "zv/image_window.h"
#include "zv/renderer.h"

ZV_IMPLEMENT_IDENTITY(wndMainMenu, QL51::TWindow, ZV_FACTORY_CLASS_ID(wndMainMenuDynamicCreate))

QL51::TWindow* wndMainMenuDynamicCreate() { return new wndMainMenu(); }

namespace {

const char kTitleAnimation[] = "animfx/mainmenu/vyr_mainmenu.anibin";
// The bird is drawn this far above its path.
const float kBirdLift = 40.0f;
const float kRadiansToDegrees = 180.0f / 3.1415927f;

}  // namespace

wndMainMenu::wndMainMenu() {
  if (lua_State* L = gmUiLuaState()) {
    mLuaGlobals.setFunction(L, "gfn_setWelcomeName", this, &wndMainMenu::setWelcomeName);
  }
  if (swtApplication* application = swtApplication::mInstance) {
    mSettings = application->getSettings();
    mSoundManager = application->getSoundManager();
  }
  mTitle = new swtAnimation(swtString(kTitleAnimation));
  wndSetGameState("MainMenuScreenTime", 1);
}

wndMainMenu::~wndMainMenu() {
  mLuaGlobals.clear();
  wndSetGameState("MainMenuScreenTime", 0);
  // The bird was made from the title's animation data, so it goes before the title.
  delete mBird;
  delete mTitle;
  delete mBirdPath;
}

void wndMainMenu::PostChildrenInit(QL51::TWindowStyle& style) {
  QL51::TWindow::PostChildrenInit(style);
  wndSetArrowCursor();
  swtApplication* application = swtApplication::mInstance;
  // Looked up before setWelcomeName runs, since that shows or hides it.
  mSwitchPlayer = application ? application->getChild<QL51::TImage>(this, "switchplayer", -1) : nullptr;
  setWelcomeName();
  mTitle->setPosition(TGameUnitf(400), TGameUnitf(300));
  mBird = new swtAnimation(mTitle->getAnimationData());
  mBird->setCurrentAnimation(swtString("mainmenu_bird"));
  mBird->play(true);
  mBirdCountdown = kBirdIntervalMs;
  mBirdPath = new clsSpline(TGameUnit(900), TGameUnit(256), TGameUnit(725), TGameUnit(250), TGameUnit(242),
                            TGameUnit(158), TGameUnit(99), TGameUnit(-59));
  // Off-screen until the first flight.
  mBirdPath->setPosition(1.0f);
  wndFadeInMusic("music_titlecard");
  if (!QL51::TFile::Exists("xsell/xsell.xml")) {
    wndSetVisible(application ? application->getChild<swtCustomButton>(this, "btnMoreGames", -1) : nullptr, false);
  }
  mClock = wndAnimationClock(this);
  mLastTime = wndClockTime(mClock);
}

void wndMainMenu::setWelcomeName() {
  // Without settings or a profile only the badge is hidden; the name label keeps the text it has.
  if (!mSettings || mSettings->getNumberUsers() <= 0) {
    wndSetVisible(mSwitchPlayer, false);
    return;
  }
  wndSetVisible(mSwitchPlayer, true);
  swtApplication* application = swtApplication::mInstance;
  if (swtCustomText* label = application ? application->getChild<swtCustomText>(this, "lblUserName", -1) : nullptr) {
    // A name is shown as typed, never read as markup.
    label->setPlainText(mSettings->getCurrentUserName());
  }
}

bool wndMainMenu::OnTaskAnimate() {
  wndInvalidateScreen();
  const unsigned now = wndClockTime(mClock);
  const int elapsed = static_cast<int>(now - mLastTime);
  mLastTime = now;
  mTitle->update(elapsed);
  // Nothing else here starts the title: the first step does so if it is not yet playing, and later
  // steps restart it if it has stopped.
  if (!mTitle->isPlaying()) mTitle->play(true);
  if (mBird && mBirdPath) {
    mBirdCountdown -= elapsed;
    if (mBirdCountdown < 0) {
      // The interval starts afresh and the overshoot is dropped: 10 ms left and a 16 ms step give
      // -6, then 120000 again. The flight begins in this same step, as the path is updated right
      // after being set to its start.
      mBirdCountdown = kBirdIntervalMs;
      mBirdPath->setPosition(0.0f);
    }
    mBirdPath->update(elapsed);
    mBird->update(elapsed);
  }
  return true;
}

void wndMainMenu::Draw() {
  QL51::TRenderer* renderer = QL51::TRenderer::Exists() ? QL51::TRenderer::GetInstance() : nullptr;
  if (!renderer) return;
  const bool opened = renderer->Begin2d();
  mTitle->render();
  if (mBird && mBirdPath) {
    const clsSpline::Point at = mBirdPath->getPosition();
    // Screen y grows downwards, so subtracting the lift raises the bird: a path height of 256 game
    // units is drawn at 216.
    mBird->setPosition(static_cast<float>(at.x), static_cast<float>(at.y) - TGameUnitf(kBirdLift));
    mBird->setAngle(mBirdPath->getAngle() * kRadiansToDegrees);
    // Flipping both axes equals a half turn, so the bird is drawn 180 degrees round from the
    // path's angle.
    mBird->setFlipX(true);
    mBird->setFlipY(true);
    mBird->render();
  }
  if (opened) renderer->End2d();
}
