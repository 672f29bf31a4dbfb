// What a player sees of the system's alert over the game (hostkit draws it,
// as the phone's system does): a light card in the middle of the screen
// whose button is a blue bar across its foot. Its button found in a frame
// looked at, and, for a scripted run whose frames are not looked at, where
// the system lays it out.
#pragma once

#include <string>
#include <vector>

#include "e2e/front_end_screens.h"
#include "e2e/game_probe_run.h"
#include "e2e/services_sight.h"
#include "hostkit/alert_view.h"

namespace e2e {

constexpr unsigned kAlertCard = 0xF2F2EE, kAlertButton = 0x2D6CDF;

// The button of the alert on the frame looked at; nothing when none shows.
inline FrameRegion AlertButton(const FloorSight& player) { return player.Find(kAlertButton, kWholeFrame, 4000); }

// The button of an alert with that title and message on the game's screen,
// in its pixels: where the system lays it out.
inline Rect AlertButtonOf(const std::string& title, const std::string& message) {
  hostkit::AlertView(title, message, "OK").Show();
  const hostkit::Rect r = hostkit::AlertView::ButtonFrame({960, 720});
  hostkit::AlertView::ClearShown();
  return Rect{int(r.origin.x), int(r.origin.y), int(r.origin.x + r.size.width), int(r.origin.y + r.size.height)};
}

// The run showed exactly this alert, once, and the player answered it.
inline void ExpectAlertShownAndAnswered(const RunResult& result, const std::string& title,
                                        const std::string& message) {
  EXPECT_EQ(result.Lines("alert: "), std::vector<std::string>{"alert: \"" + title + "\": " + message + " [OK]"})
      << result.output;
  EXPECT_EQ(result.Lines("alert answered: "), std::vector<std::string>{"alert answered: \"" + title + "\" [OK]"})
      << result.output;
}

// A live game with the front end's probe strip (front_end_run.h) and this
// Lua run before it starts.
inline void ProbeTheFrontEnd(LiveGame& game, const std::string& lua) {
  PreloadGameProbe(game);
  game.AfterMain(std::string(FrontEndProbeLua()) + lua);
}

// The main menu under an alert, as a player meets it: the alert seen over
// the menu; a tap on the menu's player key held by it (the player dialog
// does not open); the alert answered by a tap on its button and gone; the
// menu then answering a tap on the probe strip. Frames <name>_alert, _held,
// _answered.
inline void AnswerTheAlertOverTheMenu(LiveGame& game, FloorSight& player, const std::string& name) {
  player.Look(1500, name + "_alert");
  const FrameRegion ok = AlertButton(player);
  ASSERT_TRUE(ok.Found()) << "the alert " << player.Where();
  EXPECT_TRUE(player.Find(kAlertCard, kWholeFrame, 20000).Found()) << player.Where();
  E2E_FIND(switchPlayer, player, kFrontKey, kMenuTopMiddle, 2000);
  player.Tap(switchPlayer);
  player.Look(800, name + "_held");
  EXPECT_TRUE(AlertButton(player).Found()) << "the alert waits " << player.Where();
  EXPECT_FALSE(player.Find(kDialogPanel, kWholeFrame, 20000).Found()) << "no player dialog " << player.Where();
  player.Tap(ok);
  player.Look(800, name + "_answered");
  EXPECT_FALSE(AlertButton(player).Found()) << player.Where();
  EXPECT_FALSE(player.Find(kAlertCard, kWholeFrame, 20000).Found()) << player.Where();
  EXPECT_TRUE(player.Find(kFrontKey, kMenuTopMiddle, 2000).Found()) << "the menu " << player.Where();
  EXPECT_FALSE(player.Find(kDialogPanel, kWholeFrame, 20000).Found()) << "no player dialog " << player.Where();
  game.TapAt(game.Now() + 100, kProbeX * 2, kProbeY * 2);
}

}  // namespace e2e
