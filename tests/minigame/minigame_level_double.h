// A stand-in for the level in the mini-game screens' tests: keeps the score
// events, score texts, closes and tutorial hooks in order, answers the
// tutorial's gate as told, offers the set a test gives, and makes recording
// tutorials for the screens. The real level replaces it once it exists.
#pragma once

#include <string>
#include <vector>

#include "game/data/dt_location_records.h"
#include "minigame/minigame_level_services.h"

namespace zvtest {

class MinigameLevelDouble : public clsMinigameLevel {
 public:
  // A screen's own tutorial: counts its steps; holds the game while told.
  class Tutorial : public clsMinigameTutorial {
   public:
    explicit Tutorial(MinigameLevelDouble* level) : mLevel(level) {}
    void onUpdate(int& ms) override {
      ++mLevel->tutorialSteps;
      if (mLevel->tutorialHolds) ms = 0;
    }

   private:
    MinigameLevelDouble* mLevel;
  };

  MinigameLevelDouble() { setCurrent(this); }
  ~MinigameLevelDouble() override { setCurrent(nullptr); }

  int selectScoreEvent(int event, float, int) override {
    events.push_back(event);
    return 1;
  }
  void addScoreText(int, int, int score, int, swtString text, int) override {
    scoreTexts.push_back(std::to_string(score) + " " + text.get_utf8());
  }
  int getLastScore() override { return 80; }
  swtString getLastScoreText() override { return "Perfect"; }
  void closeMinigame() override { ++closes; }
  bool checkMinigameFinish(clsSceneActor*) override { return finishAllowed; }
  void onMinigameFinish(clsSceneActor*) override { ++finishes; }
  dtSet* getCurrentDataSet() override { return set; }
  clsMinigameTutorial* makeMinigameTutorial(const swtString& file, QL51::TWindow*) override {
    tutorials.push_back(file.get_utf8());
    return new Tutorial(this);
  }

  std::vector<int> events;
  std::vector<std::string> scoreTexts;
  std::vector<std::string> tutorials;
  int closes = 0;
  int finishes = 0;
  int tutorialSteps = 0;
  bool tutorialHolds = false;
  bool finishAllowed = true;
  dtSet* set = nullptr;
};

}  // namespace zvtest
