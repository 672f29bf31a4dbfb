-- A dialog: a background, a title from the string table, and three buttons.
-- "ok" closes it on Enter, "cancel" on Escape, "later" by its hot key "l"
-- and by the link in the hint.
MakeDialog {
  Window {
    name = "panel", x = 40, y = 100, w = 240, h = 200,
    Bitmap { name = "background", image = "images/dialog_bg", x = 0, y = 0, w = 240, h = 200 },
    Text { name = "title", label = "lblTitle", x = 10, y = 10, w = 220, h = 40,
           font = { "__DEFAULT", 20, Color(255, 255, 255) } },
    Text { name = "hint", label = '#<a id="later">Later please</a>', x = 10, y = 60, w = 220, h = 30 },
    Button {
      name = "ok", x = 10, y = 130, w = 70, h = 50, close = true, default = true,
      graphics = { "images/button_up", "images/button_down", "images/button_over" },
      command = function() okCommand = GetButtonName() end,
      Text { name = "label", label = "lblOk", x = 0, y = 0, w = 70, h = 50 },
    },
    Button {
      name = "cancel", x = 85, y = 130, w = 70, h = 50, close = true, cancel = true,
      graphics = { "images/button_up", "images/button_down", "images/button_over" },
      Text { name = "label", label = "#Cancel", x = 0, y = 0, w = 70, h = 50 },
    },
    Button {
      name = "later", x = 160, y = 130, w = 70, h = 50, close = true,
      graphics = { "images/button_up" },
      Text { name = "label", label = "#Later", x = 0, y = 0, w = 70, h = 50 },
    },
  },
}
RegisterHotkey("@l", "later")
