-- The end of a bonus level, opened by the bonus level over the level screen
-- ("DoModal('scripts/score_card_bonus.lua');"). The card fills the rows of
-- the round's kind (drinks, fans, critics, or the scenes of a star round),
-- moves the others off the screen, lets the heroine comment on the result and
-- keeps the round's last and high score. Continue ends the bonus level and
-- leads back to the map.

local white = Color(255, 255, 255)
local captionFont = { '__DEFAULT', 30, white }
local buttonFont = { '__DEFAULT', 30, Color(20, 20, 20) }
local rows = ReadFile('scripts/score_card_rows.lua')

-- The bonus level as the map's bonus row numbers it (two to a studio).
local function BonusLevelName()
  local index = gfn_getCurrentLocationLevel()
  local location, bonus = (index - index % 10) / 10, index % 10
  return '#' .. GetString('scorecard_bonus_subtitle', tostring(location * 2 + bonus + 1))
end

local card = {
  name = "wndScoreCardBonus", x = 0, y = 0, w = 960, h = 720,
  swtCustomText { name = "lblScoreCardTitle", label = '#', x = 0, y = 20, w = 960, h = 56,
    font = { '__DEFAULT', 48, white }, flags = 1 },
  swtCustomText { name = "lblScoreCardBonusSubtitle", label = BonusLevelName(), x = 0, y = 76, w = 960, h = 36,
    font = captionFont, flags = 1 },
  -- Left of the card's gauge, as on the story card.
  swtCustomText { name = "lblScoreCardGoal", label = 'scorecard_goal', x = 90, y = 448, w = 285, h = 36,
    font = { '__DEFAULT', 30, Color(255, 215, 0) } },
  swtCustomText { name = "lblScoreCardExpert", label = 'scorecard_expert', x = 90, y = 448, w = 285, h = 36,
    font = { '__DEFAULT', 30, Color(255, 160, 0) } },
  swtCustomText { name = "lblScorecardMessageDorov", label = '#', x = 40, y = 500, w = 520, h = 40,
    font = { '__DEFAULT', 26, Color(255, 240, 200) } },
  swtCustomButton {
    name = "btnScoreCardBonusContinue", x = 720, y = 630, w = 200, h = 70,
    graphics = { "scorecard_button_continue" }, label = "scorecard_continue", font = buttonFont,
    command = function() gfn_onScoreCardBonusResume() end,
  },
}

local function AddRow(...) rows.Add(card, ...) end

-- The service rows of the three first kinds share the top line; only the
-- round's own stays on the screen.
AddRow(130, "lblIceTeadDelivers", 'scorecard_ice_tea', "txtCountIceTeadDelivers", "txtScoreIceTeadDelivers")
AddRow(130, "lblFansServiced", 'scorecard_fans', "txtCountFansServiced", "txtScoreFansServiced")
AddRow(130, "lblCriticsAttend", 'scorecard_critics', "txtCountCriticsAttend", "txtScoreCriticsAttend")
rows.AddStory(card, 170)

MakeDialog {
  name = "scorecardbonus",
  Bitmap { name = "bmpScoreCardBackdrop", image = "gpx/art/scorecard_backdrop", x = 0, y = 0, w = 960, h = 720 },
  wndScoreCardBonus(card),
}
