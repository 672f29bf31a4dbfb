-- The help book: numbered pages turned with Next and Previous through the
-- book's functions; Close leaves it.
SWT_TRACE('help')

local textFont = { '__DEFAULT', 26, Color(40, 30, 20) }
local buttonFont = { '__DEFAULT', 26, Color(20, 20, 20) }

local function Page(n)
  return Window {
    name = "winHelpPage" .. n, x = 40, y = 70, w = 720, h = 380,
    Bitmap { name = "bmpHelpPage" .. n, image = "gpx/art/help_picture_" .. n, x = 0, y = 0, w = 720, h = 280 },
    Text { name = "lblHelpPage" .. n, label = "help_page" .. n, x = 0, y = 290, w = 720, h = 90, font = textFont },
  }
end

MakeDialog {
  name = "help",
  wndHelp {
    name = "wndHelp", x = 80, y = 80, w = 800, h = 560,
    Bitmap { name = "bmpHelpPanel", image = "gpx/art/help_panel", x = 0, y = 0, w = 800, h = 560 },
    Page(1), Page(2), Page(3),
    swtCustomButton { name = "btnHelpPrev", x = 40, y = 480, w = 150, h = 60, graphics = { "help_button" },
      label = "help_prev", font = buttonFont, command = function() gfn_helpPrevPage() end },
    swtCustomButton { name = "btnHelpClose", x = 325, y = 480, w = 150, h = 60, graphics = { "help_button" },
      label = "help_close", font = buttonFont, command = function() PopModal('help') end },
    swtCustomButton { name = "btnHelpNext", x = 610, y = 480, w = 150, h = 60, graphics = { "help_button" },
      label = "help_next", font = buttonFont, command = function() gfn_helpNextPage() end },
  },
}
