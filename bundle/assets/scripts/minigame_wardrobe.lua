-- The wardrobe mini-game (the level opens it for an actor at a wardrobe):
-- the actor in the middle, the wanted cloth in the bubble, buttons to step
-- through the set's clothes, and Done.
local titleFont = { '__DEFAULT', 40, Color(255, 255, 255) }
local buttonFont = { '__DEFAULT', 30, Color(20, 20, 20) }

MakeDialog {
  name = "minigame_wardrobe",
  wndMinigameWardrobe {
    name = "wndMinigameWardrobe", x = 0, y = 0, w = 960, h = 640,
    Bitmap { name = "bmpMinigameBackground", image = "gpx/art/minigame_background", x = 0, y = 0, w = 960, h = 640 },
    Bitmap { name = "bmpMinigameCorrect", image = "gpx/art/minigame_correct", x = 620, y = 420, w = 120, h = 120 },
    Text { name = "minigame_wardrobe_title", label = "#", x = 160, y = 0, w = 640, h = 50, font = titleFont },
    swtCustomButton {
      name = "btnMinigameWardrobeLeft", x = 150, y = 260, w = 110, h = 110,
      graphics = { "minigame_arrow_button" }, command = function() gfn_minigameWardrobeLeft() end,
    },
    swtCustomButton {
      name = "btnMinigameWardrobeRight", x = 700, y = 260, w = 110, h = 110,
      graphics = { "minigame_arrow_button" }, command = function() gfn_minigameWardrobeRight() end,
    },
    Bitmap { name = "minigame_preview", x = 630, y = 60, w = 160, h = 150 },
    swtCustomButton {
      name = "btnMinigameWardrobeDone", x = 390, y = 560, w = 180, h = 70,
      graphics = { "minigame_done_button" }, label = "minigame_done", font = buttonFont,
      command = function() gfn_minigameWardrobeDone() end,
    },
  },
}
