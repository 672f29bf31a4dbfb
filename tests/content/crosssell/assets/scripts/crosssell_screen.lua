-- A screen holding the cross-promotion panel: its tab is a button across the
-- panel's top that presses the tab, then the tab's text, the two arrows and
-- the ad frame.
MakeDialog {
  CrossSell {
    name = "xsell", x = 0, y = 0, w = 960, h = 400,
    Button {
      name = "tab", x = 0, y = 0, w = 960, h = 58,
      command = function() PressedCrossSellTab() end,
    },
    Text { name = "MoreGamesText", label = "#More games", x = 20, y = 10, w = 300, h = 40,
           font = { "__DEFAULT", 20, Color(255, 255, 255) } },
    Window { name = "SliderArrowOpen", x = 400, y = 10, w = 20, h = 20 },
    Window { name = "SliderArrowClose", x = 400, y = 10, w = 20, h = 20 },
    Window { name = "admobframe", x = 0, y = 60, w = 320, h = 48 },
  },
}
