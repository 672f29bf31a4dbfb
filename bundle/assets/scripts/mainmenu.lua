-- The main menu: the animated title, the current player's name on the
-- switch-player badge, Play (the map, or the first level for a player who
-- has not played yet; on a first start it asks who is playing before the
-- story begins), the player dialog, the high scores and the trophies.
-- The fade's cover lies over the screen, transparent, for the screens that
-- fade out of the menu; the clapper closes before Play.
local dark = { '__DEFAULT', 34, Color(20, 20, 20) }
-- The badge holds the widest name the name entry takes (sixteen characters)
-- on one line.
local nameFont = { '__DEFAULT', 24, Color(20, 20, 20) }
local light = { '__DEFAULT', 34, Color(255, 255, 255) }

-- The e-mail sign-up for a player who has not been offered it (a player
-- made in the player dialog, or by the first start's name entry, is offered
-- it there).
local function OfferEmailSignUp()
  if gsw_getNumUsers() > 0 and not GetCurrentUserSawEmailPopup() then DoModal('scripts/emailsignup.lua') end
end

local function OpenPlayerDialog()
  DoModal('scripts/userchange.lua')
  gfn_setWelcomeName()
  OfferEmailSignUp()
end
table.insert(gCommandQueue, OfferEmailSignUp)

-- With no player yet, the name entry comes first, so that the first level's
-- result is kept for that player; Cancel stays on the menu. The new player
-- is offered the e-mail sign-up once, as soon as the name is given, as the
-- player dialog offers it.
local function Play()
  if gsw_getNumUsers() == 0 then
    gNameEntryPrompt = "mainmenu_firstname"
    local name = DoModal('scripts/nameentry.lua')
    gNameEntryPrompt = nil
    if name == nil or name == '' then return end
    gsw_createNewUser(name)
    gfn_setWelcomeName()
    DoModal('scripts/emailsignup.lua')
  end
  CloseTransitionMenu("gfn_showMetamap()")
end

MakeDialog {
  name = "mainmenu",
  Bitmap { name = "bmpMainMenu", image = "gpx/art/screen_menu", x = 0, y = 0, w = 960, h = 720 },
  wndMainMenu {
    name = "wndMainMenu", x = 0, y = 0, w = 960, h = 720,
    -- The game's name over the title animation, which stands at the middle.
    Text { name = "lblMainMenuTitle", label = "init_title", x = 0, y = 264, w = 960, h = 96,
      font = { '__DEFAULT', 72, Color(255, 255, 255) }, flags = kHAlignCenter + kVAlignCenter },
    Bitmap {
      name = "switchplayer", image = "gpx/art/switchplayer_badge", x = 20, y = 20, w = 360, h = 70,
      swtCustomText { name = "lblUserName", label = "", x = 12, y = 10, w = 336, h = 50, font = nameFont,
        flags = kVAlignCenter },
    },
    swtCustomButton {
      name = "btnSwitchPlayer", x = 400, y = 20, w = 240, h = 80,
      graphics = { "front_button" }, label = "mainmenu_switchplayer", font = dark,
      command = OpenPlayerDialog,
    },
    swtCustomButton {
      name = "btnPlay", x = 360, y = 420, w = 240, h = 90,
      graphics = { "button_play" }, label = "mainmenu_play", font = { '__DEFAULT', 40, Color(20, 20, 20) },
      command = Play,
    },
    swtCustomButton {
      name = "btnHighScores", x = 60, y = 610, w = 240, h = 80,
      graphics = { "front_button" }, label = "mainmenu_highscores", font = dark,
      command = function() DoModal('scripts/highscore.lua') end,
    },
    swtCustomButton {
      name = "btnTrophies", x = 360, y = 610, w = 240, h = 80,
      graphics = { "front_button" }, label = "mainmenu_trophies", font = dark,
      command = function() DoModal('scripts/trophies.lua') end,
    },
    swtCustomButton {
      name = "btnMoreGames", x = 660, y = 610, w = 240, h = 80,
      graphics = { "front_button" }, label = "mainmenu_moregames", font = dark,
      command = function() DoModal('scripts/moregames.lua') end,
    },
    swtCustomButton {
      name = "btnOptions", x = 700, y = 20, w = 240, h = 80,
      graphics = { "front_button" }, label = "mainmenu_options", font = dark,
      command = function() DoModal('scripts/options.lua') end,
    },
  },
  wndTransitionFade {
    name = "TransitionFade_Menu", x = 0, y = 0, w = 960, h = 720, open = false, speed = 3,
    Bitmap { name = "bmpBackground", image = "gpx/art/fade_cover", x = 0, y = 0, w = 960, h = 720 },
  },
  wndTransition { name = "TransitionMenu", x = 0, y = 0, w = 960, h = 720 },
}
