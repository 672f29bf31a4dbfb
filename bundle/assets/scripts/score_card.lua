-- The end-of-level screen of a story level, opened by the game over the
-- level screen ("DoModal('scripts/score_card.lua');"). The manager decides
-- won and expert and plays the judges' intro on the first level; the card
-- shows the rows, the gauge and the judges and writes the progress; the
-- meta goal (hidden until the last level of a location has been played)
-- shows the banners earned.
--
-- Buttons of the card: 1 Continue (next level when won, the level again when
-- lost), 2 Retry and 3 Map (shown on a lost card only).

-- The last level of a location: its Continue goes through the meta goal.
local kLastLevelIndex = 9

function gfn_onScoreCardContinue()
  if gfn_getCurrentLocationLevel() % 10 == kLastLevelIndex then
    gfn_playTransitionMetaGoal()
    SetWindowVisible('wndMetaGoal', true)
  else
    gfn_onScoreCardResume()
  end
end

function gfn_onScoreCardMap()
  gfn_onQuitLevel()
  gfn_showMetamap()
end

local white = Color(255, 255, 255)
local captionFont = { '__DEFAULT', 30, white }
local buttonFont = { '__DEFAULT', 30, Color(20, 20, 20) }
local darkFont = { '__DEFAULT', 24, Color(20, 20, 20) }
local rows = ReadFile('scripts/score_card_rows.lua')

local function Tooltip(i)
  return swtCustomImage {
    name = 'bmpTooltip' .. i, image = 'gpx/art/metagoal_tooltip', x = 60 + i * 175, y = 340,
    -- The studio, named as the map names it.
    swtCustomText { name = 'lblTitle', label = '#lblMetamapVenueName' .. (i + 1), x = 10, y = 8, w = 220, h = 36,
      font = darkFont },
    swtCustomText { name = 'txtScore', label = '#0', x = 10, y = 46, w = 220, h = 36, font = darkFont },
  }
end

local function Banner(i)
  return swtCustomImage {
    name = 'bmpMetaGameBanner' .. i, image = 'gpx/art/metagame_banner_location' .. (i + 1),
    x = 60 + i * 175, y = 460, visible = false,
  }
end

-- The level as the map names it: its studio, then its number there, which
-- the card writes over "$s".
local function LevelName()
  local index = gfn_getCurrentLocationLevel()
  local location = (index - index % 10) / 10
  return '#' .. GetString('scorecard_subtitle', GetString('lblMetamapVenueName' .. (location + 1)))
end

local card = {
  name = "wndScoreCard", x = 0, y = 0, w = 960, h = 720,
  -- The judges stand in a row below the rows, in pixels.
  xjudge = 200, yjudge = 563, dxjudge = 140,
  swtCustomText { name = "lblScoreCardTitle", label = '#', x = 0, y = 20, w = 960, h = 56,
    font = { '__DEFAULT', 48, white }, flags = 1 },
  swtCustomText { name = "lblScoreCardSubtitle", label = LevelName(), x = 0, y = 76, w = 960, h = 36,
    font = captionFont, flags = 1 },
  -- The season finale's figure under the TV that shows its climax scene,
  -- right of the card (its number on a second line when it is long).
  swtCustomText { name = "lblScoreCardSeasonFinale", label = 'scorecard_season_finale', x = 740, y = 468, w = 220,
    h = 64, font = { '__DEFAULT', 26, Color(255, 215, 0) }, flags = 1 },
  -- The goal reached, left of the gauge the card's clips draw on its line
  -- (their trough from x = 380, the star at its end).
  swtCustomText { name = "lblScoreCardGoal", label = 'scorecard_goal', x = 90, y = 448, w = 285, h = 36,
    font = { '__DEFAULT', 30, Color(255, 215, 0) } },
  swtCustomText { name = "lblScoreCardExpert", label = 'scorecard_expert', x = 90, y = 448, w = 285, h = 36,
    font = { '__DEFAULT', 30, Color(255, 160, 0) } },
  swtCustomButton {
    name = "bntScoreCardButton1", x = 720, y = 630, w = 200, h = 70,
    graphics = { "scorecard_button_continue" }, label = "scorecard_continue", font = buttonFont,
    command = function() gfn_onScoreCardContinue() end,
  },
  swtCustomButton {
    name = "bntScoreCardButton2", x = 40, y = 630, w = 200, h = 70,
    graphics = { "scorecard_button_retry" }, label = "scorecard_retry", font = buttonFont,
    command = function() gfn_onScoreCardResume() end,
  },
  swtCustomButton {
    name = "bntScoreCardButton3", x = 380, y = 630, w = 200, h = 70,
    graphics = { "scorecard_button_map" }, label = "scorecard_map", font = buttonFont,
    command = function() gfn_onScoreCardMap() end,
  },
  -- The judge's tooltip, placed under the judge touched: her request whole,
  -- on one line or two.
  swtCustomImage {
    name = "bmpTooltip", image = "gpx/art/scorecard_tooltip", x = 0, y = 0,
    swtCustomText { name = "lblTooltip", label = '#', x = 10, y = 8, w = 340, h = 68, font = darkFont,
      flags = kHAlignCenter + kVAlignCenter },
  },
}
rows.AddStory(card, 130)

MakeDialog {
  name = "scorecard",
  Bitmap { name = "bmpScoreCardBackdrop", image = "gpx/art/scorecard_backdrop", x = 0, y = 0, w = 960, h = 720 },
  wndScoreCardManager {
    name = "wndScoreCardManager", x = 0, y = 0, w = 960, h = 720,
    wndScoreCard(card),
    wndMetaGoal {
      name = "wndMetaGoal", x = 0, y = 0, w = 960, h = 720, visible = false,
      -- Shown, and so loaded, once the meta goal begins.
      swtCustomImage { name = "bmpPanelAlpha", image = "gpx/art/metagoal_panel", x = 0, y = 0, visible = false },
      swtCustomImage { name = "bmtBgMetaGoal", image = "gpx/art/metagoal_background", x = 0, y = 0, visible = false },
      swtCustomText { name = "lblMetaGoalTitle", label = 'metagame_title', x = 0, y = 30, w = 960, h = 60,
        font = { '__DEFAULT', 44, white }, flags = 1 },
      Banner(0), Banner(1), Banner(2), Banner(3), Banner(4),
      swtCustomButton {
        name = "bntContinue", x = 380, y = 630, w = 200, h = 70, visible = false,
        graphics = { "scorecard_button_continue" }, label = "metagoal_continue", font = buttonFont,
        command = function() gfn_onScoreCardResume() end,
      },
    },
    -- The judges' message over the intro panel, outside the card, which the
    -- manager keeps disabled meanwhile.
    swtCustomText { name = "lblScorecardMessageJudge", label = 'scorecard_judges_message', x = 80, y = 240, w = 800, h = 60,
      font = { '__DEFAULT', 34, white }, flags = 1 },
    swtCustomButton {
      name = "btnScoreCardMessageJudge", x = 380, y = 420, w = 200, h = 70,
      graphics = { "scorecard_button_judges" }, label = "scorecard_judges_ok", font = buttonFont,
      command = function() gfn_onMessageJudgeContinue() end,
    },
    -- The tooltips of the banners earned, over the meta goal.
    Tooltip(0), Tooltip(1), Tooltip(2), Tooltip(3), Tooltip(4),
  },
}
