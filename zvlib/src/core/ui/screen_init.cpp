/*
 * Holds the Lua source of the window library as one string constant, with no C++ logic of its own.
 * The script sets up the constants and global tables that screen scripts use, then defines the
 * functions that build windows, pass styles down, run modal dialogs and wait for messages. A
 * window table carries child functions, which MakeDialog runs before it puts back the style that
 * was in force. DoModal and DisplayDialog push a modal, run the screen's file and loop in
 * WaitForMessage, which runs queued commands between messages, until the close message for their
 * id arrives.
 */
#include "core/ui/screen_init.h"

namespace QL51 {

// Both constants get external linkage from the extern declarations in the header, so the include
// must stay: a const pointer at namespace scope is otherwise private to its file. The script below
// is a raw string that ends at the first closing parenthesis followed by LUA and a quote, so that
// sequence must not occur in the Lua text. Inside it, local functions such as RunChildren,
// Readable and Deferred have to stand above the functions that call them, because a Lua local is
// visible only after its declaration; the global functions may call each other in either
// direction.
const char* const kScreenInitChunkName = "gScreenInit";

// Queues are first in, first out: messages and commands reach the script in
// the order they were posted.
const char* const kScreenInitChunk = R"LUA(
-- Text alignment and wrapping.
kHAlignLeft = 0
kHAlignCenter = 1
kHAlignRight = 2
kVAlignTop = 0
kVAlignCenter = 4
kVAlignBottom = 8
kNoWrap = 16

-- Button kinds.
kPush = 0
kToggle = 1
kRadio = 2

kAllLayers = -1
kCenter = 80000
kMax = 160000
kDefault = 128
gDeferredCommand = nil
kPushButtonAlignment = kHAlignCenter + kVAlignCenter
kRadioButtonAlignment = kHAlignLeft + kVAlignCenter
kToggleButtonAlignment = kHAlignCenter + kVAlignCenter
kUserMessageBase = 1000
gReturnValue = nil
idtable = {}
gParent = {}
gCurrentDefaultStyle = {}
gCurID = 100
gBeginGroup = 0
gClosedWindows = {}
gCommandQueue = {}
gMessageQueue = {}
gDialogTable = {}
kTimePause = -1
kTimeDefault = -2
gAnimData = {}

-- Window message types.
kGeneric = 0
kCloseWindow = 1
kDefaultAction = 2
kButtonPress = 3
kPressAnyKey = 4
kQuitNow = 5
kModalClosed = 6
kTextEditChanged = 7
kCommandOnly = 8
kSliderValChanged = 9
kSliderMouseUp = 10
kSliderPageUp = 11
kSliderPageDown = 12
kLowMemoryWarning = 13

-- Game-state keys.
kCmdLine = "cmdline"
kLevel = "level"
kSubLevel = "sublevel"
kPause = "pause"
kMute = "mute"
kBreakNow = "breaknow"
kScore = "score"
kGameMode = "gamemode"
kGameOver = "gameover"
kMaxLevel = "maxlevel"

-- Configuration keys.
kCheatMode = "cheatmode"
kComputerId = "computerid"
kGameName = "gamename"
kGameVersion = "version"
kEncryptionKey = "encryptionkey"
kHiscoreLocalOnly = "hiscorelocal"
kHiscoreAnonymous = "hiscoreanon"

-- Colours and layout.
function Color(r, g, b, a)
  if a == nil then return { r / 255, g / 255, b / 255, 1 } end
  return { r / 255, g / 255, b / 255, a / 255 }
end

function FColor(r, g, b, a)
  if a == nil then return { r, g, b, 1 } end
  return { r, g, b, a }
end

function DistributeX(n)
  divisor = n + 1
  d = {}
  for i = 1, n do d[i] = i / divisor * gDialogWidth end
  return d
end

function DistributeY(n)
  local divisor = n + 1
  local t = {}
  for i = 1, n do t[i] = i / divisor * gDialogHeight end
  return t
end

function Push(window) table.insert(gParent, 1, window) end
function Pop() table.remove(gParent, 1) end

-- Building windows: a window table's array part holds child commands that
-- run while the window is the current one.
local function RunChildren(t)
  for _, child in ipairs(t) do
    if type(child) == "function" then child() end
  end
end

function DoWindow(window)
  window.beginGroup = gBeginGroup
  gBeginGroup = 0
  GenericCreate(window)
  MakeDialog(window)
  PopWindow()
end

function MakeDialog(t)
  local style = gCurrentDefaultStyle
  if t.name and t.name ~= "" then SetWindowName(t.name) end
  RunChildren(t)
  typename = t.typename
  SetDefaultStyle(style)
  if typename then PostCreate(t, typename) end
end

function DoSprite(t)
  CreateSprite(t)
  RunChildren(t)
  PostCreateSprite(t)
end

function MakeSpriteLibrary(t)
  InitSpriteLibrary()
  RunChildren(t)
end

function Creating(type, table) end
function CustomCreator(s) end

function Group(t) return function() MakeDialog(t) end end
function FitToChildren() return function() DoFitToChildren() end end
function SelectLayer(layer) return function() DoSelectLayer(layer) end end
function SetBeginGroup() gBeginGroup = 1 end
function BeginGroup() return function() SetBeginGroup() end end
function SetFocus(name) RealSetFocus(name) end
function SetDefault(default) return function() end end

-- Styles.
function SetDefaultStyle(style) gCurrentDefaultStyle = style end
function SetStyle(style) return function() SetDefaultStyle(style) end end

function AppendStyle(style)
  return function()
    style.parent = gCurrentDefaultStyle
    SetDefaultStyle(style)
  end
end

function ModifyStyle(style)
  return function()
    for k, v in pairs(style) do gCurrentDefaultStyle[k] = v end
  end
end

function PopStyle()
  return function()
    if gCurrentDefaultStyle.parent then SetDefaultStyle(gCurrentDefaultStyle.parent) end
  end
end

function GetTag(tab, tag, ...)
  local value = tab[tag]
  if value then return value end
  local inherited = ...
  if not inherited then return GetTag(gCurrentDefaultStyle, tag, true) end
  if tab.parent then return GetTag(tab.parent, tag, true) end
  return nil
end

-- Modal dialogs.
local function TakeReturnValue()
  local value = gReturnValue
  gReturnValue = nil
  return value
end

-- Loaded, then called from Lua, so a screen file may wait for messages.
function ReadFile(file)
  local chunk, message = loadfile(file)
  if not chunk then error(message, 2) end
  return chunk()
end

-- The screen file being read: when its script raises an error, which ends
-- the UI coroutine, the window script names the screen that failed.
gScreenFile = nil

local function ReadScreen(file)
  local outer = gScreenFile
  gScreenFile = file
  ReadFile(file)
  gScreenFile = outer
end

-- A screen whose script cannot be read is not opened: one line says why,
-- the window script hears of it, and the caller goes on as after a dialog
-- closed without a value (an error here would end the UI coroutine).
local function Readable(file)
  local chunk, message = loadfile(file)
  if chunk then return true end
  print('ERROR: the screen ' .. tostring(file) .. ' is not opened: ' .. tostring(message))
  ScreenNotOpened(tostring(file), tostring(message))
  return false
end

function DoModal(file)
  if not Readable(file) then return nil end
  local id = PushModal(file)
  ReadScreen(file)
  DoFitToChildren()
  WaitForCloseMessage(id)
  return TakeReturnValue()
end

function DoMainWindow(file)
  PushModal(file)
  local depth = GetWindowDepth()
  ReadScreen(file)
  DoFitToChildren()
  repeat
    gLastMessage = WaitForMessage()
  until GetWindowDepth() < depth
end

-- The UI's message loop once more after an error ended the coroutine that
-- ran it: the windows left open keep their messages and commands.
function ContinueMainWindow()
  while true do
    gLastMessage = WaitForMessage()
  end
end

function DisplayDialog(t)
  local script = t[1]
  if not script or script == "" then
    DebugOut("DisplayDialog called with empty script; aborting")
    return
  end
  if not Readable(script) then return nil end
  local id = PushModal(script)
  gDialogTable = t
  ReadScreen(script)
  WaitForCloseMessage(id)
  return TakeReturnValue()
end

function WaitForCloseMessage(id)
  while true do
    local message = WaitForMessage()
    if message ~= nil then
      gLastMessage = message
      if message.type == kModalClosed then
        if message.name == id then return end
        gClosedWindows[message.name] = true
      end
    end
    if gClosedWindows[id] then
      gClosedWindows[id] = nil
      return
    end
  end
end

function PopModal(nameOrId) DoPopModal(nameOrId) end

function SwapToModal(file)
  if not Readable(file) then return end
  ClearModalChildren()
  ReadScreen(file)
  DoFitToChildren()
end

function ModalReturn(value) gReturnValue = value end

function CloseWindow(value)
  PostMessage(CreateCloseMessage())
  if value ~= nil then ModalReturn(value) end
end

-- Messages and waiting. A command that arrives with a message runs first;
-- the message is then kept for a later wait. Commands queued while the
-- coroutine was busy run before it waits: nothing may be coming to end the
-- wait.
function WaitForMessage(delay, deferQueue)
  if not deferQueue and #gMessageQueue > 0 then
    return table.remove(gMessageQueue, 1)
  end
  if #gCommandQueue > 0 then
    local queued = table.remove(gCommandQueue, 1)
    gYieldResult = queued()
    return WaitForMessage(delay, deferQueue)
  end
  local message, command = HandleGetMessage(delay)
  if command then
    gYieldResult = command()
    if message ~= nil then table.insert(gMessageQueue, message) end
    return WaitForMessage(delay, deferQueue)
  end
  if #gCommandQueue > 0 then
    local queued = table.remove(gCommandQueue, 1)
    gYieldResult = queued()
    if message ~= nil then table.insert(gMessageQueue, message) end
    return WaitForMessage(delay, deferQueue)
  end
  return message
end

-- Drops the messages waiting now; commands are not messages and stay queued
-- for the next wait.
function FlushMessages()
  while true do
    local message, command = HandleGetMessage(1)
    if command then table.insert(gCommandQueue, command) end
    if message == nil then break end
  end
  gMessageQueue = {}
end

function Yield(...) return coroutine.yield(...) end

function Pause(time, waitForKey)
  local endTime = GetTimer() + time
  while GetTimer() < endTime do
    local message = WaitForMessage(endTime - GetTimer(), true)
    if message ~= nil then
      if waitForKey == true and message.type == kPressAnyKey then return end
      table.insert(gMessageQueue, message)
    end
  end
end

function RegisterHotkey(hotkey, buttonName)
  if hotkey and buttonName then _RegisterHotkey(hotkey, buttonName) end
end

function SetState(key, value)
  if type(value) == "boolean" then value = value and 1 or 0 end
  _SetState(tostring(key), tostring(value))
end

-- Text and images.
local function TextArg(value)
  if value == nil or value == false then return "" end
  return tostring(value)
end

function GetString(id, p1, p2, p3, p4, p5)
  return _GetString(TextArg(id), TextArg(p1), TextArg(p2), TextArg(p3), TextArg(p4), TextArg(p5))
end

function SetBitmap(name, image, scale)
  if scale == nil then scale = 1 end
  _SetBitmap(name, image, scale)
end

-- Movies: the native call runs outside the coroutine, whose yield returns
-- its result.
local function Deferred(f, ...)
  local count = select("#", ...)
  local args = { ... }
  gDeferredCommand = function() return f(unpack(args, 1, count)) end
  return Yield()
end

function StartMovie(movie, translate, allowinput)
  DebugOut("StartMovie: Movie:" .. tostring(movie) .. " Translate:" .. tostring(translate) ..
           " AllowInput:" .. tostring(allowinput))
  local result = Deferred(_StartMovie, movie, translate, allowinput)
  DebugOut("StartMovie xResult = " .. tostring(result))
  return result
end

function IsMoviePlaying() return Deferred(_IsMoviePlaying) end
function SetMovieVariable(varName, varValue) return Deferred(_SetMovieVariable, varName, varValue) end
function GetMovieVariable(varName, varDefault) return Deferred(_GetMovieVariable, varName, varDefault) end

-- Splash screen: a movie, else an image, shown until time passes, a key is
-- pressed (unless the style disables it) or the splash is closed. Without
-- either there is nothing to show and the splash closes at once.
function DisplaySplash(splashMovie, splashGraphic, time)
  local id = PushModal("DisplaySplash")
  local translate = GetTag({}, "translate") or false
  local allowInput = GetTag({}, "allowInput") or false
  inMovie = StartMovie(splashMovie, translate, allowInput)
  local endTime = GetTimer() + (time or 0)
  local disableAbort = GetTag({}, "disableAbort") or false
  if not inMovie then
    local overlay = GetTag({}, "splashoverlay")
    if overlay then overlay = Group(overlay) end
    if not splashGraphic then
      PopModal(id)
      return
    end
    MakeDialog { Bitmap { name = "splashimage", image = splashGraphic, autoscale = true, overlay } }
    UpdateWindow()
    Pause(50)
    UpdateWindow()
    Pause(50)
  end
  if inMovie or ImageLoaded("splashimage") then
    while true do
      local message = WaitForMessage(1)
      if not IsMoviePlaying() and GetTimer() > endTime then
        DebugOut("timeout!")
        break
      end
      if message ~= nil then
        if message.type == kCloseWindow then
          DebugOut("message == kCloseWindow")
          break
        elseif message.type == kModalClosed and message.name == id then
          DebugOut("message == kModalClosed")
          break
        elseif message.type == kModalClosed then
          gClosedWindows[message.name] = true
        elseif message.type == kPressAnyKey and not disableAbort then
          break
        end
      end
      if inMovie and not IsMoviePlaying() then break end
    end
  end
  if inMovie then StopMovie() end
  PopModal(id)
end

-- Asset loading.
function Load(spec, t) _Load(spec, t or "") end
function Unload(spec, t) _Unload(spec, t or "") end

local delayedUnloads = {}
function DelayedUnload(spec, t) table.insert(delayedUnloads, { spec, t }) end
function Flush()
  for _, pair in ipairs(delayedUnloads) do Unload(pair[1], pair[2]) end
  delayedUnloads = {}
end

-- Keyframed-animation actions on the running animation's table thisAnim.
function Gosub(timeline, keyframe)
  table.insert(thisAnim.stack, thisAnim.current)
  thisAnim.switchtotimeline = timeline
  if keyframe then thisAnim.jumpto = keyframe end
end

function Returnsub()
  local returnto = thisAnim.stack[#thisAnim.stack]
  if returnto == nil then
    _ALERT("Error! Animation stack empty, but Returnsub() was called!")
    return
  end
  table.remove(thisAnim.stack)
  thisAnim.switchtotimeline = returnto.a
  thisAnim.jumpto = returnto.kf + 1
end

function GotoFrame(keyframe) thisAnim.jumpto = keyframe end

-- Switches to the timeline (playback reads switchtotimeline).
function GotoTimeline(timeline, keyframe)
  if keyframe then thisAnim.jumpto = keyframe end
  thisAnim.timeline = timeline
  thisAnim.switchtotimeline = timeline
end

-- Features this device lacks.
function FB_SetState(...) end
function FB_GetScreenWidth(...) return 0 end
function FB_GetScreenHeight(...) return 0 end
function FB_GetTopModalWindow(...) return "" end
function IsModalWindowOpen(...) return false end
function GetModalWindowTime(...) return 0 end
function Facebook_PostNewsStream(...) end
function Facebook_PostPhoto(...) end
function Facebook_FriendList(...) end
function FBPauseAudio(...) end
function Facebook_TriggerMedalPopup(...) end
function Facebook_StartLogin(...) end
function Facebook_UpdateLogin(...) end
function Facebook_StopLogin(...) end
function Facebook_StartLogout(...) end
function Facebook_UpdateLogout(...) end
function Facebook_StopLogout(...) end
function Facebook_IsLoggedIn(...) end
function Facebook_IsVersionTwo(...) return false end
function Facebook_SaveCurrentUser(...) end
function Facebook_LogoutCurrentUser(...) end
function Facebook_RemoveRequest(...) end
function SetGlobalIntPreference(...) end
function CommitQueuedSaves(...) end
function GetGlobalIntPreference(...) return 0 end
)LUA";

}  // namespace QL51
