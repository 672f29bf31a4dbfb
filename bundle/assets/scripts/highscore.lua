-- The high scores of every player on this device, best first: eight rows
-- of player, venue, level and score on a board that slides in as the
-- screen opens. Back returns to the menu.
local font = { '__DEFAULT', 30, Color(255, 255, 255) }
local head = { '__DEFAULT', 30, Color(255, 215, 120) }
local kRows = 8
-- The table's places are on the board, whose corner is at (30, 96).
local kColumns = { { "lblHighScorePlayer", 30, 340 }, { "lblHighScorePlayerLocation", 390, 260 },
                   { "lblHighScorePlayerLevel", 660, 80 }, { "lblHighScorePlayerScore", 750, 140 } }

local screen = {
  name = "wndHighScore", x = 0, y = 0, w = 900, h = 530, ListCount = kRows,
  Text { name = "lblHighScoreHeadPlayer", label = "highscore_player", x = 30, y = 14, w = 340, h = 44, font = head },
  Text { name = "lblHighScoreHeadLocation", label = "highscore_location", x = 390, y = 14, w = 260, h = 44,
    font = head },
  Text { name = "lblHighScoreHeadLevel", label = "highscore_level", x = 660, y = 14, w = 80, h = 44, font = head },
  Text { name = "lblHighScoreHeadScore", label = "highscore_score", x = 750, y = 14, w = 140, h = 44, font = head },
}
for row = 0, kRows - 1 do
  for _, column in ipairs(kColumns) do
    table.insert(screen, Text {
      name = column[1] .. row, label = "#", x = column[2], y = 74 + row * 55, w = column[3], h = 44, font = font,
    })
  end
end

MakeDialog {
  name = "highscore",
  Bitmap { name = "bmpHighScore", image = "gpx/art/highscore_screen", x = 0, y = 0, w = 960, h = 720 },
  Text { name = "lblHighScoreTitle", label = "highscore_title", x = 0, y = 30, w = 960, h = 60,
    font = { '__DEFAULT', 44, Color(255, 255, 255) }, flags = kHAlignCenter },
  swtWindowMove {
    name = "moveHighScoreBoard", x = 30, y = 96, w = 900, h = 530, animation = "moves/highscore_board.xml",
    Bitmap { name = "bmpHighScoreBoard", image = "gpx/art/highscore_board", x = 0, y = 0, w = 900, h = 530 },
    wndHighScore(screen),
  },
  swtCustomButton {
    name = "btnHighScoreBack", x = 790, y = 630, w = 150, h = 70,
    graphics = { "front_back" }, label = "front_back", font = { '__DEFAULT', 28, Color(20, 20, 20) },
    command = function() PopModal('highscore') end,
  },
}
