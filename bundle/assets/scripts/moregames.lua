-- More games, from the main menu: the cross-promotion panel rises from the
-- bottom of the screen over the dimmed menu. Its tab (the title, the arrow
-- and Back) closes it again, and the screen with it. Under the tab, the
-- maker's other games, each a row of its icon and its description with a
-- link, then a row for the maker: its headline lines (below the ad frame,
-- where the banner lies when the settings allow ads), its emblem and its
-- games page. The texts and addresses come from the panel file
-- "xsell/xsell.xml", which the bundle carries (nothing is fetched).
local tabFont = { '__DEFAULT', 40, Color(255, 255, 255) }
local rowFont = { '__DEFAULT', 26, Color(255, 255, 255) }
local dark = { '__DEFAULT', 30, Color(20, 20, 20) }

-- The panel's rows (its layout for this game: a tab 116 high, rows 128
-- high) in the panel's coordinates; the panel places the icons and logos
-- with their centres where the layout puts them.
local kTab, kRow = 116, 128
local function RowTop(row) return kTab + (row - 1) * kRow end

local function Close()
  if IsCrossSellMinimized() then
    PopModal('moregames')
    return
  end
  MinimizeCrosssell()
  -- The panel's slide takes 0.7 s.
  Pause(800)
  PopModal('moregames')
end

local function TabPressed()
  if IsMaximized() then Close() else PressedCrossSellTab() end
end

-- A game's icon: the engine's own button, which the underlined link of
-- the game's description presses by name as well.
local function Game(slot)
  return Button {
    name = 'xsellbutton' .. slot, x = 80, y = RowTop(slot) + kRow / 2, w = 96, h = 96,
    graphics = { 'gpx/art/xsell_game_' .. slot }, command = function() LaunchGameLink(slot) end,
  }
end

local function Description(slot)
  return Text { name = 'descrip' .. slot, label = '#', x = 150, y = RowTop(slot) + 12, w = 780, h = kRow - 24,
    font = rowFont, flags = kVAlignCenter }
end

-- The panel's ad frame: the place of the ad network's banner over the
-- panel, at the left of its last row. The banner rides over its ad window,
-- which lies there beside the frame (the panel hides its frame), and comes
-- to rest with the panel where banners lie on the screen, 272 points down:
-- 362 pixels below the panel's top, over the last separator.
local kBanner = { x = 0, y = 362, w = 640, h = 96 }
local frame = { name = "admobframe", x = kBanner.x, y = kBanner.y, w = kBanner.w, h = kBanner.h }
local adWindow = nil
if IsSettingEnabled('ads') then
  adWindow = AdWindow { name = "AdWindow", x = kBanner.x, y = kBanner.y, w = kBanner.w, h = kBanner.h }
end

MakeDialog {
  name = "moregames",
  Bitmap { name = "bmpMoreGamesDim", image = "gpx/art/trophy_dimmer", x = 0, y = 0, w = 960, h = 720 },
  CrossSell {
    name = "CrossSell", x = 0, y = 0, w = 960, h = kTab + 3 * kRow + 38,
    Text { name = "MoreGamesText", label = "moregames_tab", x = 30, y = 30, w = 560, h = 56, font = tabFont,
      flags = kVAlignCenter },
    -- Each arrow points the way a tap on the tab moves the panel: the one
    -- shown as it opens points down, the one shown as it closes up.
    Bitmap { name = "SliderArrowOpen", image = "gpx/art/arrow_down", x = 0, y = 0, w = 70, h = 64 },
    Bitmap { name = "SliderArrowClose", image = "gpx/art/arrow_up", x = 0, y = 0, w = 70, h = 64 },
    -- The tab takes a tap anywhere on its title and arrow.
    swtCustomButton { name = "btnMoreGamesTab", x = 0, y = 0, w = 720, h = kTab, command = TabPressed },
    swtCustomButton {
      name = "btnMoreGamesBack", x = 780, y = 23, w = 150, h = 70, graphics = { "front_back" },
      label = "moregames_back", font = dark, command = Close,
    },
    XSellWindow {
      name = "XSellPanel", x = 0, y = 0, w = 960, h = kTab + 3 * kRow + 38, autoexpand = true,
      Game(1), Description(1),
      Game(2), Description(2),
      -- The last row: the maker's two headline lines below the banner's
      -- place, its emblem and the way to all its games.
      Text { name = "centertext1", label = '#', x = 40, y = kBanner.y + kBanner.h, w = 580, h = 36, font = rowFont },
      Text { name = "centertext2", label = '#', x = 40, y = kBanner.y + kBanner.h + 36, w = 580, h = 36,
        font = rowFont },
      Bitmap { name = "zorvanitelogo", image = "gpx/art/xsell_maker", x = 690, y = RowTop(3) + kRow / 2, w = 96, h = 96 },
      swtCustomButton {
        name = "gamesite", x = 855, y = RowTop(3) + kRow / 2, w = 190, h = 70, graphics = { "dialog_button" },
        label = "moregames_site", font = { '__DEFAULT', 26, Color(20, 20, 20) },
        command = function() LaunchGameLink(0) end,
      },
    },
    Window(frame),
    adWindow,
  },
}
SetupXSell()
-- The panel rises as the screen opens.
PressedCrossSellTab()
