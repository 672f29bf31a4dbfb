/*
 * Guards animation calls by name, raises score events and turns path directions into facings.
 * Showing goes through playing, and showing, playing and queueing all pass the same presence check
 * first, so a missing name leaves the figure as it was. Score events need a current level and do
 * nothing without one.
 */
#include "game/scene/character_support.h"

#include <cmath>
#include <set>
#include <string>

#include "game/base/cls_object.h"
#include "game/base/floor_level.h"
#include "game/level/score_events.h"
#include "game/scene/actor_floor_services.h"
#include "razu5/anim/swt_animation.h"
#include "razu5/math/units.h"
#include "zv/diagnostic.h"

bool characterHasAnimation(swtAnimation* figure, const clsObject& owner, const swtString& name) {
  if (!figure) return false;
  if (figure->getAnimationIndex(name) >= 0) return true;
  // One line per figure and name: a character asks for its animations
  // every frame.
  static std::set<std::string> reported;
  // Asset name and animation name together form the key, so characters sharing an asset share one
  // report; the newline keeps the two parts apart.
  const std::string key = std::string(owner.getAssetName().get_utf8()) + "\n" + name.get_utf8();
  if (reported.insert(key).second) {
    QL51::zvWriteWarning(
        swtString::getFormatted("character %s: no animation \"%s\"", owner.getAssetName(), name));
  }
  return false;
}

void characterShow(swtAnimation* figure, const clsObject& owner, const swtString& name, bool loop) {
  if (!characterHasAnimation(figure, owner, name) || figure->getCurrentAnimationName() == name) return;
  characterPlay(figure, owner, name, loop);
}

void characterPlay(swtAnimation* figure, const clsObject& owner, const swtString& name, bool loop) {
  if (!characterHasAnimation(figure, owner, name)) return;
  figure->setCurrentAnimation(name);
  figure->setCurrentFrame(0);
  figure->play(loop);
}

void characterQueue(swtAnimation* figure, const clsObject& owner, const swtString& name, bool loop) {
  if (characterHasAnimation(figure, owner, name)) figure->setNextAnimation(name, loop);
}

bool characterMinigameOpen() {
  return clsActorMinigameSeats::female || clsActorMinigameSeats::male || clsActorMinigameSeats::wardrobe;
}

bool characterScore(const clsObject& at, int event) {
  clsFloorLevel* level = clsFloorLevel::current();
  if (!level) return false;
  // This has to run before the text is added, because the text is built from the level's last
  // score.
  if (!level->selectScoreEvent(eScoreEvents(event), 1.0f, -1)) return false;
  level->addScoreText(int(at.getX()), int(at.getY()), level->getLastScore(), TUnit(24), level->getLastScoreText(),
                      TUnit(13));
  return true;
}

eFacing characterFacing(float dx, float dy) {
  // Screen y grows downwards, so dy is negated: a path of (0, -5) gives 90 degrees and faces away,
  // (0, 5) gives -90 and faces towards. A path of (0, 0) gives angle 0 and faces right.
  const float a = std::atan2(-dy, dx) * 180.0f / 3.1415927f;
  if (a > -45.0f && a <= 45.0f) return FACING_RIGHT;
  if (a > 45.0f && a <= 135.0f) return FACING_AWAY;
  if (a > -135.0f && a <= -45.0f) return FACING_TOWARDS;
  return FACING_LEFT;
}
