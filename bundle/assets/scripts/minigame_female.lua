-- The hair and makeup mini-game (the level opens it for an actress at a
-- hair or makeup station): a column of hair styles or eye colours on the
-- left, hair colours or lip colours on the right, the wanted look in the
-- bubble, her face in the middle, and Done.
local parts = ReadFile('scripts/minigame_common.lua')

-- Without an actress the mode comes from here: 0 hair, 1 makeup.
minigame = minigame or 0

local screen = {
  name = "wndMinigameFemale", x = 0, y = 0, w = 960, h = 720,
  parts.background(),
  parts.correct(),
  parts.title("minigame_female_title"),
  parts.preview(),
  Bitmap { name = "female_face", x = 330, y = 160, w = 240, h = 300 },
  parts.done("btnMinigameFemaleDone", function() gfn_minigameFemaleDone() end),
}
parts.column(screen, "btnMinigameFemaleLeft", 40, function(i) gfn_minigameFemaleLeft(i) end)
parts.column(screen, "btnMinigameFemaleRight", 820, function(i) gfn_minigameFemaleRight(i) end)

MakeDialog { name = "minigame_female", wndMinigameFemale(screen) }
