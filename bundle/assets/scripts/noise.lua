-- The television noise the player-change screen plays while it changes
-- player: six noise frames of 33 ms, then the control-off image.
SWT_TRACE('noise')

MakeDialog {
  name = "noise",
  wndNoise {
    name = "wndNoise", x = 0, y = 0, w = 960, h = 720, frames = 6, frametime = 33,
    Bitmap { name = "bmpNoise01", image = "gpx/art/noise_01", x = 0, y = 0, w = 960, h = 720 },
    Bitmap { name = "bmpNoise02", image = "gpx/art/noise_02", x = 0, y = 0, w = 960, h = 720 },
    Bitmap { name = "bmpControlOn", image = "gpx/art/control_on", x = 420, y = 640, w = 120, h = 60 },
    Bitmap { name = "bmpControlOff", image = "gpx/art/control_off", x = 420, y = 640, w = 120, h = 60 },
  },
}
