// What a player sees of the front end's service screens (the options, More
// games, the e-mail sign-up, the notice of a newer version, the ads) in a
// live game: the sample art's colours a player's eye goes by, where on the
// screen each button lies, and the ways there from the main menu. Each way
// finds its buttons in the frame it looks at (FloorSight) and leaves the
// screen it reaches on the last frame looked at.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/floor_sight.h"
#include "support/file_bytes.h"

namespace e2e {

// The keys of the main menu, the player dialog and the options (one colour,
// told apart by where they lie), Play, the dialogs' panel, the switches of
// the options on and off, the sliders' knob (lit under the finger), the pause dialog's panel and
// keys, the comic's Skip, the back key, the More games panel's body and its
// first game's icon, the sign-up's envelope, the map's ground, the name
// entry's field.
constexpr unsigned kFrontKey = 0x8DB6CD, kPlayKey = 0xF2A541, kDialogPanel = 0x2F3B52;
constexpr unsigned kSwitchOn = 0x6FBF73, kSwitchOff = 0x8C8C8C, kKnob = 0xF2A541, kKnobLit = 0xFFD27A;
constexpr unsigned kPauseDialogPanel = 0x2E4A6B, kPauseKey = 0xF2A541, kComicSkipKey = 0xBF6F6F;
constexpr unsigned kBackKey = 0xBF9F6F, kPanelBody = 0x666666, kFirstGameIcon = 0xF7C6D9;
constexpr unsigned kEnvelope = 0xF5F0DC, kMapGround = 0x4B7F52, kHudPause = 0xE8E8E8, kNameEntryField = 0xF2F2E6;
// What the stand-in ad network paints: a full-screen ad's backdrop and card.
constexpr unsigned kAdBackdrop = 0x1B2631, kAdCard = 0xE8C547;

// Parts of the screen.
constexpr FrameBox kMenuTopRight = {660, 0, 960, 120}, kMenuTopMiddle = {380, 0, 660, 120};
constexpr FrameBox kMenuBottomRight = {640, 580, 960, 720};
// The dialogs' panel (640 x 560 at 160, 80) and its parts.
constexpr FrameBox kPanelLowerLeft = {160, 500, 480, 640}, kPanelLowerRight = {480, 500, 800, 640};
constexpr FrameBox kSoundSwitchArea = {160, 400, 480, 520}, kMusicSwitchArea = {480, 400, 800, 520};
constexpr FrameBox kEffectsSliderArea = {160, 200, 800, 300}, kMusicSliderArea = {160, 300, 800, 400};

// A thing found in the frame looked at, or the test stops there.
#define E2E_FIND(region, sight, ...)                          \
  const FrameRegion region = (sight).Find(__VA_ARGS__);       \
  ASSERT_TRUE(region.Found()) << #region " " << (sight).Where()

// A slider's knob in a part of the screen, lit or not.
inline FrameRegion Knob(const FloorSight& player, FrameBox area) {
  const FrameRegion knob = player.Find(kKnob, area, 300);
  return knob.Found() ? knob : player.Find(kKnobLit, area, 300);
}

// From the main menu to the options: its key at the top right.
inline void MenuToOptions(FloorSight& player) {
  player.Look(2500, "menu");
  E2E_FIND(options, player, kFrontKey, kMenuTopRight, 2000);
  player.Tap(options);
  player.Look(1000, "options");
}

// The e-mail sign-up offered to a new player, answered No thanks (the right
// key under the address field).
inline void NoThanksToTheSignUp(FloorSight& player, const std::string& frames = "") {
  player.Look(600, frames + "email_signup");
  E2E_FIND(envelope, player, kEnvelope, kWholeFrame, 3000, 6);
  E2E_FIND(noThanks, player, kFrontKey, kPanelLowerRight, 2000);
  player.Tap(noThanks);
}

// A first start, after Play: the name entry asks who is playing; the name
// typed, its OK (the left of the two keys under the field), and No thanks
// to the e-mail sign-up the new player is then offered.
inline void NameTheFirstPlayer(FloorSight& player, const std::string& name, const std::string& frames = "") {
  player.Look(1000, frames + "name_entry");
  E2E_FIND(field, player, kNameEntryField, kWholeFrame, 5000);
  player.Type(name);
  player.Look(400, frames + "name_typed");
  std::vector<FrameRegion> keys =
      ColourPieces(player.Frame(), kFrontKey, {field.left - 40, field.bottom, field.right + 41, field.bottom + 200}, 2000, 4);
  ASSERT_EQ(keys.size(), 2u) << "OK and Cancel under the field " << player.Where();
  player.Tap(keys[0].left < keys[1].left ? keys[0] : keys[1]);
  NoThanksToTheSignUp(player, frames);
}

// From the main menu into the first level, as a new player: Play, the name
// entry and the e-mail sign-up of a first start, the comic's Skip, the goal
// summary's OK.
inline void MenuToFirstLevel(FloorSight& player) {
  player.Look(2500, "menu");
  E2E_FIND(play, player, kPlayKey, kWholeFrame, 2000);
  player.Tap(play);
  NameTheFirstPlayer(player, "Tessaly");
  if (::testing::Test::HasFatalFailure()) return;
  player.Look(2500, "comic");
  E2E_FIND(skip, player, kComicSkipKey, kWholeFrame, 2000);
  player.Tap(skip);
  player.Look(1600, "goal_summary");
  E2E_FIND(ok, player, kSightGreenButton, kWholeFrame, 2000);
  player.Tap(ok);
  player.Look(1000, "level");
}

// The level's pause key, at the top right of its bar, and the pause dialog.
inline void PauseTheLevel(FloorSight& player) {
  E2E_FIND(pause, player, kHudPause, FrameBox{800, 0, 960, 70}, 1000);
  player.Tap(pause);
  player.Look(800, "pause");
}

// The sample's settings with their ads switch off, in the run's own copy
// of the bundle.
inline void TurnTheAdsOff(const std::string& bundle) {
  const std::string path = bundle + "/assets/settings.xml";
  std::string settings = zvtest::ReadFile(path);
  const std::string on = "<ads>1</ads>";
  ASSERT_NE(settings.find(on), std::string::npos);
  settings.replace(settings.find(on), on.size(), "<ads>0</ads>");
  zvtest::WriteFile(path, settings);
}

}  // namespace e2e
