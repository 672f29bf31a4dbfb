/*
 * Starts a contextual lesson once per player profile. FormOf turns the lesson into its script file
 * and the profile's getter and setter for it, and startTutorialLesson tests the flag, sets it and
 * makes the tutorial, which the caller then owns.
 */
#include "game/level/tutorial_lessons.h"

#include "game/level/cls_level.h"
#include "game/level/cls_tutorial_level.h"
#include "game/profile/cls_player.h"

namespace {

// Points at the file name held by clsLevel instead of copying it, so the name is read when the
// lesson starts.
struct LessonForm {
  const swtString* file;
  bool (clsPlayer::*shown)();
  void (clsPlayer::*setShown)(bool);
  bool withLevel;
};

// MINIGAME leaves the switch for the final return, which also gives every path a result.
LessonForm FormOf(eTutorialLesson lesson) {
  switch (lesson) {
    case eTutorialLesson::GARBAGE:
      return {&clsLevel::tutorialGarbage, &clsPlayer::getTutorialGarbage, &clsPlayer::setTutorialGarbage, false};
    case eTutorialLesson::HANDS_FULL:
      return {&clsLevel::tutorialHandsFull, &clsPlayer::getTutorialHandsFull, &clsPlayer::setTutorialHandsFull, false};
    case eTutorialLesson::HALF_HEART:
      return {&clsLevel::tutorialHalfHeart, &clsPlayer::getTutorialHalfHeart, &clsPlayer::setTutorialHalfHeart, true};
    case eTutorialLesson::ONION:
      return {&clsLevel::tutorialOnion, &clsPlayer::getTutorialOnion, &clsPlayer::setTutorialOnion, true};
    case eTutorialLesson::MINIGAME:
      break;
  }
  return {&clsLevel::tutorialMinigame, &clsPlayer::getTutorialMinigame, &clsPlayer::setTutorialMinigame, true};
}

}  // namespace

std::unique_ptr<clsTutorialLevel> startTutorialLesson(eTutorialLesson lesson, clsPlayer* player,
                                                      clsTutorialLevelServices* level, QL51::TWindow* parent) {
  // Without a player there is no flag to test or set.
  if (!player) return nullptr;
  const LessonForm form = FormOf(lesson);
  // A second call for the same lesson ends here, even while the first is still running.
  if ((player->*form.shown)()) return nullptr;
  (player->*form.setShown)(true);
  // Every lesson is contextual: its "endtutorial" leaves the level's own
  // tutorial running.
  return std::make_unique<clsTutorialLevel>(form.withLevel ? level : nullptr, *form.file, true, parent);
}
