-- The plain menu that stands for the main menu until that screen is built:
-- Play closes the clapper and asks the game for the map (a new player goes
-- straight into the first level). The fade's cover lies over the screen,
-- transparent, for the screens that fade out of the menu.
MakeDialog {
  name = "menu",
  Bitmap { name = "bmpMenu", image = "gpx/art/screen_menu", x = 0, y = 0, w = 960, h = 640 },
  Text {
    name = "lblMenuTitle", label = "menu_title", x = 0, y = 120, w = 960, h = 100,
    font = { '__DEFAULT', 64, Color(255, 255, 255) },
  },
  swtCustomButton {
    name = "btnPlay", x = 360, y = 380, w = 240, h = 90,
    graphics = { "button_play" }, label = "menu_play", font = { '__DEFAULT', 40, Color(20, 20, 20) },
    command = function() CloseTransitionMenu("gfn_showMetamap()") end,
  },
  wndTransitionFade {
    name = "TransitionFade_Menu", x = 0, y = 0, w = 960, h = 640, open = false, speed = 3,
    Bitmap { name = "bmpBackground", image = "gpx/art/fade_cover", x = 0, y = 0, w = 960, h = 640 },
  },
  wndTransition { name = "TransitionMenu", x = 0, y = 0, w = 960, h = 640 },
}
