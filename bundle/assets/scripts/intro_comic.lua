-- The comic between levels: the game has chosen the comic, the screen shows
-- its pages with Next, Previous and Skip, and calls gfn_closeIntroComic
-- when the comic ends.

-- The roles that open with each studio (config.xml's roles by their
-- "startlocation"), by location index.
local kRolesOpeningIn = { [0] = { 0, 1, 2, 8 }, [1] = { 3, 4, 5, 6, 7 } }

-- Whether the comic opens a studio whose new roles the player has not cast
-- yet: the first studio's comic for a new player, the second studio's when
-- the player first gets there.
local function RolesToCast()
  local at = gfn_getCurrentLocationLevel()
  local studio = (at - at % 10) / 10
  for _, role in ipairs(kRolesOpeningIn[studio] or {}) do
    if gsw_getCurrentUserInt('SETTING_ACTOR_ROL_' .. role, -1) == -1 then return true end
  end
  return false
end

function gfn_closeIntroComic()
  SWT_TRACE('comic closed')
  if RolesToCast() then
    -- The casting opens over the comic's last page; its OK closes both, and
    -- the level comes after.
    gfn_showCasting()
  else
    PopModal('comic')
  end
end

-- The face the page files name by the global "kComicFont".
kComicFont = '__DEFAULT'

local buttonFont = { '__DEFAULT', 30, Color(20, 20, 20) }

MakeDialog {
  name = "comic",
  wndComic {
    name = "wndComic", x = 0, y = 0, w = 960, h = 720,
    Bitmap { name = "bmpComicImage", x = 0, y = 0, w = 960, h = 720 },
    swtCustomButton {
      name = "btnComicPrev", x = 20, y = 630, w = 150, h = 70,
      graphics = { "comic_button_prev" }, label = "comic_prev", font = buttonFont,
      command = function() gfn_onComicPrevPage() end,
    },
    swtCustomButton {
      name = "btnComicSkip", x = 405, y = 630, w = 150, h = 70,
      graphics = { "comic_button_skip" }, label = "comic_skip", font = buttonFont,
      command = function() gfn_onComicSkip() end,
    },
    swtCustomButton {
      name = "btnComicNext", x = 790, y = 630, w = 150, h = 70,
      graphics = { "comic_button_next" }, label = "comic_next", font = buttonFont,
      command = function() gfn_onComicNextPage() end,
    },
  },
}
