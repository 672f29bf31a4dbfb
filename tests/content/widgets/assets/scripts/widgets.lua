-- A screen made of every window type the window library knows: the engine's
-- plain window, text, image, button, slider, text edit and cross-promotion
-- panel, and the framework's options dialog, custom button, text, image and
-- text field. The screen is 960 x 720 pixels.
function onNameEntered(name) print('entered ' .. name) end

local white = { '__DEFAULT', 32, Color(255, 255, 255) }

MakeDialog {
  swtOptionsDialog {
    name = "options", x = 0, y = 0, w = 960, h = 720,
    Window {
      name = "header", x = 0, y = 0, w = 960, h = 100,
      Text { name = "title", label = "#Widgets", x = 40, y = 20, w = 400, h = 60, font = white },
    },
    -- Rails 70 across: blue ends 50 long, a red middle; a green thumb.
    Slider {
      name = "sfx", x = 40, y = 120, w = 600, h = 70,
      railtop = "images/button_down", railmid = "images/button_up", railbot = "images/button_down",
      sliderimage = "images/button_over", sliderrollimage = "images/button_over",
    },
    TextEdit { name = "engineedit", label = "Dorov", x = 40, y = 220, w = 300, h = 50, font = white },
    swtTextEdit {
      name = "player", label = "Ann", x = 40, y = 300, w = 300, h = 50, length = 12, font = white,
      onEnterKey = "onNameEntered",
    },
    swtCustomText {
      name = "score", label = "#Score <1>", x = 400, y = 220, w = 400, h = 50, border = 2,
      font = { '__DEFAULT', 32, Color(255, 255, 0) },
    },
    swtCustomImage { name = "photo", image = "images/dialog_bg", scale = 4, x = 400, y = 300 },
    Bitmap { name = "picture", image = "images/button_up", x = 700, y = 300 },
    Button {
      name = "enginebutton", x = 800, y = 400, w = 70, h = 50,
      graphics = { "images/button_up", "images/button_down", "images/button_over" },
    },
    XSellWindow {
      name = "xsell", x = 40, y = 450, w = 600, h = 150,
      Text { name = "descrip1", x = 0, y = 0, w = 600, h = 40, font = white },
      Text { name = "descrip2", x = 0, y = 50, w = 600, h = 40, font = white },
      Text { name = "descrip3", x = 0, y = 100, w = 600, h = 40, font = white },
      Window { name = "xsellbutton1", x = 620, y = 20, w = 20, h = 20 },
    },
    swtCustomButton {
      name = "done", x = 700, y = 600, w = 200, h = 80, close = true, label = "#Done", font = white,
      command = function() print('done pressed by ' .. GetButtonName()) end,
    },
  },
}

gfn_optionsDialogInit('sfx', 'music', 'full', 'soundmute', 'musicmute', 'cursor')
SetupXSell()
print('first game: ' .. GetLabel('descrip1'))
