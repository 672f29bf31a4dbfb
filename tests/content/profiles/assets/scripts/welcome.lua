-- The returning player's screen: a panel with the player's name.
MakeDialog {
  Window {
    name = "panel", x = 40, y = 100, w = 240, h = 200,
    Bitmap { name = "background", image = "images/dialog_bg", x = 0, y = 0, w = 240, h = 200 },
    Text { name = "who", label = "#" .. gsw_getCurrentUserString('swtName', ''), x = 10, y = 10, w = 220, h = 40 },
  },
}
