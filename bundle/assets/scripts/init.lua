-- The init screen: the start-up picture while the game loads its data.
MakeDialog {
  name = "init",
  wndInit {
    name = "wndInit", x = 0, y = 0, w = 960, h = 720,
    Bitmap { name = "bmpInit", image = "gpx/art/screen_init", x = 0, y = 0, w = 960, h = 720 },
    Text {
      name = "lblInitTitle", label = "init_title", x = 0, y = 320, w = 960, h = 80,
      font = { '__DEFAULT', 56, Color(255, 255, 255) }, flags = kHAlignCenter + kVAlignCenter,
    },
  },
}
