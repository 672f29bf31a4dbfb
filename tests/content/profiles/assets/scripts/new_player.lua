-- The new-player screen: "Music 40" sets the music volume to 40 percent,
-- "Ann" makes the profile Ann and closes the screen. While no profile is
-- current, the current player's values are the global record, where the
-- framework keeps its volumes ("swtMusic").
MakeDialog {
  Window {
    name = "panel", x = 40, y = 100, w = 240, h = 200,
    Bitmap { name = "background", image = "images/dialog_bg", x = 0, y = 0, w = 240, h = 200 },
    Button {
      name = "music40", x = 10, y = 130, w = 70, h = 50,
      graphics = { "images/button_up", "images/button_down", "images/button_over" },
      command = function()
        gsw_setCurrentUserInt('swtMusic', 40)
        print('music volume ' .. gsw_getCurrentUserInt('swtMusic', 75))
      end,
      Text { name = "label", label = "#Music 40", x = 0, y = 0, w = 70, h = 50 },
    },
    Button {
      name = "ann", x = 85, y = 130, w = 70, h = 50, close = true,
      graphics = { "images/button_up", "images/button_down", "images/button_over" },
      command = function()
        gsw_createNewUser('Ann')
        print('created ' .. gsw_getCurrentUserString('swtName', ''))
      end,
      Text { name = "label", label = "#Ann", x = 0, y = 0, w = 70, h = 50 },
    },
  },
}
