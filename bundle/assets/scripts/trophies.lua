-- The current player's trophies: fourteen places in two columns, each
-- showing its trophy once earned; touching a place shows its description in
-- a box beside it, between the columns. The bonus store button fades to
-- the store; Back returns.
local font = { '__DEFAULT', 26, Color(20, 20, 20) }
local small = { '__DEFAULT', 20, Color(20, 20, 20) }
-- The columns' left edges and the rows' tops, in pixels. The screen opens a
-- box beside a place, right of it where it fits and left of it otherwise,
-- level with the place's foot and reaching 191 pixels up from it: the
-- columns lie far enough apart for a box between them, and the first row
-- low enough for a box to fit above the screen's top.
local kColumnX = { 300, 700 }
local kSize, kFirstRowY, kRowStep = 80, 116, 84

-- A description box: the screen sets its corner; its panel is drawn in its
-- lower part, level with the place, its tail pointing at the place (box 1
-- to the right of a place, box 2 to the left).
local function Box(box)
  local textX = box == 1 and 38 or 14
  return Bitmap {
    name = 'bmpThropieBox' .. box, image = "gpx/art/trophy_box" .. box, x = 0, y = 0, w = 264, h = 191,
    Text { name = 'lblThropieBox' .. box .. 'Title', label = "#", x = textX, y = 87, w = 214, h = 34,
      font = { '__DEFAULT', 26, Color(20, 20, 20) } },
    Text { name = 'lblThropieBox' .. box .. 'Description', label = "#", x = textX, y = 121, w = 214, h = 64,
      font = small },
  }
end

local screen = { name = "wndTrophies", x = 0, y = 0, w = 960, h = 720 }
for trophy = 1, 14 do
  local column = trophy <= 7 and 1 or 2
  local row = (trophy - 1) % 7
  local x, y = kColumnX[column], kFirstRowY + row * kRowStep
  -- The place of a trophy not yet earned shows empty.
  table.insert(screen, Bitmap {
    name = 'bmpThropieSlot' .. trophy, image = "gpx/art/trophy_slot", x = x, y = y, w = kSize, h = kSize,
  })
  -- Each trophy shows what it is won for.
  table.insert(screen, Bitmap {
    name = 'bmpThropie' .. trophy, image = string.format('gpx/art/trophy%02d', trophy), x = x, y = y, w = kSize,
    h = kSize,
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
