-- The hair and beard mini-game (the level opens it for an actor at a hair
-- station): hair styles on the left, beards on the right, the wanted look
-- in the bubble, his face in the middle, and Done.
local parts = ReadFile('scripts/minigame_common.lua')

local screen = {
  name = "wndMinigameMale", x = 0, y = 0, w = 960, h = 720,
  parts.background(),
  parts.correct(),
  parts.title("minigame_male_title"),
  parts.preview(),
  Bitmap { name = "male_face", x = 330, y = 160, w = 240, h = 300 },
  parts.done("btnMinigameMaleDone", function() gfn_minigameMaleDone() end),
}
parts.column(screen, "minigame_button_left_", 40, function(i) gfn_minigameMaleChangeHair(i) end,
             function(i) return "gpx/art/minigame_icon_male_hair_id" .. i end)
parts.column(screen, "minigame_button_right_", 820, function(i) gfn_minigameMaleChangeBeard(i) end,
             function(i) return "gpx/art/minigame_icon_beard_id" .. i end)

MakeDialog { name = "minigame_male", wndMinigameMale(screen) }
