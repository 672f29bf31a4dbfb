-- A new studio's opening, between the curtains: the cutscene the map chose
-- (gNewStudioOpening) plays as the curtain rises, and Continue closes the
-- curtain over it and goes back to the map, whose own curtain then rises on
-- the new studio.
MakeDialog {
  name = "newstudio",
  swtWinAnimation { name = "animNewStudio", x = 0, y = 0, w = 960, h = 720, cutsceneFile = gNewStudioOpening,
    startDelay = 300 },
  swtCustomButton {
    name = "btnNewStudioContinue", x = 700, y = 630, w = 240, h = 80,
    graphics = { "front_button" }, label = "metamap_continue", font = { '__DEFAULT', 34, Color(20, 20, 20) },
    command = function() CloseCurtain_NewStudio("PopModal('newstudio')") end,
  },
  swtTransition { name = "Curtain_NewStudio", x = 0, y = 0, w = 960, h = 720 },
}
