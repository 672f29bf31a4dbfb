-- The hair and beard mini-game (the level opens it for an actor at a hair
-- station): hair styles on the left, beards on the right, the wanted look
-- in the bubble, his face in the middle, and Done. The screen shuffles the
-- buttons; each keeps its name and its option.
local titleFont = { '__DEFAULT', 40, Color(255, 255, 255) }
local buttonFont = { '__DEFAULT', 30, Color(20, 20, 20) }

MakeDialog {
  name = "minigame_male",
  wndMinigameMale {
    name = "wndMinigameMale", x = 0, y = 0, w = 960, h = 640,
    Bitmap { name = "bmpMinigameBackground", image = "gpx/art/minigame_background", x = 0, y = 0, w = 960, h = 640 },
    Bitmap { name = "bmpMinigameCorrect", image = "gpx/art/minigame_correct", x = 620, y = 420, w = 120, h = 120 },
    Text { name = "minigame_male_title", label = "#", x = 160, y = 0, w = 640, h = 50, font = titleFont },
    swtCustomButton {
      name = "minigame_button_left_0", x = 40, y = 40, w = 100, h = 100,
      graphics = { "minigame_option_button" }, command = function() gfn_minigameMaleChangeHair(0) end,
    },
    swtCustomButton {
      name = "minigame_button_left_1", x = 40, y = 150, w = 100, h = 100,
      graphics = { "minigame_option_button" }, command = function() gfn_minigameMaleChangeHair(1) end,
    },
    swtCustomButton {
      name = "minigame_button_left_2", x = 40, y = 260, w = 100, h = 100,
      graphics = { "minigame_option_button" }, command = function() gfn_minigameMaleChangeHair(2) end,
    },
    swtCustomButton {
      name = "minigame_button_left_3", x = 40, y = 370, w = 100, h = 100,
      graphics = { "minigame_option_button" }, command = function() gfn_minigameMaleChangeHair(3) end,
    },
    swtCustomButton {
      name = "minigame_button_left_4", x = 40, y = 480, w = 100, h = 100,
      graphics = { "minigame_option_button" }, command = function() gfn_minigameMaleChangeHair(4) end,
    },
    swtCustomButton {
      name = "minigame_button_right_0", x = 820, y = 40, w = 100, h = 100,
      graphics = { "minigame_option_button" }, command = function() gfn_minigameMaleChangeBeard(0) end,
    },
    swtCustomButton {
      name = "minigame_button_right_1", x = 820, y = 150, w = 100, h = 100,
      graphics = { "minigame_option_button" }, command = function() gfn_minigameMaleChangeBeard(1) end,
    },
    swtCustomButton {
      name = "minigame_button_right_2", x = 820, y = 260, w = 100, h = 100,
      graphics = { "minigame_option_button" }, command = function() gfn_minigameMaleChangeBeard(2) end,
    },
    swtCustomButton {
      name = "minigame_button_right_3", x = 820, y = 370, w = 100, h = 100,
      graphics = { "minigame_option_button" }, command = function() gfn_minigameMaleChangeBeard(3) end,
    },
    swtCustomButton {
      name = "minigame_button_right_4", x = 820, y = 480, w = 100, h = 100,
      graphics = { "minigame_option_button" }, command = function() gfn_minigameMaleChangeBeard(4) end,
    },
    Bitmap { name = "minigame_preview", x = 630, y = 60, w = 160, h = 150 },
    Bitmap { name = "male_face", x = 330, y = 160, w = 240, h = 300 },
    swtCustomButton {
      name = "btnMinigameMaleDone", x = 390, y = 560, w = 180, h = 70,
      graphics = { "minigame_done_button" }, label = "minigame_done", font = buttonFont,
      command = function() gfn_minigameMaleDone() end,
    },
  },
}
