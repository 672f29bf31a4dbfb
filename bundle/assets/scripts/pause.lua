-- The pause dialog over a running level: resume, help, restart the level,
-- leave it for the map, or the options. While it is open the game state "pause" reads
-- "1", so that neither the level nor the pause button opens a second one.
SWT_TRACE('pause')
SetState('pause', 1)

local buttonFont = { '__DEFAULT', 30, Color(20, 20, 20) }

local function Close()
  SetState('pause', 0)
  PopModal('pause')
end

local function Button(name, y, label, command)
  return swtCustomButton {
    name = name, x = 50, y = y, w = 300, h = 70, graphics = { "pause_button" },
    label = label, font = buttonFont, command = command,
  }
end

MakeDialog {
  name = "pause",
  Bitmap { name = "bmpPauseBackground", image = "gpx/art/pause_background", x = 0, y = 0, w = 960, h = 720 },
  wndPause {
    name = "wndPause", x = 280, y = 120, w = 400, h = 560,
    Bitmap { name = "bmpPausePanel", image = "gpx/art/pause_panel", x = 0, y = 0, w = 400, h = 560 },
    Text { name = "lblPauseTitle", label = "pause_title", x = 0, y = 20, w = 400, h = 50,
      font = { '__DEFAULT', 40, Color(255, 255, 255) }, flags = kHAlignCenter },
    Button("btnPauseResume", 90, "pause_resume", function() Close() end),
    Button("btnPauseHelp", 180, "pause_help", function() DoModal('scripts/help.lua') end),
    Button("btnPauseRestart", 270, "pause_restart", function()
      Close()
      gfn_onRestartLevel()
    end),
    Button("btnPauseMap", 360, "pause_map", function()
      Close()
      gfn_onQuitLevel()
      gfn_showMetamap()
    end),
    Button("btnPauseOptions", 450, "pause_options", function() DoModal('scripts/options.lua') end),
  },
}
