-- The comic between levels: the game has chosen the comic, the screen shows
-- its pages with Next, Previous and Skip, and calls gfn_closeIntroComic
-- when the comic ends.
function gfn_closeIntroComic()
  SWT_TRACE('comic closed')
  PopModal('comic')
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
