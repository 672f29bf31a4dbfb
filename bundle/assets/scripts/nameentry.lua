-- The name entry of the player dialog, and of the main menu's Play on a
-- first start (which sets gNameEntryPrompt to its own question): the typed
-- name goes back to the caller with OK or the keyboard's return; Cancel
-- gives nothing back.
local font = { '__DEFAULT', 34, Color(20, 20, 20) }
-- The field holds the widest name it takes (sixteen characters) whole.
local nameFont = { '__DEFAULT', 28, Color(20, 20, 20) }
local prompt = gNameEntryPrompt or "userchange_nameprompt"
gNameEntryPrompt = nil

-- A name of blanks only would show as nothing: it is not taken.
function NameEntryDone(name)
  if name == nil or not name:find('%S') then return end
  ModalReturn(name)
  PopModal('nameentry')
end

MakeDialog {
  name = "nameentry",
  Bitmap { name = "bmpNameEntry", image = "gpx/art/name_entry_panel", x = 200, y = 200, w = 560, h = 320 },
  Text { name = "lblNamePrompt", label = prompt, x = 200, y = 220, w = 560, h = 60,
    font = { '__DEFAULT', 36, Color(255, 255, 255) }, flags = kHAlignCenter },
  Bitmap { name = "bmpNameField", image = "gpx/art/name_field", x = 280, y = 290, w = 400, h = 64 },
  wndTextEdit {
    name = "txtPlayerName", label = "", x = 296, y = 302, w = 368, h = 44, length = 16, font = nameFont,
    flags = kVAlignCenter,
    onEnterKey = "NameEntryDone",
  },
  swtCustomButton {
    name = "btnNameOk", x = 280, y = 420, w = 190, h = 70, graphics = { "dialog_button" },
    label = "userchange_ok", font = font, command = function() NameEntryDone(GetLabel('txtPlayerName')) end,
  },
  swtCustomButton {
    name = "btnNameCancel", x = 490, y = 420, w = 190, h = 70, graphics = { "dialog_button" },
    label = "userchange_cancel", font = font, command = function() PopModal('nameentry') end,
  },
}
SetFocus('txtPlayerName')
