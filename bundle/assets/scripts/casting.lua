-- The casting screen: the nine role pictures (the two lovers share one
-- double picture), Dorov's line, and the row of actor portraits the screen
-- draws at the bottom. OK shows once every open role is cast and stores the
-- casting; skip ends the first casting's tutorial.
SWT_TRACE('casting')

local textFont = { '__DEFAULT', 24, Color(40, 30, 20) }
local labelFont = { '__DEFAULT', 20, Color(255, 255, 255) }
local buttonFont = { '__DEFAULT', 26, Color(20, 20, 20) }

-- A role's picture (its card shows the seat and the role's emblem) with its
-- title above the seat.
local function Role(name, role, label, x, y, double)
  local w = double and 290 or 150
  return Bitmap {
    name = name, image = "gpx/art/casting_role_" .. role, x = x, y = y, w = w, h = 200,
    Text { name = name .. "Label", label = label, x = 0, y = 4, w = w, h = 28, font = labelFont,
      flags = kHAlignCenter },
  }
end

MakeDialog {
  name = "CastingScreen",
  Bitmap { name = "bmpCastingBackground", image = "gpx/art/casting_background", x = 0, y = 0, w = 960, h = 720 },
  wndCasting {
    name = "wndCasting", x = 0, y = 0, w = 960, h = 720,
    Role("bmpCastingTheLovers", "lovers", "casting_lovers", 20, 60, true),
    Role("bmpCastingCompetitor", "competitor", "casting_competitor", 320, 60),
    Role("bmpCastingMentor", "mentor", "casting_mentor", 480, 60),
    Role("bmpCastingJester", "jester", "casting_jester", 640, 60),
    Role("bmpCastingMastermid", "mastermind", "casting_mastermid", 800, 60),
    Role("bmpCastingBully", "bully", "casting_bully", 20, 280),
    Role("bmpCastingGossip", "gossip", "casting_gossip", 180, 280),
    Role("bmpCastingExtra1", "extra", "casting_extra1", 340, 280),
    -- Dorov's line: the first casting's lesson writes its steps here; any
    -- other casting reads the hint.
    Bitmap { name = "bmpCastingDorov", image = "gpx/art/casting_dorov_panel", x = 500, y = 280, w = 440, h = 200 },
    Bitmap { name = "bmpCastingDorovFace", image = "gpx/art/casting_heroine", x = 510, y = 320, w = 120, h = 120 },
    Text { name = "lblCastingDorov", label = "casting_hint", x = 640, y = 292, w = 290, h = 176, font = textFont },
    -- Under the row of portraits: Skip while the lesson runs, OK once every
    -- open role is cast.
    swtCustomButton {
      name = "btnCastingSkip", x = 640, y = 612, w = 140, h = 64, graphics = { "casting_button_skip" },
      label = "btnGameSkip", font = { '__DEFAULT', 24, Color(20, 20, 20) },
      command = function() gfn_castingTutorialSkip() end,
    },
    swtCustomButton {
      name = "btnCastingOk", x = 800, y = 612, w = 140, h = 64, graphics = { "casting_button_ok" },
      label = "casting_ok", font = buttonFont,
      -- A casting that came after a studio's comic stands over the comic's
      -- last page: the comic closes with it, and the level flow goes on.
      command = function()
        gfn_castingDone()
        PopModal('comic')
      end,
    },
  },
}
