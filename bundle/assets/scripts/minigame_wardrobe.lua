-- The wardrobe mini-game (the level opens it for an actor at a wardrobe):
-- the actor in the middle, the wanted cloth in the bubble, buttons to step
-- through the set's clothes, and Done.
local parts = ReadFile('scripts/minigame_common.lua')
-- The buttons' one picture serves both ways; the caption tells which.
local arrowFont = { '__DEFAULT', 64, Color(60, 40, 30) }

MakeDialog {
  name = "minigame_wardrobe",
  wndMinigameWardrobe {
    name = "wndMinigameWardrobe", x = 0, y = 0, w = 960, h = 720,
    parts.background(),
    parts.correct(),
    parts.title("minigame_wardrobe_title"),
    parts.preview(),
    swtCustomButton {
      name = "btnMinigameWardrobeLeft", x = 150, y = 300, w = 110, h = 110,
      graphics = { "minigame_arrow_button" }, label = '#<', font = arrowFont,
      command = function() gfn_minigameWardrobeLeft() end,
    },
    swtCustomButton {
      name = "btnMinigameWardrobeRight", x = 700, y = 300, w = 110, h = 110,
      graphics = { "minigame_arrow_button" }, label = '#>', font = arrowFont,
      command = function() gfn_minigameWardrobeRight() end,
    },
    parts.done("btnMinigameWardrobeDone", function() gfn_minigameWardrobeDone() end),
  },
}
