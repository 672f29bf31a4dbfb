// The gameplay reports: status blocks of the game-state registry naming the
// states and timers that play has set, which the registry's handlers turn
// into analytics events or log lines.
#include <initializer_list>
#include <utility>

#include "game/gm_spindrell.h"
#include "zv/game_state.h"

namespace {

// Chooses the key a name is sent under: add-state for kState, add-timer for kTimer.
enum ReportKind { kState, kTimer };

// Sends the names of the block, not their values, in the order listed, so the values must already
// be in the registry when a report is made. The block name opens and closes the group; a name sent
// before the begin call or after the end call would fall outside it.
void Report(const char* block, std::initializer_list<std::pair<ReportKind, const char*>> values) {
  QL51::TGameState* states = QL51::TGameState::GetInstance();
  // Without a registry the report is dropped without a line.
  if (!states) return;
  states->SetState("begin-status", block);
  for (const auto& value : values) states->SetState(value.first == kState ? "add-state" : "add-timer", value.second);
  states->SetState("end-status", block);
}

}  // namespace

// Written under the hair report's block name; the value names tell them apart.
void gmSpindrell::saveMinigameMakeup() {
  // LevelNumber is the one name shared with the hair report; the others start with Makeup.
  Report("MiniGame_Hair", {{kState, "LevelNumber"},
                           {kTimer, "MakeupTime"},
                           {kState, "MakeupClicks"},
                           {kState, "MakeupEyeEndState"},
                           {kState, "MakeupLipsEndState"}});
}

// Five names make seven calls to the registry: begin-status, then four add-state and one add-timer
// in list order, then end-status.
void gmSpindrell::saveMinigameHair() {
  Report("MiniGame_Hair", {{kState, "LevelNumber"},
                           {kTimer, "HairTime"},
                           {kState, "HairClicks"},
                           {kState, "HairShapeEndState"},
                           {kState, "HairColorEndState"}});
}

void gmSpindrell::saveMinigameDress() {
  Report("MiniGame_Dress",
         {{kState, "LevelNumber"}, {kTimer, "DressTime"}, {kState, "DressClicks"}, {kState, "DressEndState"}});
}

void gmSpindrell::saveUpgradePurchase() {
  // There is no timer here: all five names go out under add-state.
  Report("UpgradePurchase", {{kState, "LevelNumber"},
                             {kState, "ItemName"},
                             {kState, "ItemCost"},
                             {kState, "MoneyLeft"},
                             {kState, "PurchaseOrder"}});
}

void gmSpindrell::saveUpgradeExit() {
  // The start and end figures go out as separate states; no difference is worked out here.
  Report("UpgradeExit", {{kState, "LevelNumber"},
                         {kState, "MoneyStart"},
                         {kState, "MoneyEnd"},
                         {kState, "NumUpgradeStart"},
                         {kState, "NumUpgradeEnd"},
                         {kState, "AffordFuncUpgrade"}});
}

void gmSpindrell::saveTutorialTextExit() {
  // TutorialTextTime is the only timer; listed as kState it would go out under add-state instead.
  Report("TutorialTextExit", {{kState, "LevelNumber"},
                              {kState, "TutorialTextNumber"},
                              {kState, "TutorialTextExitState"},
                              {kTimer, "TutorialTextTime"},
                              {kState, "NumInvalidClick"}});
}

void gmSpindrell::saveLevelCompleteStory() {
  // Twenty names stand between the begin and end calls, and only PlayTime is a timer. The heart
  // names run from 5 down to 0 and the colour names from 2 to 5, each a state of its own.
  Report("LevelCompleteStory", {{kState, "LevelNumber"},     {kTimer, "PlayTime"},        {kState, "EndState"},
                                {kState, "SceneCount"},      {kState, "ActorCount"},      {kState, "TutorialEnd"},
                                {kState, "ScoreEarned"},     {kState, "CustomerHeart_5"}, {kState, "CustomerHeart_4"},
                                {kState, "CustomerHeart_3"}, {kState, "CustomerHeart_2"}, {kState, "CustomerHeart_1"},
                                {kState, "CustomerHeart_0"}, {kState, "Color_2"},         {kState, "Color_3"},
                                {kState, "Color_4"},         {kState, "Color_5"},         {kState, "TwoHand"},
                                {kState, "Queuing"},         {kState, "Multitask"}});
}
