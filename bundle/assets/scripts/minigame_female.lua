-- The hair and makeup mini-game (the level opens it for an actress at a
-- hair or makeup station): a column of hair styles or eye colours on the
-- left, hair colours or lip colours on the right, the wanted look in the
-- bubble, her face in the middle, and Done. The screen shuffles the
-- buttons; each keeps its name and its option.

-- Without an actress the mode comes from here: 0 hair, 1 makeup.
minigame = minigame or 0

local titleFont = { '__DEFAULT', 40, Color(255, 255, 255) }
local buttonFont = { '__DEFAULT', 30, Color(20, 20, 20) }

MakeDialog {
  name = "minigame_female",
  wndMinigameFemale {
    name = "wndMinigameFemale", x = 0, y = 0, w = 960, h = 640,
    Bitmap { name = "bmpMinigameBackground", image = "gpx/art/minigame_background", x = 0, y = 0, w = 960, h = 640 },
    Bitmap { name = "bmpMinigameCorrect", image = "gpx/art/minigame_correct", x = 620, y = 420, w = 120, h = 120 },
    Text { name = "minigame_female_title", label = "#", x = 160, y = 0, w = 640, h = 50, font = titleFont },
    swtCustomButton {
      name = "btnMinigameFemaleLeft0", x = 40, y = 40, w = 100, h = 100,
      graphics = { "minigame_option_button" }, command = function() gfn_minigameFemaleLeft(0) end,
    },
    swtCustomButton {
      name = "btnMinigameFemaleLeft1", x = 40, y = 150, w = 100, h = 100,
      graphics = { "minigame_option_button" }, command = function() gfn_minigameFemaleLeft(1) end,
    },
    swtCustomButton {
      name = "btnMinigameFemaleLeft2", x = 40, y = 260, w = 100, h = 100,
      graphics = { "minigame_option_button" }, command = function() gfn_minigameFemaleLeft(2) end,
    },
    swtCustomButton {
      name = "btnMinigameFemaleLeft3", x = 40, y = 370, w = 100, h = 100,
      graphics = { "minigame_option_button" }, command = function() gfn_minigameFemaleLeft(3) end,
    },
    swtCustomButton {
      name = "btnMinigameFemaleLeft4", x = 40, y = 480, w = 100, h = 100,
      graphics = { "minigame_option_button" }, command = function() gfn_minigameFemaleLeft(4) end,
    },
    swtCustomButton {
      name = "btnMinigameFemaleRight0", x = 820, y = 40, w = 100, h = 100,
      graphics = { "minigame_option_button" }, command = function() gfn_minigameFemaleRight(0) end,
    },
    swtCustomButton {
      name = "btnMinigameFemaleRight1", x = 820, y = 150, w = 100, h = 100,
      graphics = { "minigame_option_button" }, command = function() gfn_minigameFemaleRight(1) end,
    },
    swtCustomButton {
      name = "btnMinigameFemaleRight2", x = 820, y = 260, w = 100, h = 100,
      graphics = { "minigame_option_button" }, command = function() gfn_minigameFemaleRight(2) end,
    },
    swtCustomButton {
      name = "btnMinigameFemaleRight3", x = 820, y = 370, w = 100, h = 100,
      graphics = { "minigame_option_button" }, command = function() gfn_minigameFemaleRight(3) end,
    },
    swtCustomButton {
      name = "btnMinigameFemaleRight4", x = 820, y = 480, w = 100, h = 100,
      graphics = { "minigame_option_button" }, command = function() gfn_minigameFemaleRight(4) end,
    },
    Bitmap { name = "minigame_preview", x = 630, y = 60, w = 160, h = 150 },
    Bitmap { name = "female_face", x = 330, y = 160, w = 240, h = 300 },
    swtCustomButton {
      name = "btnMinigameFemaleDone", x = 390, y = 560, w = 180, h = 70,
      graphics = { "minigame_done_button" }, label = "minigame_done", font = buttonFont,
      command = function() gfn_minigameFemaleDone() end,
    },
  },
}
