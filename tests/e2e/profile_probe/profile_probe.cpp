// A small program on the engine and the game's own start-up steps that keeps
// a player's progress through the player profile, for the profile's
// end-to-end test. It starts the application object as the game does, loads
// the game data and the first location of the bundle, and then:
//   --write   makes the profiles "Ann" and "Bo", keeps progress for each,
//             and leaves Ann current;
//   --read    only reads.
// Either way it prints what the profile reads as "profile: " lines, then
// ends on the shell's frame limit.
#include <cstdio>
#include <string>

#include "game/gm_spindrell.h"
#include "game/profile/cls_player.h"
#include "razu5/application/swt_application.h"
#include "razu5/application/swt_settings.h"
#include "razu5/math/units.h"
#include "zv/app_bundle.h"
#include "zv/game_routines.h"
#include "zv/platform.h"
#include "zv/window_manager.h"

namespace {

clsPlayer* gPlayer = nullptr;

void Print(const std::string& line) {
  std::printf("profile: %s\n", line.c_str());
  std::fflush(stdout);
}

std::string Number(int n) { return std::to_string(n); }

// The first furniture of the location's scenery: the one whose level the
// write run raises.
const dtSceneriesFurnitures* FirstFurniture(const dtSceneries& scenery) {
  return scenery.furnitures.empty() ? nullptr : &scenery.furnitures.front();
}

void Write(swtSettings& settings, clsPlayer& player, gmSpindrell& game) {
  settings.createNewUser("Ann");
  settings.createNewUser("Bo");
  player.setMaxLevel(0, 3);
  settings.setCurrentUser(0);
  player.setMaxLevel(0, 2);
  player.setScoreLocationLevel(0, 1, 750);
  player.setScoreLocationLevel(0, 1, 600);
  for (int judge = 0; judge < 5; ++judge) {
    player.setJudgeVote(0, 0, judge, true);
    player.setJudgeVote(0, 1, judge, true);
  }
  player.isBonusShopEnable();
  player.setActorForRol(1, 4);
  player.setClimaxScene(0, 2, 3, 0, 12, 7);
  player.setTrophieClearFirstLevel();
  dtSceneries scenery = game.getLocationData()->scenery;
  if (!scenery.furnitures.empty()) scenery.furnitures.front().level = 2;
  player.setScenery(0, 2, scenery);
}

void Read(swtSettings& settings, clsPlayer& player, gmSpindrell& game) {
  Print("current " + std::string(settings.getCurrentUserName().get_utf8()) + " of " +
        Number(settings.getNumberUsers()));
  Print("max level " + Number(player.getMaxLocation()) + "," + Number(player.getMaxLevel()));
  Print("scores " + Number(player.getLastScoreLocationLevel(0, 1)) + "/" +
        Number(player.getHighScoreLocationLevel(0, 1)));
  Print("bonus store " + Number(player.isBonusShopEnable()));
  Print("role 1 actor " + Number(player.getActorFromRol(1)));
  int a, b, c, d;
  const bool stored = player.getClimaxScene(0, 2, a, b, c, d);
  Print("climax " + Number(stored) + " " + Number(a) + "," + Number(b) + "," + Number(c) + "," + Number(d));
  const dtSceneries scenery = player.getScenery(0, 2, game.getLocationData()->scenery);
  const dtSceneriesFurnitures* first = FirstFurniture(scenery);
  Print("first furniture level " + (first ? Number(first->level) : std::string("none")));
  player.setTrophieClearFirstLevel();
  std::string trophies;
  for (int id : player.getTrophiesWon()) trophies += " " + Number(id);
  Print("trophies won" + (trophies.empty() ? std::string(" none") : trophies));
  Print("Bo max level " + Number(settings.getUserInt(1, "SETTING_MAX_LOCATION", -1)) + "," +
        Number(settings.getUserInt(1, "SETTING_MAX_LEVEL", -1)));
}

bool ProbeInit(const char* commandLine) {
  swtApplication* app = swtApplication::mInstance;
  app->init(2044, false, nullptr, nullptr, nullptr, nullptr);
  auto* game = new gmSpindrell();
  app->setGame(game);
  game->loadGameSettings("config.xml");
  game->loadLocationSettings(0);
  gPlayer = new clsPlayer(game);
  const std::string line = commandLine ? commandLine : "";
  if (line.find("--write") != std::string::npos) Write(*app->getSettings(), *gPlayer, *game);
  Read(*app->getSettings(), *gPlayer, *game);
  return true;
}

bool ProbeEvent(const QL51::TEvent& event) {
  return swtApplication::mInstance && swtApplication::mInstance->onEvent(event);
}

void ProbeDraw() {
  if (QL51::TWindowManager* windows = QL51::TWindowManager::GetInstance()) windows->DrawStack();
}

void ProbeUpdate(float seconds) {
  if (swtApplication::mInstance) swtApplication::mInstance->onUpdate(seconds);
}

void ProbeShutDown() {
  delete gPlayer;
  gPlayer = nullptr;
  swtApplication::free();
}

}  // namespace

int main(int argc, char** argv) {
  QL51::zvSetDefaultBundlePath(ZV_BUNDLE_DIR);
  QL51::zvQLInit();
  swtApplication::create(TGameUnit(800), TGameUnit(600));
  swtApplication::mInstance->preInit("profileprobe", "zorvanite", "Qm7tVx2Lp9Rk", "profileprobe");
  return QL51::ZorvaniteExec(argc, argv, ProbeInit, ProbeEvent, ProbeDraw, ProbeUpdate, ProbeShutDown, false);
}
