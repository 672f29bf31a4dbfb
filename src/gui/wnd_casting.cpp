/*
 * Runs the casting screen, where portraits dragged from a row are dropped on role pictures. Setup
 * decides which actors and roles are open from the venue reached, seats the cast read from the
 * profile, and starts the tutorial when nobody is seated. From then on an actor's role and a
 * role's occupied flag describe the same seating and must change together. The mouse handlers edit
 * both, the frame task advances the lesson and flies portraits to their targets, and drawing reads
 * the result. The profile is written when OK is pressed; destroying the window resumes the
 * creation of the level.
 */
#include "gui/wnd_casting.h"

#include <cmath>

#include "game/gm_spindrell.h"
#include "game/profile/cls_player.h"
#include "game/profile/role_cast.h"
#include "game/ui_lua_state.h"
#include "gui/screen_services.h"
#include "gui/wnd_score_card_support.h"
#include "razu5/data/swt_asset_manager.h"
#include "razu5/display/swt_sprite.h"
#include "razu5/gui/swt_custom_button.h"
#include "razu5/math/units.h"
#include "zv/image_window.h"
#include "zv/modal_window.h"
#include "zv/text_window.h"

ZV_IMPLEMENT_IDENTITY(wndCasting, QL51::TWindow, ZV_FACTORY_CLASS_ID(wndCastingDynamicCreate))

QL51::TWindow* wndCastingDynamicCreate() { return new wndCasting(); }

namespace {

const char kCastingScreen[] = "wndCasting";

// Ties a role record, matched by name, to its picture on the screen. The seat is an offset from
// the picture's top left corner in layout units. A role whose name has no row here gets no picture
// and so stays closed.
struct RoleLayout {
  const char* name;
  const char* picture;
  const char* blocked;
  int seatX, seatY;
};
// Both lovers share one picture with a seat each, so a drop on it is offered to whichever of the
// two comes first among the roles and is free.
const RoleLayout kRoleLayout[] = {
    {"lover1", "bmpCastingTheLovers", "rure_screen_casting_double_blocked", 62, 82},
    {"lover2", "bmpCastingTheLovers", "rure_screen_casting_double_blocked", 178, 81},
    {"competitor", "bmpCastingCompetitor", "rure_screen_casting_single_blocked", 62, 77},
    {"mentor", "bmpCastingMentor", "rure_screen_casting_single_blocked", 62, 77},
    {"jester", "bmpCastingJester", "rure_screen_casting_single_blocked", 62, 77},
    {"mastermid", "bmpCastingMastermid", "rure_screen_casting_single_blocked", 62, 77},
    {"bully", "bmpCastingBully", "rure_screen_casting_single_blocked", 62, 77},
    {"gossip", "bmpCastingGossip", "rure_screen_casting_single_blocked", 62, 77},
    {"extra1", "bmpCastingExtra1", "rure_screen_casting_single_blocked", 62, 77},
};

clsPlayer* Player() {
  gmSpindrell* game = gmSpindrell::current();
  return game ? game->getPlayer() : nullptr;
}

}  // namespace

// Roles whose start location lies beyond the current one are passed over, and -1 from the profile
// means uncast. An existing choice is kept, so repeated calls change nothing more.
bool wndCasting::needShowCasting() {
  gmSpindrell* game = gmSpindrell::current();
  clsPlayer* player = game ? game->getPlayer() : nullptr;
  if (!player) return false;
  const int location = game->getLocationData()->id;
  for (int r = 0; r < kRoles; ++r) {
    const dtRoles* role = game->getDataRol(r);
    if (!role || role->startLocation > location) continue;
    if (player->getActorFromRol(r) == -1) player->setActorForRol(r, gmCast::kDefaultActor[r]);
  }
  return false;
}

// The three sprites belong to this window and are deleted in its destructor, while the asset
// manager is borrowed and may be null. The glows start hidden because the tutorial decides when
// one shows.
wndCasting::wndCasting() : mAssetManager(swtApplication::mInstance ? swtApplication::mInstance->getAssetManager() : nullptr) {
  if (lua_State* L = gmUiLuaState()) {
    mLuaGlobals.setFunction(L, "gfn_castingDone", this, &wndCasting::buttonDone);
    mLuaGlobals.setFunction(L, "gfn_castingTutorialSkip", this, &wndCasting::skipTutorial);
  }
  mHover = new swtSprite(QL51::str("rure_button_casting_hover"));
  mSingleGlow = new swtSprite(QL51::str("rure_screen_casting_single_glow"));
  mDoubleGlow = new swtSprite(QL51::str("rure_screen_casting_double_glow"));
  mSingleGlow->setVisible(false);
  mDoubleGlow->setVisible(false);
}

// The script functions are bound to this object, so they are cleared before anything they could
// reach is deleted. Location settings loaded by the setup are put back to -1 before the level
// creation continues, so that it does not run on this screen's temporary location.
wndCasting::~wndCasting() {
  mLuaGlobals.clear();
  for (CASTINGACTOR& slot : mActors) delete slot.portrait;
  delete mHover;
  delete mSingleGlow;
  delete mDoubleGlow;
  mClock.reset();
  gmSpindrell* game = gmSpindrell::current();
  if (game && mLocationLoadedHere) game->loadLocationSettings(-1);
  if (game) game->continueCreateLevel();
  // If the modal now on top holds the meta map, its script is told to resume.
  QL51::TWindowManager* windows = QL51::TWindowManager::GetInstance();
  QL51::TWindow* top = windows ? windows->GetTopModalWindow() : nullptr;
  if (top && top->GetChildWindow(QL51::str("wndMetaMap"), -1)) wndDoScript("gfn_resumeFromSubscene();");
}

// The order matters: actor slots are filled first because seating a stored cast moves their
// portraits, and the role loop must finish before the OK button can be judged.
void wndCasting::PostChildrenInit(QL51::TWindowStyle& style) {
  QL51::TWindow::PostChildrenInit(style);
  wndSetArrowCursor();
  gmSpindrell* game = gmSpindrell::current();
  clsPlayer* player = Player();
  const int reach = gmCast::reachOf(game, player);
  int unlockedPlaced = 0, lockedPlaced = 0;
  for (int i = 0; i < kActors; ++i) {
    CASTINGACTOR& slot = mActors[i];
    slot.actor = game ? game->getDataActor(i) : nullptr;
    if (!slot.actor) {
      // A configuration with fewer actors leaves the slot empty and locked.
      QL51::zvWriteWarning(QL51::str::getFormatted("casting: no actor record %i; its place stays locked", i));
    }
    slot.unlocked = slot.actor && slot.actor->startLocation <= reach;
    const swtString look = slot.unlocked
                               ? swtString::getFormatted("rure_button_casting_%s_n", slot.actor->name)
                               : swtString("rure_button_casting_lock");
    slot.portrait = new swtSprite(look);
    // Unlocked portraits fill the row from the left and locked ones from the right, so the two
    // groups never share a place. With actors 0, 1 and 4 unlocked, these stand at 180, 248 and 316
    // layout units, and the first locked one takes k = 8, at 724.
    const int k = slot.unlocked ? unlockedPlaced++ : 8 - lockedPlaced++;
    // Home is the place in the row an actor returns to; the target is where its portrait flies,
    // either home or a seat.
    slot.homeX = slot.targetX = TGameUnit(180) + k * TGameUnit(68);
    slot.homeY = slot.targetY = TGameUnit(447);
    slot.portrait->setPosition(float(slot.homeX), float(slot.homeY));
  }
  const gmCast cast(game, player, reach);
  bool anyCast = false;
  for (int i = 0; i < kRoles; ++i) {
    CASTINGROLES& role = mRoles[i];
    const dtRoles* record = game ? game->getDataRol(i) : nullptr;
    if (!record) {
      QL51::zvWriteWarning(QL51::str::getFormatted("casting: no role record %i; the role stays closed", i));
      continue;
    }
    role.name = record->name;
    for (const RoleLayout& layout : kRoleLayout) {
      if (role.name != swtString(layout.name)) continue;
      role.picture = wndFindChild<QL51::TImage>(this, kCastingScreen, layout.picture);
      role.blockedImage = layout.blocked;
      role.seatX = TGameUnit(layout.seatX);
      role.seatY = TGameUnit(layout.seatY);
    }
    // With no location loaded, the settings of the venue reached are loaded for the time of this
    // screen. The flag makes the destructor undo exactly this load and leave a location loaded by
    // others alone.
    if (game && game->getLocationData()->id == -1) {
      game->loadLocationSettings(reach);
      mLocationLoadedHere = true;
    }
    // A role beyond the venues reached shows its blocked texture and keeps open false, so it takes
    // no drops and does not hold back OK.
    if (reach < record->startLocation) {
      if (role.picture && mAssetManager) role.picture->SetTexture(mAssetManager->getTexture(role.blockedImage), 1.0f);
      continue;
    }
    if (!role.picture) {
      // Nobody can be seated on a role the screen cannot show: left open,
      // it would keep OK hidden for good.
      QL51::zvWriteWarning(QL51::str::getFormatted("casting: role %i (%s) has no picture on the screen; it stays closed",
                                                   i, role.name));
      continue;
    }
    role.open = true;
    // The profile read as the floor reads it: a damaged role is left uncast
    // here, for the player to cast, and plays its uncast actor there.
    const gmRoleCast& stored = cast.role(i);
    const int actor = stored.stored;
    if (stored.damaged()) {
      QL51::zvWriteWarning(QL51::str::getFormatted("casting: role %i holds actor %i, %s; the role is left uncast", i,
                                                   actor, stored.reason()));
      continue;
    }
    int x = 0, y = 0;
    // The check on the stored state comes first, so the seat is worked out just for a role that is
    // really cast. Past this line x and y are valid screen coordinates.
    if (stored.why != gmRoleCast::CAST || !seatOf(i, x, y)) continue;
    anyCast = true;
    // Role and actor are linked from both sides, and the portrait is put straight on its seat so
    // that it does not fly there when the screen opens.
    role.occupied = true;
    mActors[actor].targetX = x;
    mActors[actor].targetY = y;
    mActors[actor].role = i;
    mActors[actor].portrait->setPosition(float(x), float(y));
  }
  // One seated role is enough to skip the lesson; mTutorialStep then keeps its -1, which means no
  // tutorial.
  if (!anyCast) mTutorialStep = 0;
  mOkButton = wndFindChild<swtCustomButton>(this, kCastingScreen, "btnCastingOk");
  mSkipButton = wndFindChild<swtCustomButton>(this, kCastingScreen, "btnCastingSkip");
  mDorovText = wndFindChild<QL51::TText>(this, kCastingScreen, "lblCastingDorov");
  if (anyCast) wndSetVisible(mSkipButton, false);
  wndSetVisible(mOkButton, false);
  updateButtonDone();
  // The clock is read last, so the time spent on setup is not counted in the first frame's step.
  mClock = wndAnimationClock(this);
  mLastTime = wndClockTime(mClock);
}

// The picture's rectangle is read anew at each call, so the seat follows the picture. On false, x
// and y are left untouched.
bool wndCasting::seatOf(int role, int& x, int& y) const {
  const CASTINGROLES& slot = mRoles[role];
  if (!slot.picture) return false;
  const QL51::TRect rect = slot.picture->GetWindowRect();
  x = rect.left + slot.seatX;
  y = rect.top + slot.seatY;
  return true;
}

bool wndCasting::pictureHolds(int role, int x, int y) const {
  const QL51::TImage* picture = mRoles[role].picture;
  if (!picture) return false;
  const QL51::TRect rect = picture->GetWindowRect();
  return x >= rect.left && x <= rect.right && y >= rect.top && y <= rect.bottom;
}

// ---- Tutorial

void wndCasting::placeGlow(swtSprite* glow, const char* picture) {
  QL51::TImage* image = swtApplication::mInstance ? swtApplication::mInstance->getChild<QL51::TImage>(this, picture, -1) : nullptr;
  if (!image) return;
  const QL51::TRect rect = image->GetWindowRect();
  glow->setPosition(rect.left + glow->getWidth() * glow->getScaleX() / 2,
                    rect.top + glow->getHeight() * glow->getScaleY() / 2);
  glow->setVisible(true);
}

void wndCasting::setDorovText(const char* key) {
  if (mDorovText && swtApplication::mInstance) mDorovText->SetText(swtApplication::mInstance->getStringFromTable(swtString(key)));
}

// Called every frame. Even steps set up a request and move on to the odd step, which falls to the
// default and waits; an accepted drop in OnMouseUp adds one and so reaches the next even step. The
// first request goes 0, 1, then 2 after the drop.
void wndCasting::stepTutorial() {
  switch (mTutorialStep) {
    case 0:
      setDorovText("lblCastingDorovMsg1");
      placeGlow(mDoubleGlow, "bmpCastingTheLovers");
      mExpectedRole = 0;
      mTutorialStep = 1;
      break;
    case 2:
      mExpectedRole = 1;
      mTutorialStep = 3;
      break;
    case 4:
      mDoubleGlow->setVisible(false);
      setDorovText("lblCastingDorovMsg2");
      placeGlow(mSingleGlow, "bmpCastingCompetitor");
      mExpectedRole = 2;
      mTutorialStep = 5;
      break;
    case 6:
      mSingleGlow->setVisible(false);
      setDorovText("lblCastingDorovMsg3");
      placeGlow(mSingleGlow, "bmpCastingExtra1");
      mExpectedRole = 8;
      mTutorialStep = 7;
      break;
    case 8:
      mSingleGlow->setVisible(false);
      setDorovText("lblCastingDorovMsg4");
      wndSetVisible(mSkipButton, false);
      // The tutorial is over: every open role takes drops again. Left at the
      // last expected role, only extra1 would, and with more roles open the
      // OK button could never show.
      mExpectedRole = -1;
      mTutorialStep = -1;
      break;
    default:
      break;
  }
}

// Both the step and the expected role go back to -1, which lifts the limit on drops and lets
// seated actors be picked up again. Roles already cast keep their actors.
void wndCasting::skipTutorial() {
  wndSetVisible(mSkipButton, false);
  mTutorialStep = -1;
  mExpectedRole = -1;
  mSingleGlow->setVisible(false);
  mDoubleGlow->setVisible(false);
  // The lesson's line asked for a glowing role; the player now casts the
  // roles left, any way round.
  setDorovText("casting_hint");
}

// ---- Frame and drawing

void wndCasting::flyPortraits(int elapsed) {
  const float speed = float(TGameUnitf(5.0f));
  for (int i = 0; i < kActors; ++i) {
    if (i == mDragged || !mActors[i].portrait) continue;
    swtSprite* portrait = mActors[i].portrait;
    const float tx = float(mActors[i].targetX), ty = float(mActors[i].targetY);
    const float dx = tx - portrait->getX(), dy = ty - portrait->getY();
    const float d = std::sqrt(dx * dx + dy * dy);
    // Snapping when close also keeps d away from zero in the divisions below.
    if (d < speed) {
      portrait->setPosition(tx, ty);
      continue;
    }
    float x = portrait->getX() + speed * float(elapsed) * dx / d;
    float y = portrait->getY() + speed * float(elapsed) * dy / d;
    // A long frame could carry the portrait past its target, so each axis is clamped. With speed
    // 5, elapsed 16, dx 30 and d 50, the step is 48 and x stops at the target, 30 away.
    if ((dx > 0 && x > tx) || (dx < 0 && x < tx)) x = tx;
    if ((dy > 0 && y > ty) || (dy < 0 && y < ty)) y = ty;
    portrait->setPosition(x, y);
  }
}

bool wndCasting::OnTaskAnimate() {
  const int elapsed = wndFrameStep(mClock, mLastTime);
  stepTutorial();
  flyPortraits(elapsed);
  return true;
}

// Glows lie under the portraits, and the dragged portrait is drawn once more at the end so that it
// passes over the others. The hover marks the first free open seat under it, found with the same
// test a drop uses.
void wndCasting::PostDraw() {
  wndDraw2d([this]() {
    if (mSingleGlow->isVisible()) mSingleGlow->render();
    if (mDoubleGlow->isVisible()) mDoubleGlow->render();
    if (mDragged != -1) {
      swtSprite* dragged = mActors[mDragged].portrait;
      for (int r = 0; r < kRoles; ++r) {
        if (!mRoles[r].open || mRoles[r].occupied || !pictureHolds(r, int(dragged->getX()), int(dragged->getY()))) {
          continue;
        }
        int x = 0, y = 0;
        if (seatOf(r, x, y)) {
          mHover->setPosition(float(x), float(y));
          mHover->render();
        }
        break;
      }
    }
    for (const CASTINGACTOR& slot : mActors) {
      if (!slot.portrait) continue;
      slot.portrait->render();
      if (slot.role != -1) slot.portrait->render();
    }
    if (mDragged != -1) mActors[mDragged].portrait->render();
  });
}

// ---- Dragging

bool wndCasting::OnMouseDown(QL51::TPoint point) {
  point = wndToScreen(this, point);
  mDragged = -1;
  for (int i = 0; i < kActors; ++i) {
    const CASTINGACTOR& slot = mActors[i];
    if (!slot.portrait || !slot.unlocked || !slot.portrait->isVisible()) continue;
    if (!slot.portrait->hitTest(point, -1, -1)) continue;
    mDragged = i;
    break;
  }
  if (mDragged == -1) return false;
  if (mTutorialStep != -1 && mActors[mDragged].role != -1) {
    mDragged = -1;
    return false;
  }
  if (gmSpindrell* game = gmSpindrell::current()) game->processSound(gmSpindrell::SOUND_PICK_DRAG, 0);
  return false;
}

bool wndCasting::OnMouseMove(QL51::TPoint point) {
  point = wndToScreen(this, point);
  if (mDragged != -1) mActors[mDragged].portrait->setPosition(float(point.x), float(point.y));
  return false;
}

bool wndCasting::OnMouseUp(QL51::TPoint point) {
  if (mDragged == -1) return false;
  point = wndToScreen(this, point);
  CASTINGACTOR& slot = mActors[mDragged];
  slot.portrait->setPosition(float(point.x), float(point.y));
  wndSetVisible(mOkButton, false);
  // The old seat is freed before the search, so an actor can be dropped back on the same picture.
  // Released outside every free role, it already has its home as target and flies there.
  if (slot.role != -1) {
    mRoles[slot.role].occupied = false;
    slot.role = -1;
    slot.targetX = slot.homeX;
    slot.targetY = slot.homeY;
  }
  bool accepted = false;
  for (int r = 0; r < kRoles; ++r) {
    CASTINGROLES& role = mRoles[r];
    if (!role.open || role.occupied || !pictureHolds(r, point.x, point.y)) continue;
    // In the tutorial the first free role under the pointer must be the expected one. Otherwise
    // the search ends, nothing is seated and the step stays as it was.
    if (mTutorialStep != -1) {
      if (r != mExpectedRole) break;
      ++mTutorialStep;
    }
    int x = 0, y = 0;
    seatOf(r, x, y);
    slot.targetX = x;
    slot.targetY = y;
    slot.portrait->setPosition(float(x), float(y));
    slot.role = r;
    role.occupied = true;
    updateButtonDone();
    if (gmSpindrell* game = gmSpindrell::current()) game->processSound(gmSpindrell::SOUND_PLACE_OBJECT, 4);
    accepted = true;
    break;
  }
  if (!accepted) updateButtonDone();
  mDragged = -1;
  return false;
}

// Closed roles count as done. With roles 0, 1 and 2 open and 2 empty the button is hidden; seating
// an actor on 2 shows it.
void wndCasting::updateButtonDone() {
  bool allCast = true;
  for (const CASTINGROLES& role : mRoles) allCast = allCast && (!role.open || role.occupied);
  wndSetVisible(mOkButton, allCast);
}

void wndCasting::buttonDone() {
  if (clsPlayer* player = Player()) {
    // The slot index is also the actor's number, the same one setup uses to find the portrait for
    // a stored role. Actors without a role are skipped.
    for (int a = 0; a < kActors; ++a) {
      if (mActors[a].role != -1) player->setActorForRol(mActors[a].role, a);
    }
  }
  wndDoScript("PopModal('CastingScreen');");
}
