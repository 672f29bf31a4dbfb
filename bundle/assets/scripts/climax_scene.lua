-- The climax scene before a season's last level: the set, two character
-- slots to drag actors onto, the gift slot, Dorov and Zozori with their
-- balloons. The screen films the scene once the gift is chosen and closes
-- itself through the fade below.
SWT_TRACE('climax scene')

local textFont = { '__DEFAULT', 22, Color(40, 30, 20) }

MakeDialog {
  name = "ClimaxScene",
  wndClimaxScene {
    name = "wndClimaxScene", x = 0, y = 0, w = 960, h = 720, time_close = 3000,
    Bitmap { name = "bmpTitle", image = "gpx/art/climax_title", x = 280, y = 8, w = 400, h = 60,
      Text { name = "lblTitle", label = "climax_title", x = 0, y = 0, w = 400, h = 60,
        font = { '__DEFAULT', 36, Color(40, 30, 20) }, flags = kHAlignCenter + kVAlignCenter },
    },
    Bitmap { name = "bmpClimaxSceneChar1", image = "gpx/art/climax_slot", x = 330, y = 120, w = 100, h = 140 },
    Bitmap { name = "bmpClimaxSceneChar2", image = "gpx/art/climax_slot", x = 560, y = 120, w = 100, h = 140 },
    Bitmap { name = "bmpClimaxSceneIcon", image = "gpx/art/climax_gift_slot", x = 440, y = 420, w = 80, h = 80 },
    Bitmap { name = "bmpClimaxSceneSelectArrow", image = "gpx/art/climax_select_arrow", x = 400, y = 380,
      w = 40, h = 40 },
    -- The lines in the balloons beside the two talkers, below the row of
    -- actors and clear of the gift's place.
    Bitmap { name = "bmpClimaxSceneZozoriPanel", image = "gpx/art/climax_text_panel", x = 158, y = 552, w = 320,
      h = 140 },
    Text { name = "lblClimaxSceneZozori", label = "", x = 168, y = 562, w = 300, h = 120, font = textFont },
    Text { name = "lblClimaxSceneDorov", label = "", x = 492, y = 562, w = 300, h = 120, font = textFont },
    swtCustomButton { name = "btnClimaxScenePrevSet", x = 20, y = 200, w = 60, h = 60,
      graphics = { "climax_button_set" }, command = function() gfn_onClimaxScenePrevSet() end },
    swtCustomButton { name = "btnClimaxSceneNextSet", x = 880, y = 200, w = 60, h = 60,
      graphics = { "climax_button_set" }, command = function() gfn_onClimaxSceneNextSet() end },
    swtCustomButton { name = "btnClimaxCheck", x = 820, y = 640, w = 120, h = 60,
      graphics = { "climax_button_set" }, command = function() gfn_onClimaxSceneOk() end },
  },
  wndTransitionFade {
    name = "TransitionFade_ClimaxScene", x = 0, y = 0, w = 960, h = 720, open = false, speed = 3,
    Bitmap { name = "bmpBackground", image = "gpx/art/fade_cover", x = 0, y = 0, w = 960, h = 720 },
  },
}
