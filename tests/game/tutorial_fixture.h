// What the tutorial's tests share: the application on the real window
// manager with the tutorial button's four looks, a panel image and the
// panel sound catalogued, a string table with the tutorial's keys, a modal
// window that adopts the tutorial's windows, a stand-in for the level that
// records what the tutorial asks of it, and tutorial files written from
// text.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/level/cls_tutorial_level.h"
#include "game/level/tutorial_level_services.h"
#include "razu5/framework_widget_fixture.h"
#include "support/string_table_file.h"
#include "zv/game_state.h"
#include "zv/string_table.h"

namespace zvtest {

// Records each call as a word ("skip", "propblink 3 1", ...).
class TutorialLevelDouble : public clsTutorialLevelServices {
 public:
  void skipTutorial() override {
    calls.push_back("skip");
    if (tutorial) tutorial->skip();
  }
  void setPropBlink(int id, bool on) override { Say("propblink", id, on); }
  void setScriptBlink(int id, bool on) override { Say("scriptblink", id, on); }
  void setPropHide(bool hide) override { Say("hideprops", hide); }
  void setObjectGlow(eSceneItem kind, bool on) override { Say("glow", kind, on); }
  void setObjectGlowStar(eSceneItem kind, bool on) override { Say("glowstar", kind, on); }
  void breakFurniture(eSceneItem kind) override { Say("break", kind); }
  void addFan(bool forced) override { Say("fan", forced); }
  void addCritic() override { calls.push_back("critic"); }
  void enableFreeHelper(eSceneItem helper) override { Say("helper", helper); }
  void setHungrymanRestPosition(int id) override { Say("hungryman", id); }
  bool isPropOfCurrentSet(int id, const swtString& name) override { return id == propId && name == propName; }
  int getCriticState(clsObject*) override { return criticState; }

  std::vector<std::string> calls;
  // The level's skip goes on to the tutorial's, as the level's does.
  clsTutorialLevel* tutorial = nullptr;
  int propId = 3;
  swtString propName = "prop_lamp";
  int criticState = 0;

 private:
  template <class... Values>
  void Say(const char* word, Values... values) {
    std::string line = word;
    for (int v : {int(values)...}) line += " " + std::to_string(v);
    calls.push_back(line);
  }
};

class TutorialTest : public FrameworkWidgetFixture {
 protected:
  static constexpr int kButtonW = 100, kButtonH = 40;

  void SetUp() override {
    for (const char* name : {"medium_n", "medium_d", "medium_h", "medium_i"}) {
      images.push_back(Solid(name, kButtonW, kButtonH, QL51::TColor32(0xFF808080u)));
    }
    images.push_back(Solid("panel", 200, 100, QL51::TColor32(0xFFF0E0C0u)));
    sounds.push_back("snd_tutorial_panel");
    FrameworkWidgetFixture::SetUp();
    WriteFile(services->UserDir() + "/tutorial_strings.xml",
              StringTableFile({{"tut_hello", "Hello there"}, {"tut_ok", "OK"}, {"tut_two", "Second"}}));
    app->getStringTable()->MergeStringTable("user:tutorial_strings.xml");
    modal = Push("level", QL51::TRect(0, 0, kWidth, kHeight));
  }
  void TearDown() override {
    tutorial.reset();
    FrameworkWidgetFixture::TearDown();
  }

  // A tutorial file of that body (inside "tutorial") under a new name.
  swtString File(const std::string& body) {
    const std::string name = "tutorial" + std::to_string(++files) + ".txt";
    WriteFile(services->UserDir() + "/" + name, "<?xml version=\"1.0\"?><tutorial>" + body + "</tutorial>");
    return swtString(("user:" + name).c_str());
  }
  // Loads the body into `tutorial` with the level double and the modal.
  clsTutorialLevel& Load(const std::string& body, bool contextual = false, bool withLevel = true) {
    tutorial.reset(new clsTutorialLevel(withLevel ? &level : nullptr, File(body), contextual, modal));
    level.tutorial = tutorial.get();
    return *tutorial;
  }
  // One tutorial frame of `ms`; what is left of the frame time.
  int Step(int ms) {
    int time = ms;
    tutorial->onUpdate(time);
    return time;
  }
  static std::string State(const char* key) {
    QL51::TGameState* states = QL51::TGameState::GetInstance();
    return states ? states->GetState(key).get_utf8() : "<none>";
  }
  static int Number(const char* key) { return std::atoi(State(key).c_str()); }

  TutorialLevelDouble level;
  std::unique_ptr<clsTutorialLevel> tutorial;
  QL51::TWindow* modal = nullptr;
  int files = 0;
};

}  // namespace zvtest
