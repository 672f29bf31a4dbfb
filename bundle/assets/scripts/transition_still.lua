-- The still cover the level flows show under the loading dialog.
MakeDialog {
  name = "still",
  wndTransitionStill {
    name = "wndTransitionStill", x = 0, y = 0, w = 960, h = 720,
    Bitmap { name = "bmpStill", image = "gpx/art/screen_still", x = 0, y = 0, w = 960, h = 720 },
  },
}
