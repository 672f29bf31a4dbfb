// What a player sees of the system's alert over the game (hostkit draws it,
// as the phone's system does): a light card in the middle of the screen,
// bordered in dark grey, whose button is a blue bar across its foot. Its
// button found in a frame looked at, and, for a scripted run whose frames
// are not looked at, where the system lays it out. The game's alerts about
// the saved game, as the player reads them.
#pragma once

#include <string>
#include <vector>

#include "e2e/front_end_screens.h"
#include "e2e/game_probe_run.h"
#include "e2e/services_sight.h"
#include "hostkit/alert_view.h"

namespace e2e {

constexpr unsigned kAlertCard = 0xF2F2EE, kAlertBorder = 0x4A4A4A, kAlertButton = 0x2D6CDF;
constexpr unsigned kAlertTitleInk = 0x111111, kAlertButtonWord = 0xFFFFFF;

struct AlertText {
  std::string title, message;
};
const AlertText kCannotSaveAlert = {
    "Progress cannot be saved",
    "Your progress cannot be saved on this device just now; its storage may be full. You can go on playing, but what "
    "you do from now on is not kept."};
const AlertText kReadOnlyAlert = {
    "Progress cannot be kept here",
    "Your players are shown as they were saved, but the folder that holds them can be read and not written. You can "
    "go on playing, but what you do from now on cannot be kept there."};
// The read-only folder's alert after a damaged file there: no player shows.
const AlertText kReadOnlyAfreshAlert = {
    "Progress cannot be kept here",
    "The folder that holds your progress can be read and not written. You can go on playing, but what you do from now "
    "on cannot be kept there."};
const AlertText kDamagedAlert = {
    "Saved progress was damaged",
    "The saved progress on this device was damaged and could not be read. It has been kept aside as it was, and the "
    "game starts afresh."};
// A damaged file that could not be moved aside.
const AlertText kDamagedLeftAlert = {
    "Saved progress was damaged",
    "The saved progress on this device was damaged and could not be read. It has been left as it was, and the game "
    "starts afresh."};

// The button of the alert on the frame looked at; nothing when none shows.
inline FrameRegion AlertButton(const FloorSight& player) { return player.Find(kAlertButton, kWholeFrame, 4000); }

// The card of the alert on the frame looked at (inside its border, above
// its button); nothing when none shows.
inline FrameRegion AlertCard(const FloorSight& player) { return player.Find(kAlertCard, kWholeFrame, 20000); }

// The alert on the frame looked at, drawn whole: its card within the frame
// with its border above it and below its button, the title's first line at
// its top, the button across its foot with its word on it. The button, or
// nothing (with a failure) when no alert shows whole.
inline FrameRegion AlertSeenWhole(const FloorSight& player) {
  const hostkit::Image& frame = player.Frame();
  const FrameRegion card = AlertCard(player), ok = AlertButton(player);
  if (!card.Found() || !ok.Found()) {
    ADD_FAILURE() << "no alert with its button: card " << card.Describe() << ", button " << ok.Describe() << " "
                  << player.Where();
    return {};
  }
  bool whole = true;
  auto expect = [&whole, &player](bool met, const char* what) {
    EXPECT_TRUE(met) << what << " " << player.Where();
    whole = whole && met;
  };
  expect(PixelOf(frame, card.MiddleX(), card.top - 1) == kAlertBorder, "the card's top edge");
  expect(PixelOf(frame, ok.MiddleX(), ok.bottom + 1) == kAlertBorder, "the card's foot under its button");
  expect(ok.top > card.bottom && ok.left >= card.left - 1 && ok.right <= card.right + 1, "the button across the foot");
  expect(PixelsOf(frame, kAlertTitleInk, FrameBox{card.left, card.top, card.right + 1, card.top + 40}) > 40,
         "the title's first line");
  expect(PixelsOf(frame, kAlertButtonWord, FrameBox{ok.left, ok.top, ok.right + 1, ok.bottom + 1}) > 20,
         "the button's word");
  return whole ? ok : FrameRegion{};
}

// The button of an alert with that title and message on the game's screen,
// in its pixels: where the system lays it out.
inline Rect AlertButtonOf(const AlertText& alert) {
  hostkit::AlertView(alert.title, alert.message, "OK").Show();
  const hostkit::Rect r = hostkit::AlertView::ButtonFrame({960, 720});
  hostkit::AlertView::ClearShown();
  return Rect{int(r.origin.x), int(r.origin.y), int(r.origin.x + r.size.width), int(r.origin.y + r.size.height)};
}

// The run showed exactly these alerts, in order, once each, and the player
// answered each.
inline void ExpectAlertsShownAndAnswered(const RunResult& result, const std::vector<AlertText>& alerts) {
  std::vector<std::string> shown, answered;
  for (const AlertText& alert : alerts) {
    shown.push_back("alert: \"" + alert.title + "\": " + alert.message + " [OK]");
    answered.push_back("alert answered: \"" + alert.title + "\" [OK]");
  }
  EXPECT_EQ(result.Lines("alert: "), shown) << result.output;
  EXPECT_EQ(result.Lines("alert answered: "), answered) << result.output;
}

// A live game with the front end's probe strip (front_end_run.h) and this
// Lua run before it starts.
inline void ProbeTheFrontEnd(LiveGame& game, const std::string& lua) {
  PreloadGameProbe(game);
  game.AfterMain(std::string(FrontEndProbeLua()) + lua);
}

// The main menu under alerts, as a player meets them: the first alert seen
// whole over the menu; a tap where the menu's player key lies held by it
// (the player dialog does not open); each alert answered by a tap on its button,
// the next one then seen whole in its place, with words of its own; after
// the last, none, and the menu answering a tap on the probe strip. Frames
// <name>_alert, _held, _alert2 ... and _answered.
inline void AnswerTheAlertsOverTheMenu(LiveGame& game, FloorSight& player, const std::string& name, int alerts = 1) {
  player.Look(1500, name + "_alert");
  FrameRegion ok = AlertSeenWhole(player);
  ASSERT_TRUE(ok.Found()) << "the alert " << player.Where();
  // Where the key lies, though a large card may hide it.
  game.TapAt(game.Now() + 100, (kSwitchPlayer.left + kSwitchPlayer.right) / 2,
             (kSwitchPlayer.top + kSwitchPlayer.bottom) / 2);
  player.Look(800, name + "_held");
  EXPECT_TRUE(AlertButton(player).Found()) << "the alert waits " << player.Where();
  EXPECT_FALSE(player.Find(kDialogPanel, kWholeFrame, 20000).Found()) << "no player dialog " << player.Where();
  for (int next = 2; next <= alerts; ++next) {
    const hostkit::Image answered = player.Frame();
    const FrameRegion card = AlertCard(player);
    player.Tap(ok);
    player.Look(800, name + "_alert" + std::to_string(next));
    ok = AlertSeenWhole(player);
    ASSERT_TRUE(ok.Found()) << "alert " << next << " " << player.Where();
    EXPECT_GT(PixelsChanged(answered, player.Frame(), FrameBox{card.left, card.top, card.right + 1, card.bottom + 1}),
              500)
        << "alert " << next << "'s own words " << player.Where();
  }
  player.Tap(ok);
  player.Look(800, name + "_answered");
  EXPECT_FALSE(AlertButton(player).Found()) << player.Where();
  EXPECT_FALSE(AlertCard(player).Found()) << player.Where();
  EXPECT_TRUE(player.Find(kFrontKey, kMenuTopMiddle, 2000).Found()) << "the menu " << player.Where();
  EXPECT_FALSE(player.Find(kDialogPanel, kWholeFrame, 20000).Found()) << "no player dialog " << player.Where();
  game.TapAt(game.Now() + 100, kProbeX * 2, kProbeY * 2);
}

// The live game (set up, not begun) played to the menu through its alerts
// (AnswerTheAlertsOverTheMenu), the probe strip read then and frame
// <name>_probed looked at; its result.
inline RunResult MenuThroughTheAlerts(LiveGame& game, const std::string& name, int alerts = 1) {
  game.Begin();
  FloorSight player(game);
  [&] {
    AnswerTheAlertsOverTheMenu(game, player, name, alerts);
    player.Look(500, name + "_probed");
  }();
  return game.Finish();
}

}  // namespace e2e
