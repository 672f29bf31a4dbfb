-- The help book: numbered pages, each a drawn scene and what it shows,
-- turned with Next and Previous through the book's functions; Close leaves
-- it.
SWT_TRACE('help')

local textFont = { '__DEFAULT', 26, Color(40, 30, 20) }
local buttonFont = { '__DEFAULT', 26, Color(20, 20, 20) }

-- Page n, its picture "help_picture_<n>" or the one named: as far below the
-- book's top edge as from its sides, no empty band above the picture.
local function Page(n, picture)
  return Window {
    name = "winHelpPage" .. n, x = 40, y = 40, w = 720, h = 380,
    Bitmap { name = "bmpHelpPage" .. n, image = "gpx/art/" .. (picture or "help_picture_" .. n), x = 0, y = 0, w = 720, h = 280 },
    Text { name = "lblHelpPage" .. n, label = "help_page" .. n, x = 0, y = 290, w = 720, h = 90, font = textFont },
  }
end

MakeDialog {
  name = "help",
  wndHelp {
    name = "wndHelp", x = 80, y = 80, w = 800, h = 560,
    Bitmap { name = "bmpHelpPanel", image = "gpx/art/help_panel", x = 0, y = 0, w = 800, h = 560 },
    -- The basics, then what the later levels bring on, in the order a
    -- player meets it.
    Page(1), Page(2), Page(3), Page(4, "help_scene_food"), Page(5, "help_scene_juice"),
    Page(6, "help_scene_writer"), Page(7, "help_scene_waiting"), Page(8, "help_scene_fans"),
    Page(9, "help_scene_critic"), Page(10, "help_scene_repair"), Page(11, "help_scene_helpers"),
    Page(12, "help_scene_minigame"), Page(13, "help_scene_star"), Page(14, "help_scene_finale"),
    Page(15, "help_scene_banners"), Page(16, "help_scene_bonus"), Page(17, "help_scene_scorecard"),
    swtCustomButton { name = "btnHelpPrev", x = 40, y = 480, w = 150, h = 60, graphics = { "help_button" },
      label = "help_prev", font = buttonFont, command = function() gfn_helpPrevPage() end },
    swtCustomButton { name = "btnHelpClose", x = 325, y = 480, w = 150, h = 60, graphics = { "help_button" },
      label = "help_close", font = buttonFont, command = function() PopModal('help') end },
    swtCustomButton { name = "btnHelpNext", x = 610, y = 480, w = 150, h = 60, graphics = { "help_button" },
      label = "help_next", font = buttonFont, command = function() gfn_helpNextPage() end },
  },
}
