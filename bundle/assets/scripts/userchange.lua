-- The player dialog: three rows of the players' names with arrows to
-- scroll, and New, Rename, Delete and OK. The dialog's class sends the list
-- (UpdatePlayerChoices) and answers which row is chosen; the commands here
-- change the profiles with the framework's functions. Names are shown as
-- typed: "<" and backslashes are escaped for the labels' markup. A change
-- of the players plays the dialog's television noise.
gMaximumNumberOfPlayers = 6
kScrollOffset = 0

local kRows = 3
local names = {}
local font = { '__DEFAULT', 34, Color(20, 20, 20) }
-- A row holds the widest name the name entry takes (sixteen characters) on
-- one line.
local nameFont = { '__DEFAULT', 28, Color(20, 20, 20) }

-- The window library's Lua has no math library.
local function Clamp(value, low, high)
  if value > high then value = high end
  if value < low then value = low end
  return value
end

local function AsTyped(name)
  return (string.gsub(name, '[<\\]', '\\%0'))
end

local function LastOffset() return Clamp(#names - kRows, 0, #names) end

local function ShowRows(current)
  -- An arrow shows only where there are more players to scroll to.
  SetWindowVisible('btnChoosePlayerArrowUp', kScrollOffset > 0)
  SetWindowVisible('btnChoosePlayerArrowDown', kScrollOffset < LastOffset())
  for row = 0, kRows - 1 do
    local index = kScrollOffset + row
    local button = 'btnUser' .. row
    local name = names[index + 1]
    SetWindowVisible(button, name ~= nil)
    if name then
      gsw_setCustomButtonLabel(button, AsTyped(name))
      gsw_setCustomButtonToggleState(button, index == current)
    end
  end
end

function InitOffset(current, count)
  kScrollOffset = Clamp(current, 0, Clamp(count - kRows, 0, count))
end

function UpdatePlayerChoices(current, count, list)
  names = list
  if current < kScrollOffset then kScrollOffset = current end
  if current >= kScrollOffset + kRows then kScrollOffset = current - kRows + 1 end
  kScrollOffset = Clamp(kScrollOffset, 0, LastOffset())
  ShowRows(current)
end

local function ScrollPlayers(delta)
  local selected = gfn_getCurrentSelectedUser()
  kScrollOffset = Clamp(kScrollOffset + delta, 0, LastOffset())
  ShowRows(selected)
end

-- A name typed into the name entry, or nil when it was cancelled or is
-- empty or already taken.
local function AskName()
  local name = DoModal('scripts/nameentry.lua')
  if name == nil or name == '' or gsw_isNameInUse(name) then return nil end
  return name
end

local function NewPlayer()
  local name = AskName()
  if name then
    gsw_createNewUser(name)
    -- A new player is offered the e-mail sign-up once, now.
    DoModal('scripts/emailsignup.lua')
    gfn_setPlayerChoices()
    gfn_playNoise()
  end
end

local function RenamePlayer()
  local index = gfn_getCurrentSelectedUser()
  local name = AskName()
  if name then
    gsw_setCurrentUser(index)
    gsw_changeCurrentUserName(name)
    gfn_setPlayerChoices()
    gfn_playNoise()
  end
end

local function DeletePlayer()
  gsw_deleteUser(gfn_getCurrentSelectedUser())
  gfn_setPlayerChoices()
  gfn_playNoise()
end

local function ChoosePlayer()
  if gsw_getNumUsers() > 0 then gsw_setCurrentUser(gfn_getCurrentSelectedUser()) end
  PopModal('userchange')
end

local function Row(row)
  return swtCustomButton {
    name = 'btnUser' .. row, type = 2, x = 80, y = 100 + row * 80, w = 400, h = 64,
    graphics = { "player_row_off", "player_row_on" }, label = "#", font = nameFont,
  }
end

local function Action(name, label, x, y, command)
  return swtCustomButton {
    name = name, x = x, y = y, w = 190, h = 70,
    graphics = { "dialog_button", "dialog_button", "dialog_button", "dialog_button", "dialog_inert" },
    label = label, font = font, command = command,
  }
end

MakeDialog {
  name = "userchange",
  Bitmap { name = "bmpUserChange", image = "gpx/art/dialog_panel", x = 160, y = 80, w = 640, h = 560 },
  wndUserChange {
    name = "wndUserChange", x = 160, y = 80, w = 640, h = 560,
    Text { name = "lblUserChangeTitle", label = "userchange_title", x = 0, y = 20, w = 640, h = 60,
      font = { '__DEFAULT', 40, Color(255, 255, 255) }, flags = kHAlignCenter },
    BeginGroup(), Row(0), Row(1), Row(2),
    BeginGroup(),
    swtCustomButton { name = "btnChoosePlayerArrowUp", x = 510, y = 100, w = 70, h = 64,
      graphics = { "arrow_up", "arrow_up", "arrow_up", "arrow_up", "arrow_inert_up" },
      command = function() ScrollPlayers(-1) end },
    swtCustomButton { name = "btnChoosePlayerArrowDown", x = 510, y = 260, w = 70, h = 64,
      graphics = { "arrow_down", "arrow_down", "arrow_down", "arrow_down", "arrow_inert_down" },
      command = function() ScrollPlayers(1) end },
    Action("btnChoosePlayerNewPlayer", "userchange_new", 20, 360, NewPlayer),
    Action("btnChoosePlayerEditname", "userchange_rename", 225, 360, RenamePlayer),
    Action("btnChoosePlayerDeletePlayer", "userchange_delete", 430, 360, DeletePlayer),
    Action("btnChoosePlayerOk", "userchange_ok", 225, 460, ChoosePlayer),
    -- The dialog's little television: noise while the players change, its
    -- buttons inert meanwhile.
    wndNoise {
      name = "wndNoise", x = 20, y = 20, w = 96, h = 72, frames = 6, frametime = 33,
      -- The set over the noise: its screen open while the noise plays,
      -- dark glass at rest.
      Bitmap { name = "bmpNoise01", image = "gpx/art/noise_01", x = 0, y = 0, w = 96, h = 72, scale = 0.4 },
      Bitmap { name = "bmpNoise02", image = "gpx/art/noise_02", x = 0, y = 0, w = 96, h = 72, scale = 0.4 },
      Bitmap { name = "bmpControlOn", image = "gpx/art/control_on", x = 0, y = 0, w = 96, h = 72, scale = 0.4 },
      Bitmap { name = "bmpControlOff", image = "gpx/art/control_off", x = 0, y = 0, w = 96, h = 72, scale = 0.4 },
    },
  },
}
