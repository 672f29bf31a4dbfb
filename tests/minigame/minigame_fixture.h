// The mini-game screens on the real window manager and window library, on
// the built sample bundle: its catalogue, its game data with a player
// profile, the real screen scripts, actors built from the sample's records,
// a level double, and the game states the screens send.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/data/dt_game_records.h"
#include "game/gm_spindrell.h"
#include "game/scene/cls_scene_actor.h"
#include "gui/game_windows.h"
#include "minigame/drawn_looks.h"
#include "minigame/minigame_window.h"
#include "minigame_level_double.h"
#include "razu5/application/swt_settings.h"
#include "razu5/data/swt_asset_manager.h"
#include "razu5/framework_widget_fixture.h"
#include "zv/game_state.h"
#include "zv/modal_window.h"

namespace zvtest {

class MinigameFixture : public FrameworkWidgetFixture {
 protected:
  static std::vector<std::string>& States() {
    static std::vector<std::string> states;
    return states;
  }

  void SetUp() override {
    bundle = ZV_BUNDLE_DIR;
    FrameworkWidgetFixture::SetUp();
    wndRegisterGameWindowClasses(*app);
    swtAssetManager* catalogue = app->getAssetManager();
    ASSERT_TRUE(catalogue->loadXml("assets.xml", false));
    catalogue->loadAssetForGame("Spindrell", false);
    catalogue->assignAssetForGame("Spindrell");
    app->getSettings()->createNewUser("Ann");
    game = new gmSpindrell();
    game->loadGameSettings("config.xml");
    game->loadLocationSettings(0);
    app->setGame(game);
    States().clear();
    QL51::TGameState::RegisterHandler(new Recorder());
    std::srand(7);
  }

  void TearDown() override {
    actors.clear();
    level.reset();
    QL51::TGameState::Delete();
    FrameworkWidgetFixture::TearDown();
  }

  // An actor of the sample's record `actorId` in a role of the sample.
  clsSceneActor* Actor(int actorId) {
    dtActors* record = game->getDataActor(actorId);
    EXPECT_TRUE(record) << actorId;
    actors.emplace_back(new clsSceneActor(game->getDataRol(1), record, 0, false));
    return actors.back().get();
  }

  // The hair station's style (of its five, their pictures named by
  // `format`, "minigame_hair_female_id%i" or "minigame_hair_male_id%i")
  // drawn from the very file of the actor's own hair's picture
  // ("minigame_hair_<actor>"); -1 for none.
  int StyleDrawnAsOwnHair(const char* format, const std::string& actor) {
    const swtAssetManager* pictures = app->getAssetManager();
    auto file = [&](const swtString& name) { return std::string(mgPictureFile(pictures, name).get_utf8()); };
    int style = -1;
    for (int i = 0; i < 5; ++i) {
      if (file(swtString::getFormatted(format, i)) == file(swtString(("minigame_hair_" + actor).c_str()))) style = i;
    }
    return style;
  }

  // Opens the screen script as the level does, in the UI coroutine.
  void Open(const char* script) {
    // The coroutine of a screen closed just now may still be winding up.
    for (int i = 0; i < 20 && manager->GetScript()->CoroutineWaiting(); ++i) Frames(1, 10);
    ASSERT_TRUE(Lua(std::string("return function() DoModal('") + script + "') end"));
    Frames(1, 10);
  }
  template <class T>
  T* Screen(const char* name) {
    QL51::TModalWindow* top = manager->GetTopModalWindow();
    QL51::TWindow* window = top ? top->GetChildWindow(name, -1) : nullptr;
    return window ? window->GetCast<T>() : nullptr;
  }
  // The name of the top modal window ("" when none).
  std::string TopModal() {
    QL51::TModalWindow* top = manager->GetTopModalWindow();
    return top ? top->GetName().get_utf8() : "";
  }
  // The frames of `step` ms until `done` holds, at most `limit` of them;
  // how many it took (limit + 1 when it never held).
  template <class Done>
  int FramesUntil(Done done, int limit, unsigned step = 50) {
    for (int i = 1; i <= limit; ++i) {
      Frames(1, step);
      if (done()) return i;
    }
    return limit + 1;
  }
  bool Sent(const std::string& state) const {
    for (const std::string& s : States()) {
      if (s == state) return true;
    }
    return false;
  }

  gmSpindrell* game = nullptr;
  std::unique_ptr<MinigameLevelDouble> level{new MinigameLevelDouble()};
  std::vector<std::unique_ptr<clsSceneActor>> actors;

 private:
  class Recorder : public TGameStateHandler {
   public:
    bool SetState(const char* key, const char* value) override {
      States().push_back(std::string(key) + "=" + value);
      return false;
    }
  };
};

}  // namespace zvtest
