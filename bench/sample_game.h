#pragma once
// The game object on the application StartSampleApplication made: a player
// "Bench" with every role cast, the sample's first location loaded, the
// random numbers seeded: what the level benchmarks build a level on.

#include <cstdlib>

#include "game/gm_spindrell.h"
#include "game/profile/cls_player.h"
#include "gui/wnd_climax_scene.h"
#include "razu5/application/swt_application.h"
#include "razu5/application/swt_settings.h"

namespace zvbench {

// The application owns the game object.
inline gmSpindrell* StartSampleGame(unsigned seed) {
  swtApplication::mInstance->getSettings()->createNewUser("Bench");
  gmSpindrell* game = new gmSpindrell();
  swtApplication::mInstance->setGame(game);
  game->loadGameSettings("config.xml");
  game->loadLocationSettings(0);
  for (const dtRoles& role : game->dataRoles) game->getPlayer()->setActorForRol(role.id, role.actorId);
  std::srand(seed);
  wndClimaxScene::setIndex = -1;
  return game;
}

}  // namespace zvbench
