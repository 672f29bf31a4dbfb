-- The studios' banners over the map: one banner per studio, shown when the
-- player has earned it, each with its tooltip (the studio and its total
-- score), and a line under them that says how a banner is earned. Back
-- closes the screen and the map goes on.
local font = { '__DEFAULT', 28, Color(20, 20, 20) }
local nameFont = { '__DEFAULT', 20, Color(20, 20, 20) }

local screen = { name = "wndMetaGame", x = 0, y = 0, w = 960, h = 720 }
for venue = 0, 4 do
  local x = 40 + venue * 180
  local tipX = x
  if tipX > 700 then tipX = 700 end
  -- The studio's banner in its colour with its emblem, its name on the
  -- banner's plate; the tooltip names the studio as the map does.
  local studio = 'lblMetamapVenueName' .. (venue + 1)
  table.insert(screen, Bitmap {
    name = 'bmpMetaGameBanner' .. venue, image = "gpx/art/metagame_venue_banner" .. (venue + 1), x = x, y = 130,
    w = 150, h = 300,
    Text { name = "lblMetaGameBannerName", label = studio, x = 24, y = 171, w = 102, h = 60, font = nameFont,
      flags = kHAlignCenter + kVAlignCenter },
  })
  table.insert(screen, Bitmap {
    name = 'bmpTooltip' .. venue, image = "gpx/art/metagame_tooltip", x = tipX, y = 460, w = 240, h = 110,
    Text { name = "lblTitle", label = '#' .. studio, x = 10, y = 8, w = 220, h = 44, font = font },
    Text { name = "txtScore", label = "#0", x = 10, y = 56, w = 220, h = 44, font = font },
  })
end

MakeDialog {
  name = "metagame",
  Bitmap { name = "bmpMetagame", image = "gpx/art/metagame_screen", x = 0, y = 0, w = 960, h = 720 },
  Text { name = "lblMetagameTitle", label = "metagame_title", x = 0, y = 30, w = 960, h = 60,
    font = { '__DEFAULT', 44, Color(255, 255, 255) }, flags = kHAlignCenter },
  wndMetaGame(screen),
  Text { name = "lblMetagameAbout", label = "metagame_about", x = 40, y = 590, w = 720, h = 110,
    font = { '__DEFAULT', 28, Color(255, 255, 255) } },
  swtCustomButton {
    name = "btnMetagameBack", x = 790, y = 630, w = 150, h = 70,
    graphics = { "front_back" }, label = "front_back", font = font,
    command = function() PopModal('metagame') end,
  },
}
