-- The current player's trophies: fourteen places in two rows, each showing
-- its trophy once earned; touching a place shows its description in a box
-- above and beside it. The bonus store button fades to the store; Back
-- returns.
local font = { '__DEFAULT', 26, Color(20, 20, 20) }
local small = { '__DEFAULT', 20, Color(20, 20, 20) }
-- The rows of places, far enough apart for a box in the gap above each.
local kRowY = { 200, 420 }

-- A description box. The screen sets its corner where a box of the full
-- height would end level with the trophy's foot, beside it; the box is
-- drawn short, so that it lies wholly in the row's gap above, its foot on
-- the trophy's top: it covers no place.
local function Box(box)
  return Bitmap {
    name = 'bmpThropieBox' .. box, image = "gpx/art/trophy_box", x = 0, y = 0, w = 264, h = 95,
    Text { name = 'lblThropieBox' .. box .. 'Title', label = "#", x = 12, y = 6, w = 240, h = 34,
      font = { '__DEFAULT', 26, Color(20, 20, 20) } },
    Text { name = 'lblThropieBox' .. box .. 'Description', label = "#", x = 12, y = 40, w = 240, h = 52, font = small },
  }
end

local screen = { name = "wndTrophies", x = 0, y = 0, w = 960, h = 720 }
for trophy = 1, 14 do
  local column = (trophy - 1) % 7
  local row = (trophy - 1 - column) / 7
  -- The place of a trophy not yet earned shows empty.
  table.insert(screen, Bitmap {
    name = 'bmpThropieSlot' .. trophy, image = "gpx/art/trophy_slot",
    x = 40 + column * 130, y = kRowY[row + 1], w = 96, h = 96,
  })
  table.insert(screen, Bitmap {
    name = 'bmpThropie' .. trophy, image = "gpx/art/trophy_cup",
    x = 40 + column * 130, y = kRowY[row + 1], w = 96, h = 96,
  })
end
table.insert(screen, Box(1))
table.insert(screen, Box(2))

MakeDialog {
  name = "trophies",
  Bitmap { name = "bmpTrophies", image = "gpx/art/trophies_screen", x = 0, y = 0, w = 960, h = 720 },
  Text { name = "lblTrophiesTitle", label = "trophies_title", x = 0, y = 30, w = 960, h = 60,
    font = { '__DEFAULT', 44, Color(255, 255, 255) }, flags = kHAlignCenter },
  wndTrophies(screen),
  swtCustomButton {
    name = "btnTrophiesBonusShop", x = 40, y = 630, w = 240, h = 70,
    graphics = { "front_button" }, label = "trophies_bonusshop", font = font,
    command = function() gfn_ShowBonusShop() end,
  },
  swtCustomButton {
    name = "btnTrophiesBack", x = 790, y = 630, w = 150, h = 70,
    graphics = { "front_back" }, label = "front_back", font = font,
    command = function() PopModal('trophies') end,
  },
  wndTransitionFade {
    name = "TransitionFade_Thropies", x = 0, y = 0, w = 960, h = 720, open = false, speed = 3,
    Bitmap { name = "bmpBackground", image = "gpx/art/fade_cover", x = 0, y = 0, w = 960, h = 720 },
  },
}
