-- The level map: the ten level buttons of a venue along a road, the five
-- venue buttons above and the finale's beside them (it plays the end of the
-- game again once the last studio is behind the player), the banners' button
-- below Play, the venues' studios (the venue indicator glowing behind the
-- one shown),
-- the balloon with the selected level's or venue's figures, the bonus level
-- buttons, Play and Back. The map's class does the rest; the new-trophy
-- popup lies beside it and the fade covers the way to the banners.
local small = { '__DEFAULT', 28, Color(20, 20, 20) }
local large = { '__DEFAULT', 36, Color(20, 20, 20) }
-- The venue keys name what they open.
local keyFont = { '__DEFAULT', 22, Color(20, 20, 20) }
local kVenueLabels = { "metamap_venue1", "metamap_venue2", "metamap_venue3", "metamap_venue4", "metamap_venue5" }

-- A tap on a locked bonus level says how to get it, by the name the bonus
-- store gives it too; the next tap on another button of the map puts the
-- note away.
local function HideBonusNote() SetWindowVisible('bmpMetamapBonusNote', false) end
local function ShowBonusNote(entry)
  SetLabel('lblMetamapBonusNote', GetString('metamap_bonus_locked', tostring(entry + 1)))
  SetWindowVisible('bmpMetamapBonusNote', true)
end

-- The venue the level buttons belong to: the reached one at first, then the
-- one chosen.
gMetamapVenue = 0
-- The furthest venue reached; 5 once every studio is done.
gMetamapReached = 0
local kGameFinished = 5
local kVenueSlots = 5

-- A studio that the level just won opened (the map unlocks the first level
-- of a venue beyond the first): the curtain closes over the map and the
-- studio's opening plays behind it (scripts/newstudio.lua); back on the map
-- the curtain rises on the new studio, whose first level the map then
-- unlocks. The map holds its unlock until the opening has closed, and keeps
-- it owed until then: a player who leaves the map first meets the opening
-- on the next map. The studios with an opening, by venue.
local kStudioOpenings = { [1] = "cutscene/studio_opens2.xml", [2] = "cutscene/studio_opens3.xml",
                          [3] = "cutscene/studio_opens4.xml", [4] = "cutscene/studio_opens5.xml" }
gNewStudioOpening = nil
-- A full-screen ad shown as the map opened is up until the ad network's
-- glue calls admobInterstitialFinishCallback; an opening waits for it.
local adOverMap = false
local openingAfterAd = false
-- The unlock goes on once the opening has closed, or at once when it cannot
-- open.
local function CloseCurtainForOpening()
  CloseCurtain_Metamap("DoModal('scripts/newstudio.lua') gfn_metamapHoldUnlock(false)")
end
local function OpenNewStudio(venue)
  if gfn_metamMapCanHitPlay() or gsw_getCurrentUserInt('SETTING_MAX_LEVEL', 0) ~= 0 then return end
  gNewStudioOpening = kStudioOpenings[venue]
  if not gNewStudioOpening then return end
  gfn_metamapHoldUnlock(true)
  if adOverMap then
    openingAfterAd = true
  else
    -- The curtain is made after the map, which asks for the opening as it
    -- is set up.
    table.insert(gCommandQueue, CloseCurtainForOpening)
  end
end

-- The map tells the furthest venue reached and, when its road shows
-- another venue's levels (a finished game's map opens on the studio last
-- played), that venue.
function gfn_setMaxLocation(venue, shown)
  -- Once every studio is done the road shows the last studio's levels.
  gMetamapVenue = shown or (venue < kGameFinished and venue or kGameFinished - 1)
  gMetamapReached = venue
  for slot = 1, kVenueSlots do SetWindowVisible('btnMetamapStudio' .. slot, slot - 1 <= venue) end
  OpenNewStudio(venue)
  -- Until the end of the game has been reached, the finale's place shows
  -- the locked look of the venues not yet reached.
  SetWindowVisible('btnMetamapFinale', venue >= kGameFinished)
end

local function VenueX(slot) return 20 + (slot - 1) * 120 end

local kVenueLooks = { "metamap_venue_button", "metamap_venue_button", "metamap_venue_button", "metamap_venue_button",
                      "metamap_venue_locked" }

-- A venue button: open, and locked (disabled) until the venue is reached.
local function Venue(slot)
  local venue = slot - 1
  return swtCustomButton {
    name = 'bmpMetagameVenue' .. slot .. 'H', x = VenueX(slot), y = 16, w = 110, h = 56,
    graphics = kVenueLooks, label = kVenueLabels[slot], font = keyFont,
    command = function()
      HideBonusNote()
      gMetamapVenue = venue
      gfn_onMapSelectVenue(venue)
    end,
  }
end

-- The finale's button, beside the venues: the end game (not a studio's
-- season finale) once it has been reached; until then its place shows the
-- locked look.
local function Finale()
  return swtCustomButton {
    name = 'btnMetamapFinale', x = VenueX(6), y = 16, w = 110, h = 56,
    graphics = kVenueLooks, label = 'metamap_finale', font = keyFont,
    command = function()
      HideBonusNote()
      if gMetamapReached >= kGameFinished then
        gfn_onMapStartEndGameLevel()
      else
        gfn_onMapSelectVenue(6)
      end
    end,
  }
end

-- The road of the ten levels, in pixels, clear of the first two venues'
-- studios. The level buttons are one radio
-- group; the bonus buttons begin the next. A level button's looks: open,
-- chosen (on), the two again under the finger, and locked (disabled); the
-- map gives levels played and lost, won, and won at expert level their own
-- look.
local kLevelX = { 40, 150, 260, 340, 480, 480, 340, 260, 150, 40 }
local kLevelY = { 200, 240, 200, 240, 200, 380, 420, 380, 420, 380 }

local function Level(level)
  return swtCustomButton {
    name = 'btnLevel' .. level, type = 2, x = kLevelX[level + 1], y = kLevelY[level + 1], w = 72, h = 72,
    graphics = { "metamap_button_active", "metamap_button_selected", "metamap_button_active",
                 "metamap_button_selected", "metamap_button_disabled" },
    label = '#' .. (level + 1), font = small,
    command = function()
      HideBonusNote()
      gfn_onMapSelectLevel(gMetamapVenue * 10 + level)
    end,
  }
end

-- A venue's studio on the map once the player has reached it: its banner,
-- centred in the venue indicator's place. A tap on it chooses the studio,
-- as its key does; studios not reached yet are not on the map.
local function Studio(venue, x, y)
  local banner = "metagame_banner_location" .. venue
  return swtCustomButton {
    name = 'btnMetamapStudio' .. venue, x = x + 3, y = y + 7, w = 51, h = 31, scale = 0.34,
    graphics = { banner }, visible = false,
    command = function()
      HideBonusNote()
      gMetamapVenue = venue - 1
      gfn_onMapSelectVenue(venue - 1)
    end,
  }
end

local function Bonus(entry)
  return swtCustomButton {
    name = 'btnBonusLevel' .. entry, x = 20 + entry * 62, y = 640, w = 56, h = 56,
    graphics = { "metamap_bonus_button", "metamap_bonus_selected", "metamap_bonus_button", "metamap_bonus_selected",
                 "metamap_bonus_locked" },
    label = '#B' .. (entry + 1), font = small,
    command = function()
      HideBonusNote()
      gfn_onMapSelectLevel(-(entry + 1))
    end,
  }
end

-- Under each bonus button: a locked (disabled) button lets the tap through
-- to this one, which tells how to get the level.
local function LockedBonus(entry)
  return swtCustomButton { name = 'btnBonusLocked' .. entry, x = 20 + entry * 62, y = 640, w = 56, h = 56,
    command = function() ShowBonusNote(entry) end }
end

local function Judge(judge, verdict)
  return Bitmap {
    name = 'bmpMetamapJudge' .. judge .. verdict, image = "gpx/art/metamap_judge_" .. string.lower(verdict),
    x = 640 + judge * 56, y = 464, w = 36, h = 36,
  }
end

local map = {
  -- The chosen level's star: a faint glow over its button whose rim rings
  -- it, its number read through the glow.
  name = "wndMetaMap", x = 0, y = 0, w = 960, h = 720, scale_selectedstar = 1.4,
  Bitmap { name = "bmpMetamapFinaleLocked", image = "gpx/art/metamap_venue_locked", x = VenueX(6), y = 16, w = 110,
    h = 56,
    Text { name = "lblMetamapFinaleLocked", label = "metamap_finale", x = 0, y = 0, w = 110, h = 56, font = keyFont,
      flags = kHAlignCenter + kVAlignCenter } },
  Venue(1), Venue(2), Venue(3), Venue(4), Venue(5), Finale(),
  -- The banners of the venues won, over the map.
  swtCustomButton {
    name = "btnMetamapBanners", x = 830, y = 640, w = 110, h = 56,
    graphics = { "metamap_venue_button" }, label = "metamap_banners", font = keyFont,
    command = function()
      HideBonusNote()
      gfn_onMapSelectVenue(5)
    end,
  },
  -- The studios of the venues where the map's class puts the venue
  -- indicator for each (in pixels), each marked by its banner once
  -- reached; the indicator is the glow behind the banner of the venue
  -- whose levels the road shows.
  Bitmap { name = "bmpMetamapVenueIndicator", image = "gpx/art/metamap_indicator", x = 0, y = 0, w = 56, h = 44 },
  Studio(1, 178, 334), Studio(2, 420, 214), Studio(3, 780, 164), Studio(4, 850, 264), Studio(5, 546, 88),
  -- The balloon, under the fourth studio and above Play.
  Bitmap { name = "bmpMetamapBalloon", image = "gpx/art/metamap_balloon", x = 600, y = 316, w = 340, h = 198 },
  Text { name = "lblMetamapVenueName", label = "#", x = 612, y = 322, w = 320, h = 40, font = large },
  Text { name = "lblMetamapLevel", label = "#", x = 612, y = 362, w = 320, h = 40, font = large },
  swtCustomText { name = "lblMetamapScore", label = "lblMetamapScore", x = 612, y = 420, w = 150, h = 40,
    font = small },
  swtCustomText { name = "lblMetamapScoreNumber", label = "#0", x = 780, y = 420, w = 150, h = 40, font = small },
  Text { name = "lblMetamapGoal", label = "lblMetamapGoal", x = 612, y = 420, w = 150, h = 40, font = small },
  swtCustomText { name = "lblMetamapGoalNumber", label = "#0", x = 780, y = 420, w = 150, h = 40, font = small },
  Text { name = "lblMetamapExpert", label = "lblMetamapExpert", x = 612, y = 460, w = 150, h = 40, font = small },
  swtCustomText { name = "lblMetamapExpertNumber", label = "#0", x = 780, y = 460, w = 150, h = 40, font = small },
  -- A studio's votes: the judges' votes won in its levels, of all they
  -- hold. The caption hangs on the votes' mark, so it shows with it.
  Bitmap { name = "bmpMetamapVenueJudges", image = "gpx/art/metamap_venue_judges", x = 622, y = 458, w = 156, h = 48,
    Text { name = "lblMetamapVenueJudgesTitle", label = "metamap_venue_votes", x = 56, y = 4, w = 100, h = 40,
      font = small },
  },
  swtCustomText { name = "lblMetamapVenueJudges", label = "#0", x = 780, y = 462, w = 150, h = 40, font = small },
  swtCustomButton {
    name = "btnMetamapPlay", x = 680, y = 520, w = 240, h = 90,
    graphics = { "button_play" }, label = "metamap_play", font = large,
    command = function() if gfn_metamMapCanHitPlay() then gfn_onMapStartLevel() end end,
  },
  swtCustomButton {
    name = "btnMetamapBack", x = 790, y = 16, w = 150, h = 70,
    graphics = { "front_back" }, label = "front_back", font = small,
    command = function() SwapToModal('scripts/mainmenu.lua') end,
  },
  -- The casting, under Play between the bonus levels and the banners: the
  -- player recasts the show's roles between levels.
  swtCustomButton {
    name = "btnMetamapCasting", x = 646, y = 640, w = 174, h = 56,
    graphics = { "metamap_button_casting" }, label = "metamap_casting", font = small,
    command = function() gfn_showCasting() end,
  },
}
table.insert(map, BeginGroup())
for level = 0, 9 do table.insert(map, Level(level)) end
for judge = 0, 4 do
  table.insert(map, Judge(judge, "Yes"))
  table.insert(map, Judge(judge, "No"))
end
-- The bonus levels' row and its caption.
table.insert(map, Text { name = "lblMetamapBonusRow", label = "metamap_bonus_row", x = 24, y = 600, w = 600, h = 36,
  font = keyFont })
for entry = 0, 9 do table.insert(map, LockedBonus(entry)) end
table.insert(map, BeginGroup())
for entry = 0, 9 do table.insert(map, Bonus(entry)) end
table.insert(map, swtCustomImage { name = "bmpMetamapBonusNote", image = "gpx/art/metamap_bonus_note", x = 20, y = 556,
  w = 600, h = 80, visible = false,
  Text { name = "lblMetamapBonusNote", label = "metamap_bonus_locked", x = 14, y = 6, w = 572, h = 68, font = keyFont } })
-- Over the whole map while a new trophy pops up, under the popup and its
-- effect (the map's buttons take no press meanwhile).
table.insert(map, Bitmap { name = "bmpMetamapNewTrophieDim", image = "gpx/art/trophy_dimmer", x = 0, y = 0, w = 960,
  h = 720 })
-- A full-screen ad as the map opens, between the levels, when the settings
-- allow ads and one has arrived; the ad network's glue calls
-- admobInterstitialFinishCallback once it has closed (the map went on
-- under it, and the glue gives the music back). A new studio's opening
-- waits for it.
function admobInterstitialFinishCallback()
  SWT_TRACE('interstitial closed')
  adOverMap = false
  if openingAfterAd then
    openingAfterAd = false
    CloseCurtainForOpening()
  end
end
adOverMap = IsSettingEnabled('ads') and ShowInterstitialAd() or false

MakeDialog {
  name = "metamap",
  Bitmap { name = "bmpMetamap", image = "gpx/art/metamap_screen", x = 0, y = 0, w = 960, h = 720 },
  wndMetaMap(map),
  -- The new-trophy popup, left of the balloon, under the trophy's effect.
  swtCustomButton {
    name = "btnMetamapNewTrophie", x = 120, y = 300, w = 460, h = 260,
    graphics = { "trophy_popup" }, label = "metamap_continue", font = { '__DEFAULT', 36, Color(255, 215, 120) },
    textPositionY = 80, command = function() gfn_onNewTrophieContinue() end, visible = false,
  },
  Text { name = "lblMetamapNewTrophieTitle", label = "#", x = 140, y = 320, w = 420, h = 50,
    font = { '__DEFAULT', 40, Color(255, 255, 255) }, flags = kHAlignCenter },
  Text { name = "lblMetamapNewTrophieDesc", label = "#", x = 140, y = 380, w = 420, h = 80,
    font = { '__DEFAULT', 30, Color(255, 255, 255) }, flags = kHAlignCenter },
  wndTransitionFade {
    name = "TransitionFade_Metamap", x = 0, y = 0, w = 960, h = 720, open = false, speed = 3,
    Bitmap { name = "bmpBackground", image = "gpx/art/fade_cover", x = 0, y = 0, w = 960, h = 720 },
  },
  -- The curtain over a new studio's opening, open until it closes.
  swtTransition { name = "Curtain_Metamap", x = 0, y = 0, w = 960, h = 720, open = false },
}
