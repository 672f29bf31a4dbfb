#pragma once
// The contextual lessons: short tutorials a level starts the first time a
// situation arises (a full bin, full hands, an actor down to half a heart,
// an onion wish, a mini-game). Each is shown once per player profile: the
// profile remembers it as soon as it starts, so a restart does not show it
// again.

#include <memory>

namespace QL51 {
class TWindow;
}
class clsPlayer;
class clsTutorialLevel;
class clsTutorialLevelServices;

enum class eTutorialLesson { GARBAGE, HANDS_FULL, HALF_HEART, ONION, MINIGAME };

// The lesson's tutorial, made from its file (the game data's names in
// clsLevel), with the profile's flag set; null when the player has seen it
// or there is no player. The garbage and hands-full lessons run without the
// level; the others end without ending the level's main tutorial.
// `parent` adopts its windows (null: the level screen).
std::unique_ptr<clsTutorialLevel> startTutorialLesson(eTutorialLesson lesson, clsPlayer* player,
                                                      clsTutorialLevelServices* level,
                                                      QL51::TWindow* parent = nullptr);
