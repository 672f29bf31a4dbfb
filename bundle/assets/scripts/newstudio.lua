-- A new studio's opening, between the curtains: the cutscene the map chose
-- (gNewStudioOpening) plays as the curtain rises, and Continue closes the
-- curtain over it and goes back to the map, whose own curtain then rises on
-- the new studio. A note in the corner says what changes with the studio:
-- its floor starts without the old one's upgrades, and its store spends
-- only what its own levels earn.
MakeDialog {
  name = "newstudio",
  swtWinAnimation { name = "animNewStudio", x = 0, y = 0, w = 960, h = 720, cutsceneFile = gNewStudioOpening,
    startDelay = 300 },
  Text { name = "lblNewStudioFreshStart", label = "newstudio_fresh_start", x = 16, y = 586, w = 250, h = 124,
    font = { '__DEFAULT', 22, Color(240, 224, 160) } },
  swtCustomButton {
    name = "btnNewStudioContinue", x = 700, y = 630, w = 240, h = 80,
    graphics = { "front_button" }, label = "metamap_continue", font = { '__DEFAULT', 34, Color(20, 20, 20) },
    command = function() CloseCurtain_NewStudio("PopModal('newstudio')") end,
  },
  swtTransition { name = "Curtain_NewStudio", x = 0, y = 0, w = 960, h = 720 },
}
