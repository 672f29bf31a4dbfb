-- The television noise the player-change screen plays while it changes
-- player, on the whole screen: six noise frames of 33 ms in the set's open
-- screen, then the set at rest (the control-off image).
SWT_TRACE('noise')

MakeDialog {
  name = "noise",
  wndNoise {
    name = "wndNoise", x = 0, y = 0, w = 960, h = 720, frames = 6, frametime = 33,
    Bitmap { name = "bmpNoise01", image = "gpx/art/noise_01", x = 0, y = 0, w = 960, h = 720, scale = 4 },
    Bitmap { name = "bmpNoise02", image = "gpx/art/noise_02", x = 0, y = 0, w = 960, h = 720, scale = 4 },
    Bitmap { name = "bmpControlOn", image = "gpx/art/control_on", x = 0, y = 0, w = 960, h = 720, scale = 4 },
    Bitmap { name = "bmpControlOff", image = "gpx/art/control_off", x = 0, y = 0, w = 960, h = 720, scale = 4 },
  },
}
