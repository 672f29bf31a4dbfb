-- The rows both score cards draw, read by "score_card.lua" and
-- "score_card_bonus.lua": a caption, a count (when the row has one) and a
-- score, appended to a card's children. The count of the scenes shot shows
-- the positive colour and the score of the scenes lost the penalty colour;
-- the cards give those colours to the other rows by their values. A row's
-- top is its stripe's on the card; its text sits a little into the stripe,
-- clear of the card's trim above the first. The figures end inside the
-- card's trim, left of the TV where the climax picture shows.
local rows = {}

local white = Color(255, 255, 255)
local captionFont = { '__DEFAULT', 30, white }
rows.positive = Color(140, 230, 140)
rows.penalty = Color(240, 110, 100)

local kTextInset = 6

function rows.Add(card, y, caption, captionKey, count, score, scoreColor)
  y = y + kTextInset
  table.insert(card, swtCustomText { name = caption, label = captionKey, x = 90, y = y, w = 340, h = 40,
    font = captionFont })
  if count then
    table.insert(card, swtCustomText { name = count, label = '#0', x = 430, y = y, w = 100, h = 40,
      font = { '__DEFAULT', 30, (count == 'txtCountScenesShots') and rows.positive or white }, flags = 2 })
  end
  table.insert(card, swtCustomText { name = score, label = '#0', x = 540, y = y, w = 160, h = 40,
    font = { '__DEFAULT', 30, scoreColor or white }, flags = 2 })
end

-- The story card's rows from top to bottom, one line apart, and its total;
-- the bonus card shows them below its service rows.
local kLine = 40
rows.story = {
  { "lblScenesShots", 'scorecard_scenes_shot', "txtCountScenesShots", "txtScoreScenesShots" },
  { "lblColorMatching", 'scorecard_color_matching', "txtCountColorMatching", "txtScoreColorMatching" },
  { "lblChaining", 'scorecard_chaining', nil, "txtScoreChaining" },
  { "lblExtras", 'scorecard_extras', nil, "txtScoreExtras" },
  { "lblUnhappyActors", 'scorecard_unhappy_actors', "txtCountUnhappyActors", "txtScoreUnhappyActors" },
  { "lblScenesLost", 'scorecard_scenes_lost', "txtCountScenesLost", "txtScoreScenesLost", rows.penalty },
  { "lblTotalScore", 'scorecard_total', nil, "txtTotalScore" },
}

function rows.AddStory(card, top)
  for i, row in ipairs(rows.story) do
    rows.Add(card, top + (i - 1) * kLine, row[1], row[2], row[3], row[4], row[5])
  end
end

return rows
