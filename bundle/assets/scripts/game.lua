-- The level screen over the level the game has made: the level under its
-- HUD (episode, score, goal, the eight scene slates), the pause and skip
-- buttons, and the season-finale banner above the screen, which slides in
-- when the season finale comes on the set. The level fills the HUD.
SWT_TRACE('game ' .. gfn_getCurrentLocationLevel())

-- No pause dialog is open: the level and the pause button open one only
-- while "pause" reads "0", which it does only once it is set.
SetState('pause', 0)

local hudFont = { '__DEFAULT', 28, Color(255, 255, 255) }
-- The level's title names its studio and number; the longest, "Courtroom
-- studio, level 10", fits before the first slate at this size.
local titleFont = { '__DEFAULT', 20, Color(255, 255, 255) }
local slateFont = { '__DEFAULT', 24, Color(255, 255, 255) }

local function OpenPause()
  if GetState('pause') == '0' then DoModal('scripts/pause.lua') end
end

-- A slate and its number, the i-th of the row.
local function Slate(i)
  local x = 250 + (i - 1) * 58
  return Group {
    Bitmap { name = "bmpGameSlate" .. i, image = "gpx/art/hud_slate_idle", x = x, y = 8, w = 48, h = 48 },
    -- The number on the clapperboard's board, below its stick.
    swtCustomText { name = "txtGameSlate" .. i, label = '#' .. i, x = x, y = 12, w = 48, h = 48,
      font = slateFont, flags = kHAlignCenter + kVAlignCenter },
  }
end

-- The end of the game, which hides the bar with the title.
local endGame = gfn_isEndGameLevel and gfn_isEndGameLevel() or false

MakeDialog {
  name = "game",
  -- The studio floor the level draws its objects and people on.
  Bitmap { name = "bmpGameFloor", image = "gpx/art/studio_floor", x = 0, y = 0, w = 960, h = 720 },
  wndGame {
    name = "wndGame", x = 0, y = 0, w = 960, h = 720,
    -- In a bonus level the screen moves the bar right; this piece of it,
    -- under the bar otherwise, stays at the screen's edge (not in the end
    -- game, which hides the bar). The level's title rides in the bar and
    -- reaches, where a bonus level hides the slates, to the bar's middle.
    swtCustomImage { name = "bmpGameBonusBarEdge", image = "gpx/art/hud_bonus_edge", x = 0, y = 0, w = 84, h = 64,
      visible = not endGame },
    Bitmap { name = "bmpGameBaseHud", image = "gpx/art/hud_bar", x = 0, y = 0, w = 960, h = 64,
      swtCustomText { name = "txtGameEpisodie", label = "txtGameEpisodie", x = 12, y = 8, w = 480, h = 48,
        font = titleFont, flags = kVAlignCenter },
    },
    Slate(1), Slate(2), Slate(3), Slate(4), Slate(5), Slate(6), Slate(7), Slate(8),
    Bitmap { name = "bmpGameSlateTop", image = "gpx/art/hud_slate_top", x = 720, y = 70, w = 64, h = 64 },
    swtCustomText { name = "txtGameSlateTop", label = '#0', x = 720, y = 84, w = 64, h = 50,
      font = slateFont, flags = kHAlignCenter + kVAlignCenter },
    swtCustomText { name = "txtPoints", label = "txtGamePoints", x = 720, y = 4, w = 110, h = 28,
      font = { '__DEFAULT', 20, Color(255, 255, 255) } },
    swtCustomText { name = "txtGameScoreValue", label = '#0', x = 720, y = 28, w = 110, h = 32, font = hudFont },
    -- The goal under the bar, over whatever the studio's backdrop shows
    -- there: a dark outline keeps its pale letters readable on light sand
    -- and sky as on the dark floors.
    swtCustomText { name = "txtGameGoal", label = "txtGameGoal", x = 500, y = 70, w = 210, h = 40,
      font = { '__DEFAULT', 24, Color(255, 240, 160) }, border = 2, borderColor = Color(40, 30, 20) },
    swtCustomButton {
      name = "btnGamePause", x = 876, y = 4, w = 76, h = 56, graphics = { "hud_button_pause" },
      label = "hud_pause", font = { '__DEFAULT', 20, Color(20, 20, 20) }, command = OpenPause,
    },
    swtCustomButton {
      name = "btnGameSkip", x = 836, y = 666, w = 116, h = 52, graphics = { "hud_button_skip" },
      label = "btnGameSkip", font = { '__DEFAULT', 24, Color(20, 20, 20) },
      command = function() if gfn_skipTutorialLevel then gfn_skipTutorialLevel() end end,
    },
    -- The banner says in words what comes, for a moment: it slides down
    -- over the slates and goes back up.
    Bitmap { name = "bmpGameSeasonFinale", image = "gpx/art/hud_season_finale", x = 280, y = -60, w = 400, h = 60,
      swtCustomText { name = "txtGameSeasonFinale", label = "event_climaxscene_reached", x = 0, y = 0, w = 400, h = 60,
        font = { '__DEFAULT', 32, Color(255, 255, 255) }, flags = kHAlignCenter + kVAlignCenter },
    },
  },
}

-- ---- The end of the game: the credits roll over the floor
-- The end-of-game level publishes gfn_isEndGameLevel before this script runs;
-- its credits window lies beside the level screen, over the floor and the
-- HUD, and rolls the credits once from the foot of the screen, stopping
-- with their last lines, the thanks and the farewell, in view.
if endGame then
  MakeDialog {
    -- A shade under the rolling credits keeps them readable over the floor;
    -- the level screen hides it with the credits when the finale begins.
    Bitmap { name = "bmpCreditsShade", image = "gpx/art/credits_shade", x = 180, y = 0, w = 600, h = 720 },
    wndCredits {
      name = "wndCreditsWindow", x = 80, y = 0, w = 800, h = 720,
      file = "credits.txt", font = "", fontsize = 28, fontcolor = Color(255, 255, 255),
      headercolor = Color(255, 215, 120), headersize = 30,
      sectioncolor = Color(140, 200, 255), sectionsize = 36,
      slotheight = 720, time = 6000, loop = false, stopy = 800,
    },
  }
end
