-- The notice the level map opens, once a run, when the downloadable
-- content needs a newer version of the game: Update opens the game's page
-- in the browser, Later closes it; the player plays on either way.
local title = { '__DEFAULT', 40, Color(255, 255, 255) }
local light = { '__DEFAULT', 28, Color(255, 255, 255) }
local dark = { '__DEFAULT', 30, Color(20, 20, 20) }

MakeDialog {
  name = "apptooold",
  Bitmap { name = "bmpAppTooOldDim", image = "gpx/art/trophy_dimmer", x = 0, y = 0, w = 960, h = 720 },
  Bitmap { name = "bmpAppTooOldPanel", image = "gpx/art/dialog_panel", x = 160, y = 80, w = 640, h = 560 },
  Window {
    name = "wndAppTooOld", x = 160, y = 80, w = 640, h = 560,
    Text { name = "lblAppTooOldTitle", label = "apptooold_title", x = 0, y = 40, w = 640, h = 60, font = title,
      flags = kHAlignCenter },
    Text { name = "lblAppTooOldText", label = "apptooold_text", x = 50, y = 130, w = 540, h = 280, font = light,
      flags = kHAlignCenter + kVAlignCenter },
    swtCustomButton {
      name = "btnAppTooOldUpdate", x = 60, y = 440, w = 240, h = 80, graphics = { "front_button" },
      label = "apptooold_update", font = dark,
      command = function()
        -- The map under the notice opens links.
        gfn_openBrowser(GetString('apptooold_url'))
        PopModal('apptooold')
      end,
    },
    swtCustomButton {
      name = "btnAppTooOldLater", x = 340, y = 440, w = 240, h = 80, graphics = { "front_button" },
      label = "apptooold_later", font = dark, command = function() PopModal('apptooold') end,
    },
  },
}
