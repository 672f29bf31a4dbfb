-- The goal summary the level opens when it begins: the level's title and
-- summary (beside its picture when it has one), the goal and expert goal,
-- and the judges' requests. The background and the picture lie outside the
-- dialog's panel. OK closes it and the level goes on.
SWT_TRACE('goal summary')

local titleFont = { '__DEFAULT', 36, Color(40, 30, 20) }
local textFont = { '__DEFAULT', 22, Color(40, 30, 20) }
local numberFont = { '__DEFAULT', 30, Color(160, 40, 40) }

MakeDialog {
  name = "goal_summary",
  Bitmap { name = "lblGoalSummaryBackground", image = "gpx/art/goal_summary_background",
    x = 0, y = 0, w = 960, h = 720 },
  Bitmap { name = "bmpGoalSummaryPanel", image = "gpx/art/goal_summary_panel", x = 80, y = 80, w = 800, h = 560 },
  Bitmap { name = "lblGoalSummaryImage", image = "gpx/art/goal_summary_frame", x = 110, y = 170, w = 300, h = 200 },
  -- The picture is centred in a box of 0.352 of this size at its corner:
  -- in the middle of the frame.
  Bitmap { name = "lblGoalSummaryImageUser", x = 160, y = 185, w = 568, h = 483 },
  wndGoalSummary {
    name = "wndGoalSummary", x = 80, y = 80, w = 800, h = 560,
    Text { name = "lblGoalSummaryTitle", label = "", x = 0, y = 20, w = 800, h = 50, font = titleFont,
      flags = kHAlignCenter },
    Text { name = "lblGoalSummaryTextOnly", label = "", x = 40, y = 90, w = 720, h = 200, font = textFont },
    Text { name = "lblGoalSummaryImageText", label = "", x = 350, y = 90, w = 410, h = 200, font = textFont },
    Text { name = "lblGoalSummaryGoalLabel", label = "goal_summary_goal", x = 40, y = 310, w = 200, h = 40,
      font = textFont },
    swtCustomText { name = "lblGoalSummaryGoalNumber", label = '#', x = 240, y = 305, w = 150, h = 40,
      font = numberFont },
    Text { name = "lblGoalSummaryExpertLabel", label = "goal_summary_expert", x = 400, y = 310, w = 200, h = 40,
      font = textFont },
    swtCustomText { name = "lblGoalSummaryExpertNumber", label = '#', x = 600, y = 305, w = 150, h = 40,
      font = numberFont },
    Bitmap { name = "lblGoalSummaryImageJudge", image = "gpx/art/goal_summary_judge_frame",
      x = 30, y = 360, w = 140, h = 140 },
    Bitmap { name = "lblGoalSummaryImageUserJudge", x = 40, y = 370, w = 300, h = 300 },
    Text { name = "lblGoalSummaryImageTitleJudge", label = "goal_summary_judges", x = 190, y = 360, w = 560, h = 34,
      font = textFont },
    Text { name = "lblGoalSummaryImageTextJudge", label = "", x = 190, y = 396, w = 560, h = 120,
      font = { '__DEFAULT', 18, Color(40, 30, 20) } },
    swtCustomButton {
      name = "btnGoalSummaryClose", x = 330, y = 500, w = 140, h = 52, graphics = { "summary_button_ok" },
      label = "goal_summary_ok", font = { '__DEFAULT', 26, Color(20, 20, 20) },
      command = function() PopModal('goal_summary') end,
    },
  },
}
