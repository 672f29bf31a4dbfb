// The look games as a player meets them on the floor: where their screens
// (minigame_common.lua, the screens' set-up) draw what a test looks at or
// taps, in pixels, and a strip on the level screen's left edge that seats
// the actors a test names for their games, as their stations would.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "e2e/floor_sight.h"
#include "e2e/frame_regions.h"

namespace e2e {

// The screens' background.
constexpr unsigned kLookGameBackground = 0x3B2E4A;
// The choices' tiles: the top left corners of the left and the right
// column's first tiles, the step down to the next tile, their size.
constexpr int kLookTileLeftX = 40, kLookTileRightX = 820, kLookTileTopY = 40, kLookTileStep = 110, kLookTile = 100;
// Done, and the wardrobe's button for the next cloth.
constexpr int kLookDoneX = 480, kLookDoneY = 665, kLookNextClothX = 755, kLookNextClothY = 355;
// The face on the close-up; the figure at the wardrobe.
constexpr FrameBox kLookFace = {330, 160, 570, 460}, kLookWardrobeFigure = {420, 240, 540, 480};

// Whether a look game's screen covers the frame looked at.
inline bool InALookGame(const FloorSight& eye) { return eye.Find(kLookGameBackground, kWholeFrame, 20000, 4).Found(); }

// The seats strip, in pixels: a tap there seats the next actor.
constexpr int kSeatStripX = 8, kSeatStripY = 370;

// Lua for the game's start: each tap on the strip seats the next of
// `seats` (a game: "female", "male", "makeup" or "wardrobe"; the actor by
// name, or "" for the first the game takes) and prints "seated <actor, or
// the game without one> <whether it was seated>".
inline std::string SeatStrip(const std::vector<std::pair<std::string, std::string>>& seats) {
  std::string list;
  for (const auto& seat : seats) {
    list += "{'" + seat.first + "'" + (seat.second.empty() ? "" : ", '" + seat.second + "'") + "}, ";
  }
  return "local seats = { " + list + "}\n" + R"(local makeDialog = MakeDialog
function MakeDialog(t)
  if t.name == 'game' then
    table.insert(t, swtCustomButton { name = 'btnSeatLookGame', x = 0, y = 320, w = 16, h = 100, command = function()
      local seat = table.remove(seats, 1)
      if seat then
        print('seated ' .. (seat[2] or seat[1]) .. ' ' .. tostring(game_probe.seatForMinigame(seat[1], seat[2])))
      end
    end })
  end
  return makeDialog(t)
end
)";
}

}  // namespace e2e
