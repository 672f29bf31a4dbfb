-- The casting screen: the nine role pictures (the two lovers share one
-- double picture), Dorov's line, and the row of actor portraits the screen
-- draws at the bottom. OK shows once every open role is cast and stores the
-- casting; skip ends the first casting's tutorial.
SWT_TRACE('casting')

local textFont = { '__DEFAULT', 24, Color(40, 30, 20) }
local labelFont = { '__DEFAULT', 20, Color(255, 255, 255) }
local buttonFont = { '__DEFAULT', 26, Color(20, 20, 20) }

-- A role's picture with its title above the seat.
local function Role(name, label, x, y, double)
  local w = double and 290 or 150
  return Bitmap {
    name = name, image = double and "gpx/art/casting_role_double" or "gpx/art/casting_role_single",
    x = x, y = y, w = w, h = 200,
    Text { name = name .. "Label", label = label, x = 0, y = 4, w = w, h = 28, font = labelFont,
      flags = kHAlignCenter },
  }
end

MakeDialog {
  name = "CastingScreen",
  Bitmap { name = "bmpCastingBackground", image = "gpx/art/casting_background", x = 0, y = 0, w = 960, h = 720 },
  wndCasting {
    name = "wndCasting", x = 0, y = 0, w = 960, h = 720,
    Role("bmpCastingTheLovers", "casting_lovers", 20, 60, true),
    Role("bmpCastingCompetitor", "casting_competitor", 320, 60),
    Role("bmpCastingMentor", "casting_mentor", 480, 60),
    Role("bmpCastingJester", "casting_jester", 640, 60),
    Role("bmpCastingMastermid", "casting_mastermid", 800, 60),
    Role("bmpCastingBully", "casting_bully", 20, 280),
    Role("bmpCastingGossip", "casting_gossip", 180, 280),
    Role("bmpCastingExtra1", "casting_extra1", 340, 280),
    Bitmap { name = "bmpCastingDorov", image = "gpx/art/casting_dorov_panel", x = 500, y = 280, w = 300, h = 190 },
    Text { name = "lblCastingDorov", label = "", x = 512, y = 290, w = 276, h = 170, font = textFont },
    swtCustomButton {
      name = "btnCastingOk", x = 820, y = 290, w = 120, h = 56, graphics = { "casting_button_ok" },
      label = "casting_ok", font = buttonFont, command = function() gfn_castingDone() end,
    },
    swtCustomButton {
      name = "btnCastingSkip", x = 820, y = 380, w = 120, h = 56, graphics = { "hud_button_skip" },
      label = "btnGameSkip", font = { '__DEFAULT', 24, Color(20, 20, 20) },
      command = function() gfn_castingTutorialSkip() end,
    },
  },
}
