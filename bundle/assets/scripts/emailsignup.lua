-- The e-mail sign-up, offered once to each player: when the player is made
-- in the player dialog or by the first start's name entry, and on the main
-- menu to a player who has not seen it yet. An address that passes the
-- server's check is subscribed for the player's online profile through the
-- server connector; No thanks closes. Either way the player has seen it.
SWT_TRACE('e-mail sign-up')
local title = { '__DEFAULT', 40, Color(255, 255, 255) }
local light = { '__DEFAULT', 28, Color(255, 255, 255) }
local warning = { '__DEFAULT', 26, Color(255, 170, 150) }
local field = { '__DEFAULT', 28, Color(20, 20, 20) }
local dark = { '__DEFAULT', 30, Color(20, 20, 20) }

local function Close()
  SetCurrentUserSawEmailPopup(true)
  EnableEmailKeys(false)
  PopModal('emailsignup')
end

-- The address typed, from Sign up or the keyboard's return.
function EmailSignUpDone(address)
  if address == nil or not ServerIsValidEmail(address) then
    SetWindowVisible('lblEmailInvalid', true)
    SetFocus('txtEmailAddress')
    return
  end
  ServerSubscribeEmail {
    email = address, profile = GetProfileId(),
    successcmd = function() SWT_TRACE('e-mail sign-up delivered') end,
    errorcmd = function() SWT_TRACE('e-mail sign-up not delivered') end,
    cancelcmd = function() end,
  }
  Close()
end

MakeDialog {
  name = "emailsignup",
  Bitmap { name = "bmpEmailDim", image = "gpx/art/trophy_dimmer", x = 0, y = 0, w = 960, h = 720 },
  Bitmap { name = "bmpEmailPanel", image = "gpx/art/dialog_panel", x = 160, y = 80, w = 640, h = 560 },
  Window {
    name = "wndEmailSignUp", x = 160, y = 80, w = 640, h = 560,
    Bitmap { name = "bmpEmailEnvelope", image = "gpx/art/email_envelope", x = 245, y = 24, w = 150, h = 100 },
    Text { name = "lblEmailTitle", label = "email_title", x = 0, y = 130, w = 640, h = 56, font = title,
      flags = kHAlignCenter },
    Text { name = "lblEmailPrompt", label = "email_prompt", x = 40, y = 190, w = 560, h = 100, font = light,
      flags = kHAlignCenter },
    Bitmap { name = "bmpEmailField", image = "gpx/art/email_field", x = 60, y = 300, w = 520, h = 64 },
    wndTextEdit {
      name = "txtEmailAddress", label = "", x = 76, y = 310, w = 488, h = 44, length = 254, font = field,
      flags = kVAlignCenter,
      onEnterKey = "EmailSignUpDone",
    },
    swtCustomText { name = "lblEmailInvalid", label = "email_invalid", x = 40, y = 372, w = 560, h = 40,
      font = warning, flags = kHAlignCenter, visible = false },
    swtCustomButton {
      name = "btnEmailSignUp", x = 60, y = 440, w = 240, h = 80, graphics = { "front_button" },
      label = "email_signup", font = dark, command = function() EmailSignUpDone(GetLabel('txtEmailAddress')) end,
    },
    swtCustomButton {
      name = "btnEmailNoThanks", x = 340, y = 440, w = 240, h = 80, graphics = { "front_button" },
      label = "email_nothanks", font = dark, command = Close,
    },
  },
}
EnableEmailKeys(true)
SetFocus('txtEmailAddress')
