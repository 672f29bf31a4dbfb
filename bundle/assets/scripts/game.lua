-- The level screen, in its least form until the level screen is built: it
-- names the level the game has made (location and level, counted from 1).
local current = gfn_getCurrentLocationLevel()
local location = (current - current % 10) / 10 + 1
local level = current % 10 + 1
SWT_TRACE('game ' .. current)

MakeDialog {
  name = "game",
  Bitmap { name = "bmpGame", image = "gpx/art/screen_game", x = 0, y = 0, w = 960, h = 640 },
  Text {
    name = "lblLevelName", label = '#' .. GetString('game_level_name', location, level), x = 0, y = 280, w = 960, h = 80,
    font = { '__DEFAULT', 56, Color(255, 255, 255) },
  },
}
