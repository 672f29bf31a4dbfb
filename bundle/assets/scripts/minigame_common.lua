-- The parts the three mini-game screens share, read by each of their
-- scripts: the background, the badge for a perfect look, the title, the
-- preview bubble's resting place, a column of five option buttons and the
-- Done button. Each returns the child command a window table holds.
local parts = {}

local titleFont = { '__DEFAULT', 40, Color(255, 255, 255) }
local buttonFont = { '__DEFAULT', 30, Color(20, 20, 20) }

-- The background covers the whole screen without transparency: read
-- without its alpha channel, it makes the screen opaque, so the level screen
-- under it (whose floor keeps running) is not drawn for nothing.
function parts.background()
  return Bitmap { name = "bmpMinigameBackground", image = "gpx/art/minigame_background?noalpha",
                  x = 0, y = 0, w = 960, h = 720 }
end

function parts.correct()
  return Bitmap { name = "bmpMinigameCorrect", image = "gpx/art/minigame_correct", x = 620, y = 420, w = 120, h = 120 }
end

function parts.title(name)
  return Text { name = name, label = "#", x = 160, y = 0, w = 640, h = 50, font = titleFont, flags = kHAlignCenter }
end

-- The wished look's bubble comes to rest around this child's middle: clear
-- of the face on its left and of the right column's buttons.
function parts.preview()
  return Bitmap { name = "minigame_preview", x = 620, y = 80, w = 150, h = 190 }
end

-- Buttons named prefix .. 0 to prefix .. 4 down the screen at x; button i
-- calls choose(i) and, when icon is given, shows the picture icon(i) (for a
-- screen that puts none on its buttons). The screen shuffles their places;
-- names and options stay.
function parts.column(window, prefix, x, choose, icon)
  for i = 0, 4 do
    local button = {
      name = prefix .. i, x = x, y = 40 + i * 110, w = 100, h = 100,
      graphics = { "minigame_option_button" }, command = function() choose(i) end,
    }
    if icon then
      table.insert(button, Bitmap { name = prefix .. i .. "Icon", image = icon(i), x = 22, y = 22, w = 56, h = 56 })
    end
    table.insert(window, swtCustomButton(button))
  end
end

function parts.done(name, finish)
  return swtCustomButton {
    name = name, x = 390, y = 630, w = 180, h = 70,
    graphics = { "minigame_done_button" }, label = "minigame_done", font = buttonFont,
    command = function() finish() end,
  }
end

return parts
