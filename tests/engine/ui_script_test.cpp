// The UI script on the real window manager: the window library's globals,
// message delivery into the UI coroutine, waits, function injection, and a
// dialog screen built from Lua and driven with synthetic input.
#include <gtest/gtest.h>
#include <lua.hpp>

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <chrono>
#include <vector>

#include "core/script/lua_loader.h"
#include "render_fixture.h"
#include "window_fixture.h"
#include "support/debug_capture.h"
#include "support/engine_services.h"
#include "support/test_paths.h"
#include "zv/animated_sprite.h"
#include "zv/button.h"
#include "zv/image_window.h"
#include "zv/lua_support.h"
#include "zv/lua_table.h"
#include "zv/message.h"
#include "zv/modal_window.h"
#include "zv/screen.h"
#include "zv/sprite.h"
#include "zv/text_graphic.h"
#include "zv/texture.h"
#include "zv/text_window.h"
#include "zv/window_manager.h"
#include "zv/window_script.h"
#include "zv/window_style.h"

using QL51::str;
using QL51::TButton;
using QL51::TEvent;
using QL51::TWindowManager;

namespace {

class UiScript : public zvtest::RenderFixture {
 public:
  void SetUp() override {
    RenderFixture::SetUp();
    services.reset(new zvtest::EngineServices(zvtest::EngineServices::kPlatformOnly,
                                              zvtest::EngineServices::TPrepare(),
                                              zvtest::SourceDir() + "/tests/content/ui_dialog"));
    manager = TWindowManager::GetInstance();
    ASSERT_TRUE(manager);
    script = manager->GetScript();
    ASSERT_TRUE(script);
    screen = new QL51::TScreen();
    manager->SetScreen(screen);
  }
  void TearDown() override {
    services.reset();
    RenderFixture::TearDown();
  }

  std::string Global(const char* name) { return script->GetGlobalString(name).get_utf8(); }
  void Run(const char* text) { ASSERT_EQ(script->DoLuaString(text), 0) << text; }
  // Starts the UI coroutine on the body of a function.
  void Start(const std::string& body) { Run(("return function() " + body + " end").c_str()); }
  bool Send(uint32_t type, int x, int y, uint32_t param = 0) {
    return manager->HandleEvent(TEvent(type, param, QL51::TPoint(x, y), 0));
  }
  TButton* FindButton(const char* name) {
    QL51::TWindow* found = manager->GetTopModalWindow()->GetChildWindow(name, -1);
    return found ? found->GetCast<TButton>() : nullptr;
  }
  // Update passes a little apart, so that waits of a millisecond end.
  void Pump(int passes = 3) {
    for (int i = 0; i < passes; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      manager->Update();
    }
  }

  // Passes until the global holds the value, for at most two seconds.
  void PumpUntil(const char* global, const char* value) {
    for (int i = 0; i < 1000 && Global(global) != value; ++i) Pump(1);
  }

  std::unique_ptr<zvtest::EngineServices> services;
  TWindowManager* manager = nullptr;
  QL51::TWindowScript* script = nullptr;
  QL51::TScreen* screen = nullptr;
};

TEST_F(UiScript, EveryLuaFunctionExistsAndTheHarmlessOnesRun) {
  const char* const functions[] = {
      // Published by the window script.
      "RandRange", "RandFloat", "GetTimer", "GetConfig", "IsEnabled", "StringToClipboard", "_GetString",
      "JsonStringify", "JsonParse", "GenericCreate", "PostCreate", "PopWindow", "SetWindowName", "DoFitToChildren",
      "DoSelectLayer", "RealSetFocus", "DestroyWindow", "SetWindowVisible", "SetPosition", "UpdateWindow",
      "FillRect", "PushModal", "DoPopModal", "ClearModalChildren", "GetWindowDepth", "HandleGetMessage",
      "ImageLoaded", "_SetBitmap", "GetLabel", "SetLabel", "SetCommand", "GetButtonToggleState",
      "SetButtonToggleState", "StripKeyFromLabel", "TagHotKey", "_RegisterHotkey", "PlaySound",
      "CreateNamedMessage", "CreateCloseMessage", "PostMessage", "PostMessageToParent", "InitSpriteLibrary",
      "CreateSprite", "PostCreateSprite", "RemoveSprite", "_StartMovie", "_IsMoviePlaying", "IsMovieReady",
      "StopMovie", "_GetMovieVariable", "_SetMovieVariable", "_Load", "_Unload", "LoaderReset",
      // Type constructors.
      "Slider", "Bitmap", "Button", "Text", "TextEdit", "Window", "Sprite", "AnimatedSprite",
      // The window library.
      "Color", "FColor", "DistributeX", "DistributeY", "Push", "Pop", "DoWindow", "MakeDialog", "DoSprite",
      "MakeSpriteLibrary", "Creating", "CustomCreator", "Group", "FitToChildren", "SelectLayer", "BeginGroup",
      "SetBeginGroup", "SetFocus", "SetDefault", "SetDefaultStyle", "SetStyle", "AppendStyle", "ModifyStyle",
      "PopStyle", "GetTag", "DoModal", "DoMainWindow", "DisplayDialog", "WaitForCloseMessage", "PopModal",
      "SwapToModal", "CloseWindow", "ModalReturn", "ReadFile", "WaitForMessage", "FlushMessages", "Yield",
      "Pause", "RegisterHotkey", "GetClosure", "SetState", "GetString", "SetBitmap", "StartMovie",
      "IsMoviePlaying", "SetMovieVariable", "GetMovieVariable", "DisplaySplash", "Load", "Unload",
      "DelayedUnload", "Flush", "Gosub", "Returnsub", "GotoFrame", "GotoTimeline", "FB_SetState",
      "FB_GetScreenWidth", "FB_GetScreenHeight", "FB_GetTopModalWindow", "IsModalWindowOpen",
      "GetModalWindowTime", "Facebook_PostNewsStream", "Facebook_PostPhoto", "Facebook_FriendList",
      "FBPauseAudio", "Facebook_TriggerMedalPopup", "Facebook_StartLogin", "Facebook_UpdateLogin",
      "Facebook_StopLogin", "Facebook_StartLogout", "Facebook_UpdateLogout", "Facebook_StopLogout",
      "Facebook_IsLoggedIn", "Facebook_IsVersionTwo", "Facebook_SaveCurrentUser", "Facebook_LogoutCurrentUser",
      "Facebook_RemoveRequest", "SetGlobalIntPreference", "CommitQueuedSaves", "GetGlobalIntPreference"};
  lua_State* L = script->GetState();
  for (const char* name : functions) {
    lua_getfield(L, LUA_GLOBALSINDEX, name);
    EXPECT_TRUE(lua_isfunction(L, -1)) << name;
    lua_pop(L, 1);
  }
  // Harmless calls and their results, one line each.
  const std::pair<const char*, const char*> calls[] = {
      {"tostring(RandRange(4, 4))", "4"},
      {"tostring(RandFloat() >= 0 and RandFloat() < 1)", "true"},
      {"GetConfig('no such key', 'fallback')", "fallback"},
      {"tostring(IsEnabled('no such key'))", "false"},
      {"_GetString('#Literal', '', '', '', '', '')", "Literal"},
      {"GetString('lblTitle')", "Take a break?"},
      {"GetLabel('anything')", "anything_is_not_found"},
      {"tostring(GetWindowDepth())", "1"},
      {"tostring(ImageLoaded('x'))", "false"},
      {"tostring(_StartMovie('intro.m4v', false, false))", "false"},
      {"tostring(_IsMoviePlaying())", "false"},
      {"_GetMovieVariable('v', 'd')", "d"},
      {"tostring(FB_GetScreenWidth(1, 2))", "0"},
      {"FB_GetTopModalWindow()", ""},
      {"tostring(Facebook_IsVersionTwo())", "false"},
      {"tostring(GetGlobalIntPreference('x'))", "0"},
      {"table.concat({StripKeyFromLabel('&Quit')}, '|')", "Quit|@Q"},
      {"table.concat({StripKeyFromLabel('Quit')}, '|')", "Quit|"},
      {"TagHotKey('Quit now', 'N')", "Quit <u>n</u>ow"},
      {"TagHotKey('Quit', '')", "Quit"},
      {"table.concat(Color(255, 0, 51), ',')", "1,0,0.2,1"},
      {"tostring(kButtonPress + kModalClosed + kLowMemoryWarning + kUserMessageBase)", "1022"},
      {"kPause .. kHiscoreAnonymous", "pausehiscoreanon"},
      // Each closure keeps its own arguments.
      {"(function() local id = function(a, b) return tostring(a) .. tostring(b) end"
       " local one, two = GetClosure(id, 1, nil), GetClosure(id, 2, 'x') return one() .. two() end)()",
       "1nil2x"},
  };
  for (const auto& call : calls) {
    Run((std::string("result = ") + call.first).c_str());
    EXPECT_EQ(Global("result"), call.second) << call.first;
  }
  Run("UpdateWindow() LoaderReset() StopMovie() FlushMessages = FlushMessages FB_SetState(1) Facebook_StartLogin()");
}

TEST_F(UiScript, TypeNamesAndButtonNamesAreValuesNotCode) {
  // A type name holding quotes and brackets becomes a constructor of that
  // name and nothing else runs.
  script->AddWindowType("Evil'); hacked = true; --]]", QL51::TWindow::ClassId());
  EXPECT_EQ(Global("hacked"), "");
  lua_State* L = script->GetState();
  lua_getfield(L, LUA_GLOBALSINDEX, "Evil'); hacked = true; --]]");
  EXPECT_TRUE(lua_isfunction(L, -1));
  lua_pop(L, 1);

  // A button whose name ends a long string: its command still reads the
  // name, and nothing in the name runs.
  Start("PushModal('d') MakeDialog { Button { name = 'a]]; hacked = true; --', w = 10, h = 10,"
        " command = function() seen = GetButtonName() end } } WaitForCloseMessage('never')");
  TButton* button = FindButton("a]]; hacked = true; --");
  ASSERT_TRUE(button);
  button->Press();
  Pump();
  EXPECT_EQ(Global("seen"), "a]]; hacked = true; --");
  EXPECT_EQ(Global("hacked"), "");
}

TEST_F(UiScript, QueuedMessagesAreDeliveredInTheOrderTheyWerePosted) {
  // Posted while no coroutine waits: they queue.
  for (const char* name : {"first", "second", "third"}) {
    manager->OnScriptMessage(new QL51::TMessage(TWindowManager::kGeneric, name, nullptr), nullptr);
  }
  Start("got = '' for i = 1, 4 do local m = WaitForMessage() if m then got = got .. m.name .. ' ' end end");
  Pump(4);
  EXPECT_EQ(Global("got"), "first second third ");

  // A message arriving while the coroutine waits resumes it at once.
  Start("m = WaitForMessage() while m == nil do m = WaitForMessage() end direct = m.name");
  manager->OnScriptMessage(new QL51::TMessage(TWindowManager::kGeneric, "now", nullptr), nullptr);
  EXPECT_EQ(Global("direct"), "now");
}

TEST_F(UiScript, AMessageThatArrivesWithACommandIsKeptAfterTheCommandRuns) {
  Start("log = '' while true do local m = WaitForMessage() if m then log = log .. 'msg:' .. m.name .. ' ' end end");
  Pump(1);
  Run("function cmd() log = log .. 'cmd ' end");
  lua_State* L = script->GetOwnState();
  lua_getfield(L, LUA_GLOBALSINDEX, "cmd");
  manager->OnScriptMessage(new QL51::TMessage(TWindowManager::kGeneric, "with", nullptr), new QL51::TLuaFunction(L));
  Pump(2);
  EXPECT_EQ(Global("log"), "cmd msg:with ");
}

TEST_F(UiScript, TextRunWhileTheCoroutineWaitsRunsInsideItAsACommand) {
  Start("while true do WaitForMessage() end");
  Pump(1);
  ASSERT_TRUE(script->CoroutineWaiting());
  Run("where = coroutine.running() and 'coroutine' or 'main'");
  EXPECT_EQ(Global("where"), "coroutine");
  EXPECT_TRUE(script->CoroutineWaiting());
}

QL51::TWindowScript* gNestedScript = nullptr;
void RunNested() { gNestedScript->DoLuaString("nested = coroutine.running() and 'coroutine' or 'main'"); }

TEST_F(UiScript, TextRunFromInsideANativeCallIsQueuedForTheNextWait) {
  Start("while true do WaitForMessage() end");
  Pump(1);
  gNestedScript = script;
  lua_State* L = script->GetOwnState();
  QL51::lua::SetGlobal(L, "RunNested", &RunNested);
  // Called on the main thread while the coroutine waits: the text may not
  // resume the coroutine from inside the native call.
  lua_getfield(L, LUA_GLOBALSINDEX, "RunNested");
  ASSERT_EQ(lua_pcall(L, 0, 0, 0), 0);
  EXPECT_EQ(Global("nested"), "");
  Pump(2);
  EXPECT_EQ(Global("nested"), "coroutine");
}

// A native function called from a Lua command inside the coroutine, as a
// game flow bound to a button is.
void RunFromCommand() {
  gNestedScript->DoLuaString("order = order .. 'at-once '");
  gNestedScript->DoCommandString(
      "order = order .. 'command ' local m repeat m = WaitForMessage() until m order = order .. 'got:' .. m.name");
  gNestedScript->DoCommandString("order = order .. 'second '");
}

TEST_F(UiScript, ACommandTextFromANativeCallInsideTheCoroutineWaitsThereOnceTheCallReturns) {
  gNestedScript = script;
  QL51::lua::SetGlobal(script->GetOwnState(), "RunFromCommand", &RunFromCommand);
  zvtest::DebugCapture capture;
  Start("order = '' RunFromCommand() order = order .. 'returned ' while true do WaitForMessage() end");
  Pump(2);
  // Plain text still runs at once; the texts that may wait only once the
  // native call is done, in the order they were asked for: the second at
  // the first wait, which is the first text's.
  EXPECT_EQ(Global("order"), "at-once returned command second ");
  manager->OnScriptMessage(new QL51::TMessage(TWindowManager::kGeneric, "next", nullptr), nullptr);
  Pump(2);
  EXPECT_EQ(Global("order"), "at-once returned command second got:next");
  EXPECT_FALSE(capture.Contains("Lua error")) << capture.Text();

  // Outside the coroutine it runs at once; text that does not compile is
  // reported and nothing is queued.
  EXPECT_EQ(script->DoCommandString("outside = 'ran'"), 0);
  EXPECT_EQ(Global("outside"), "ran");
  EXPECT_NE(script->DoCommandString("this is not lua"), 0);
  EXPECT_EQ(Global("order"), "at-once returned command second got:next");
}

TEST_F(UiScript, LibraryHelpersForAnimationsStylesAndSplashes) {
  // GotoTimeline switches the timeline; Returnsub on an empty stack says so.
  Run("thisAnim = { stack = {}, current = { a = 'walk', kf = 2 } } GotoTimeline('run', 3)");
  Run("r = thisAnim.switchtotimeline .. ':' .. thisAnim.jumpto");
  EXPECT_EQ(Global("r"), "run:3");
  {
    zvtest::DebugCapture capture;
    Run("thisAnim.jumpto = nil Returnsub()");
    EXPECT_TRUE(capture.Contains("Error! Animation stack empty, but Returnsub() was called!"));
  }
  Run("r = tostring(thisAnim.jumpto)");
  EXPECT_EQ(Global("r"), "nil");
  Run("Gosub('jump', 1) Returnsub() r = thisAnim.switchtotimeline .. ':' .. thisAnim.jumpto");
  EXPECT_EQ(Global("r"), "walk:3");

  // GetTag reaches the default style's parent.
  Run("SetDefaultStyle({ parent = { colour = 'blue' } }) r = GetTag({}, 'colour')");
  EXPECT_EQ(Global("r"), "blue");

  // A splash with neither movie nor image closes its modal and returns.
  const size_t before = manager->GetModalStack().size();
  Start("DisplaySplash(nil, nil, 1000) splashDone = 'yes'");
  Pump(3);
  EXPECT_EQ(Global("splashDone"), "yes");
  EXPECT_EQ(manager->GetModalStack().size(), before);
}

TEST_F(UiScript, DoModalBuildsTheDialogAndAClickOnTheCloseButtonReturnsItsName) {
  script->EnableStringTable(true);
  Start("result = DoModal('scripts/dialog.lua')");
  ASSERT_TRUE(script->CoroutineWaiting());
  QL51::TModalWindow* dialog = manager->GetTopModalWindow();
  ASSERT_NE(dialog, screen);
  EXPECT_EQ(std::string(dialog->GetName().get_utf8()), "scripts/dialog.lua");

  QL51::TWindow* title = dialog->GetChildWindow("title", -1);
  ASSERT_TRUE(title && title->GetCast<QL51::TText>());
  EXPECT_EQ(std::string(title->GetCast<QL51::TText>()->GetText().get_utf8()), "Take a break?");
  TButton* ok = FindButton("ok");
  ASSERT_TRUE(ok);
  EXPECT_EQ(std::string(ok->GetLabel().get_utf8()), "Yes");
  EXPECT_EQ(ok->GetCurrentLayer(), 0);
  QL51::TWindow* down = ok->GetChildWindow("image1", -1);
  ASSERT_TRUE(down && down->GetCast<QL51::TImage>() && down->GetCast<QL51::TImage>()->GetTexture());
  EXPECT_EQ(ok->GetLayer(1).size(), 2u) << "the down image and the label";
  Run("r = GetLabel('cancel') .. '|' .. GetLabel('nothing')");
  EXPECT_EQ(Global("r"), "Cancel|nothing_is_not_found");

  // The ok button lies at (40 + 10, 100 + 130) on the screen; its up image
  // is red, its down image blue.
  manager->DrawStack();
  EXPECT_EQ(Pixel(85, 255).value, QL51::TColor32(255, 0, 0, 255).value) << "up look";
  // The title's white glyphs lie in its box at (50, 110) to (270, 150).
  int lit = 0;
  for (int y = 110; y < 150; ++y) {
    for (int x = 50; x < 270; ++x) lit += Pixel(x, y).Red() > 128 && Pixel(x, y).Green() > 128 ? 1 : 0;
  }
  EXPECT_GT(lit, 20) << "the title's glyphs";
  Send(TEvent::kMouseDown, 60, 250);
  EXPECT_EQ(ok->GetCurrentLayer(), 1) << "down look";
  manager->DrawStack();
  EXPECT_EQ(Pixel(85, 255).value, QL51::TColor32(0, 0, 255, 255).value) << "down look";
  Send(TEvent::kMouseUp, 60, 250);
  Pump(3);
  EXPECT_EQ(Global("okCommand"), "ok");
  EXPECT_EQ(Global("result"), "ok");
  EXPECT_EQ(manager->GetTopModalWindow(), screen);
  EXPECT_FALSE(script->CoroutineWaiting());
}

TEST_F(UiScript, KeysPressTheDefaultCancelAndHotKeyButtons) {
  const std::pair<std::function<void(UiScript*)>, const char*> cases[] = {
      {[](UiScript* t) { t->Send(TEvent::kCharacter, 0, 0, uint32_t(TEvent::kEnter)); }, "ok"},
      {[](UiScript* t) { t->Send(TEvent::kCharacter, 0, 0, uint32_t(TEvent::kEscape)); }, "cancel"},
      {[](UiScript* t) { t->Send(TEvent::kKeyDown, 0, 0, 'L'); }, "later"},
      {[](UiScript* t) {
         // The hint's link (its first glyphs lie near (60, 170)) names the
         // button and presses it.
         t->Send(TEvent::kMouseDown, 60, 170);
         t->Send(TEvent::kMouseUp, 60, 170);
       },
       "later"},
  };
  for (const auto& c : cases) {
    Start("result = DoModal('scripts/dialog.lua')");
    ASSERT_NE(manager->GetTopModalWindow(), screen);
    c.first(this);
    Pump(3);
    EXPECT_EQ(Global("result"), c.second);
    EXPECT_EQ(manager->GetTopModalWindow(), screen);
  }
}

TEST_F(UiScript, ALinkPressesOnlyWhenThePointerGoesDownAndUpOnIt) {
  Start("result = DoModal('scripts/dialog.lua')");
  ASSERT_NE(manager->GetTopModalWindow(), screen);
  // The link's first glyphs lie near (60, 170); (260, 185) is blank hint.
  Send(TEvent::kMouseDown, 60, 170);
  Send(TEvent::kMouseUp, 260, 185);
  Send(TEvent::kMouseDown, 260, 185);
  Send(TEvent::kMouseUp, 60, 170);
  Pump(3);
  EXPECT_EQ(Global("result"), "");
  EXPECT_NE(manager->GetTopModalWindow(), screen) << "the dialog is still open";
}

// However the build of a screen fails (on the main state, inside the
// coroutine, or under the script's own pcall), the next screen is built in
// the modal window, never in the half-built window, which is deleted.
TEST_F(UiScript, AScreenWhoseBuildFailsLeavesNoWindowCurrent) {
  const std::function<void(UiScript*)> failures[] = {
      [](UiScript* t) { EXPECT_NE(t->script->DoLuaString("SwapToModal('scripts/half_built.lua')"), 0); },
      [](UiScript* t) { t->Start("SwapToModal('scripts/half_built.lua')"); },
      [](UiScript* t) { t->Run("pcall(SwapToModal, 'scripts/half_built.lua')"); },
  };
  for (size_t i = 0; i < sizeof failures / sizeof failures[0]; ++i) {
    zvtest::DebugCapture capture;
    Run("PushModal('host')");
    QL51::TModalWindow* host = manager->GetTopModalWindow();
    failures[i](this);
    ASSERT_TRUE(host->GetChildWindow("half", 1)) << i << ": the build got that far";
    Run("SwapToModal('scripts/dialog.lua')");
    manager->Update();
    Run("MakeDialog { Window { name = 'after', w = 5, h = 5 } }");
    EXPECT_TRUE(host->GetChildWindow("ok", -1)) << i;
    EXPECT_TRUE(host->GetChildWindow("after", 1)) << i;
    EXPECT_FALSE(host->GetChildWindow("half", -1)) << i;
    Run("PopModal('host')");
    manager->Update();
  }
}

TEST_F(UiScript, AStyleThatRaisesAnErrorStillLeavesTheWindowSetUp) {
  zvtest::DebugCapture capture;
  Run("PushModal('strict') MakeDialog { Text(setmetatable({ name = 'refusing', label = '#x', w = 40, h = 20 },"
      " { __index = function(_, k) if k == 'font' then error('font refused') end end })) }");
  EXPECT_EQ(QL51::lua::NativeCallDepth(), 0);
  QL51::TWindow* window = manager->GetTopModalWindow()->GetChildWindow("refusing", 1);
  ASSERT_TRUE(window && window->GetCast<QL51::TText>());
  EXPECT_EQ(window->GetFlags() & (QL51::TWindow::kInitPending | QL51::TWindow::kPostInitPending), 0u);
  EXPECT_TRUE(window->GetCast<QL51::TText>()->GetTextGraphic());
  EXPECT_TRUE(capture.Contains("font refused")) << capture.Text();
}

TEST_F(UiScript, AFinaliserErrorDuringMessageDispatchIsAnErrorLine) {
  zvtest::DebugCapture capture;
  Run("proxy = newproxy(true) getmetatable(proxy).__gc = function() error('finaliser failed') end");
  // Held from here only by a handle, so that no Lua runs (and collects)
  // between its release and the dispatch.
  lua_State* L = script->GetOwnState();
  lua_getfield(L, LUA_GLOBALSINDEX, "proxy");
  std::unique_ptr<QL51::TLuaObjectWrapper> held(new QL51::TLuaObjectWrapper(L));
  // After this collection every allocation runs a whole one, finalisers
  // included: the proxy's runs at the first the message dispatch makes.
  Run("proxy = nil collectgarbage('setpause', 0) collectgarbage('setstepmul', 0) collectgarbage('collect')");
  held.reset();
  manager->OnScriptMessage(new QL51::TMessage(TWindowManager::kGeneric, "delivered", nullptr), nullptr);
  Run("collectgarbage('setpause', 200) collectgarbage('setstepmul', 200) queued = gMessageQueue[1].name");
  EXPECT_EQ(Global("queued"), "delivered");
  EXPECT_EQ(capture.Count("ERROR: Lua error in a finaliser:"), 1u) << capture.Text();
  EXPECT_TRUE(capture.Contains("finaliser failed"));
}

TEST_F(UiScript, ACommandThatArrivesWhileNoCoroutineWaitsRunsAtTheNextWait) {
  Run("function cmd() ran = coroutine.running() and 'coroutine' or 'main' end");
  lua_State* L = script->GetOwnState();
  lua_getfield(L, LUA_GLOBALSINDEX, "cmd");
  manager->OnScriptMessage(nullptr, new QL51::TLuaFunction(L));
  EXPECT_EQ(Global("ran"), "");
  Start("while true do WaitForMessage() end");
  Pump(2);
  EXPECT_EQ(Global("ran"), "coroutine");
}

// A screen that cannot be opened: a missing file opens nothing and the
// caller goes on; an error while a screen's file is read, or in a command,
// ends the UI coroutine, and a new one serves the windows left open. The
// listener hears of each, with the screen being read.
TEST_F(UiScript, AFailedScreenIsReportedAndTheUiGoesOnServingItsWindows) {
  struct Case {
    const char* start;
    const char* screen;
    bool coroutineEnded;
    // The screen the top modal still is afterwards (nothing was opened).
    bool nothingOpened;
  };
  const Case cases[] = {
      {"r = DoModal('scripts/none.lua') after = 'went on'", "scripts/none.lua", false, true},
      {"SwapToModal('scripts/none.lua') after = 'went on'", "scripts/none.lua", false, true},
      {"r = DisplayDialog { 'scripts/none.lua' } after = 'went on'", "scripts/none.lua", false, true},
      {"r = DoModal('scripts/half_built.lua')", "scripts/half_built.lua", true, false},
      {"r = DisplayDialog { 'scripts/half_built.lua' }", "scripts/half_built.lua", true, false},
      {"WaitForMessage() error('a command fails')", "", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start);
    zvtest::DebugCapture capture;
    std::vector<QL51::TWindowScript::TScreenFailure> told;
    script->SetScreenFailureListener(
        [&told](const QL51::TWindowScript::TScreenFailure& failure) { told.push_back(failure); });
    Run("after = nil ran = nil");
    // Once a coroutine took over, text runs in it as a command, as the
    // game's does.
    if (script->CoroutineWaiting()) {
      Run(c.start);
    } else {
      Start(c.start);
    }
    Pump(2);
    ASSERT_EQ(told.size(), 1u) << capture.Text();
    EXPECT_EQ(std::string(told[0].screen.get_utf8()), c.screen);
    EXPECT_EQ(told[0].coroutineEnded, c.coroutineEnded);
    EXPECT_FALSE(told[0].message.empty());
    EXPECT_EQ(Global("after"), c.coroutineEnded ? "" : "went on");
    if (c.nothingOpened) {
      EXPECT_EQ(manager->GetTopModalWindow(), screen);
    }
    if (c.coroutineEnded) {
      // Commands still reach a coroutine.
      Run("function cmd() ran = coroutine.running() and 'coroutine' or 'main' end");
      lua_State* L = script->GetOwnState();
      lua_getfield(L, LUA_GLOBALSINDEX, "cmd");
      manager->OnScriptMessage(nullptr, new QL51::TLuaFunction(L));
      Pump(2);
      EXPECT_EQ(Global("ran"), "coroutine");
    }
    script->SetScreenFailureListener(nullptr);
    while (manager->GetTopModalWindow() != screen) manager->PopModal(manager->GetTopModalWindow()->GetID());
    manager->Update();
  }
}

bool StopScripts() { return true; }

// While scripts are being stopped (the program ends), a UI coroutine
// stopped in its loop is not replaced and nobody is told.
TEST_F(UiScript, AStoppedUiCoroutineIsNotReplaced) {
  struct Reset {
    ~Reset() { QL51::zvSetScriptInterrupt(nullptr); }
  } reset;
  zvtest::DebugCapture capture;
  int told = 0;
  script->SetScreenFailureListener([&told](const QL51::TWindowScript::TScreenFailure&) { ++told; });
  QL51::zvSetScriptInterrupt(&StopScripts);
  Start("while true do end");
  EXPECT_FALSE(script->CoroutineWaiting());
  EXPECT_EQ(told, 0);
  EXPECT_TRUE(capture.Contains(QL51::kScriptInterrupted)) << capture.Text();
  script->SetScreenFailureListener(nullptr);
}

TEST_F(UiScript, WaitsPausesFlushesAndEarlierCloses) {
  // Without a delay a wait still ends at the next pass, with no message.
  Start("r = tostring(WaitForMessage()) second = 'reached'");
  Pump(1);
  EXPECT_EQ(Global("r"), "nil");
  EXPECT_EQ(Global("second"), "reached");

  // A pause for a key returns on kPressAnyKey and keeps the other messages.
  Start("Pause(100000, true) paused = 'done' m = WaitForMessage() kept = m and m.name");
  manager->OnScriptMessage(new QL51::TMessage(TWindowManager::kGeneric, "other", nullptr), nullptr);
  EXPECT_EQ(Global("paused"), "");
  manager->OnScriptMessage(new QL51::TMessage(TWindowManager::kPressAnyKey, "key", nullptr), nullptr);
  EXPECT_EQ(Global("paused"), "done");
  EXPECT_EQ(Global("kept"), "other");

  // A close seen during an earlier wait ends a later wait for it at once.
  Start("gClosedWindows['older'] = true WaitForCloseMessage('older') closed = 'yes'");
  Pump(1);
  EXPECT_EQ(Global("closed"), "yes");

  // FlushMessages drops the messages but keeps the commands queued.
  Run("gMessageQueue = { 'a', 'b' } gCommandQueue = { function() flushedCommand = 'ran' end }");
  Start("FlushMessages() left = #gMessageQueue WaitForMessage()");
  Pump(3);
  EXPECT_EQ(Global("left"), "0");
  EXPECT_EQ(Global("flushedCommand"), "ran");

  // Delayed unloads run in order when flushed.
  Run("order = '' Unload = function(spec, t) order = order .. spec .. ' ' end"
      " DelayedUnload('one') DelayedUnload('two') Flush() Flush()");
  EXPECT_EQ(Global("order"), "one two ");
}

// The raw functions that read numbers as integers refuse what no integer
// holds with an argument error, never a wrapped value.
TEST_F(UiScript, RawFunctionsRefuseNumbersNoIntegerHolds) {
  Run("okFill, fillError = pcall(function() FillRect({ 0, 0, 1/0, 10 }, { 1, 0, 0, 1 }) end)"
      " okFill = tostring(okFill)"
      " okEdge = tostring((pcall(function() FillRect({ -5, -5, 10.9, 10 }, { 1, 0, 0, 1 }) end)))");
  EXPECT_EQ(Global("okFill"), "false");
  EXPECT_NE(Global("fillError").find("bad argument #1 to 'FillRect' (integer from"), std::string::npos)
      << Global("fillError");
  EXPECT_EQ(Global("okEdge"), "true") << "an edge off the screen is clipped, not refused";
  Start("local _, caught = pcall(function() HandleGetMessage(2^40) end) waitError = caught afterWait = 'reached'");
  Pump(1);
  EXPECT_EQ(Global("afterWait"), "reached");
  EXPECT_NE(Global("waitError").find("bad argument #1 to 'HandleGetMessage'"), std::string::npos)
      << Global("waitError");
}

TEST_F(UiScript, TheWindowStackKeepsItsLastWindowAndToggleStatesReachLowerModals) {
  Start("PushModal('lower') MakeDialog { Button { name = 'opt', type = kToggle, w = 10, h = 10 } }"
        " PushModal('upper') MakeDialog { Button { name = 'opt', type = kToggle, w = 10, h = 10 } }"
        " PopWindow() PopWindow() SetWindowName('stillUpper') WaitForCloseMessage('never')");
  QL51::TModalWindow* upper = manager->GetTopModalWindow();
  EXPECT_EQ(std::string(upper->GetName().get_utf8()), "stillUpper");
  Run("SetButtonToggleState('opt', true)");
  TButton* lower = upper->GetParent()->GetChildWindow("opt", 1)->GetCast<TButton>();
  TButton* top = FindButton("opt");
  ASSERT_TRUE(lower && top && lower != top);
  EXPECT_TRUE(lower->IsOn());
  EXPECT_TRUE(top->IsOn());
  top->SetOn(false);
  Run("r = tostring(GetButtonToggleState('opt'))");
  EXPECT_EQ(Global("r"), "false") << "only the first button found is read";
}

TEST_F(UiScript, MessagesPostedFromLuaComeBackAsTheSameValueAndCommandsCanBeSetLater) {
  Start("local id = PushModal('d') MakeDialog { Button { name = 'b', w = 20, h = 20 } }"
        " SetCommand('b', function() CloseWindow('fromCommand') end)"
        " mine = CreateNamedMessage(kUserMessageBase + 1, 'mine') PostMessage(mine)"
        " repeat got = WaitForMessage() until got ~= nil and got.type ~= kCommandOnly"
        " same = tostring(got == mine) .. ' ' .. got.name .. ' ' .. got.type"
        " WaitForCloseMessage(id) result = gReturnValue");
  Pump(3);
  EXPECT_EQ(Global("same"), "true mine 1001");
  TButton* button = FindButton("b");
  ASSERT_TRUE(button);
  button->Press();
  Pump(3);
  EXPECT_EQ(Global("result"), "fromCommand");
}

TEST_F(UiScript, SpriteLibraryTablesBuildATreeUnderTheLibraryRoot) {
  Run("MakeSpriteLibrary { Sprite { name = 'a', Sprite { name = 'b' } }, AnimatedSprite { name = 'c' } }");
  const boost::shared_ptr<QL51::TSprite> root = script->GetSpriteRoot();
  ASSERT_TRUE(root);
  ASSERT_EQ(root->GetChildren().size(), 2u);
  const boost::shared_ptr<QL51::TSprite> a = root->GetChildSprite("a", 1);
  ASSERT_TRUE(a);
  EXPECT_TRUE(a->GetChildSprite("b", 1));
  EXPECT_TRUE(root->GetChildSprite("c", 1) && root->GetChildSprite("c", 1)->GetCast<QL51::TAnimatedSprite>());
  Run("RemoveSprite('c')");
  EXPECT_FALSE(root->GetChildSprite("c", 1));
}

TEST_F(UiScript, ASplashImageStaysUntilAKeyAndAMissingImageClosesAtOnce) {
  const size_t before = manager->GetModalStack().size();
  Start("DisplaySplash(nil, 'images/dialog_bg', 100000) splash = 'closed'");
  Pump(3);
  ASSERT_EQ(manager->GetModalStack().size(), before + 1);
  EXPECT_TRUE(manager->GetTopModalWindow()->GetChildWindow("splashimage", -1));
  EXPECT_EQ(Global("splash"), "");
  manager->OnScriptMessage(new QL51::TMessage(TWindowManager::kPressAnyKey, "key", nullptr), nullptr);
  PumpUntil("splash", "closed");
  EXPECT_EQ(Global("splash"), "closed");
  EXPECT_EQ(manager->GetModalStack().size(), before);

  Start("DisplaySplash(nil, 'images/no_such_image', 100000) splash = 'missing'");
  PumpUntil("splash", "missing");
  EXPECT_EQ(Global("splash"), "missing");
  EXPECT_EQ(manager->GetModalStack().size(), before);
}

// ---- Buttons without Lua

class ButtonTest : public UiScript {
 protected:
  TButton* MakeButton(QL51::TWindow* parent, const char* name, int type, bool beginGroup, int x = 0,
                      const std::string& moreStyle = "") {
    TButton* button = new TButton();
    button->SetName(name);
    button->SetWindowPos(x, 0);
    button->SetWindowSize(100, 50);
    parent->AdoptChild(button, true);
    Run(("t = { name = '" + std::string(name) + "', type = " + std::to_string(type) +
         ", beginGroup = " + (beginGroup ? "true" : "false") + ", " + moreStyle + " }")
            .c_str());
    lua_State* L = script->GetState();
    lua_getfield(L, LUA_GLOBALSINDEX, "t");
    QL51::TWindowStyle style(L);
    button->Init(style);
    button->SetWindowPos(x, 0);
    button->SetWindowSize(100, 50);
    return button;
  }

  // What recording windows saw; it outlives them.
  zvtest::TLog log;
};

TEST_F(ButtonTest, RadioButtonsTurnTheRestOfTheirGroupOff) {
  QL51::TModalWindow* modal = new QL51::TModalWindow();
  manager->PushModal(modal);
  TButton* a = MakeButton(modal, "a", TButton::kRadio, true);
  TButton* b = MakeButton(modal, "b", TButton::kRadio, false, 100);
  TButton* c = MakeButton(modal, "c", TButton::kRadio, false, 200);
  // The next group of the same parent.
  TButton* nextGroup = MakeButton(modal, "next", TButton::kRadio, true, 300);
  MakeButton(modal, "other", TButton::kRadio, false, 400);
  nextGroup->SetOn(true);
  a->SetOn(true);
  b->SetOn(true);
  EXPECT_FALSE(a->IsOn());
  c->Press();
  EXPECT_FALSE(a->IsOn());
  EXPECT_FALSE(b->IsOn());
  EXPECT_TRUE(c->IsOn());
  EXPECT_TRUE(nextGroup->IsOn()) << "the next group keeps its choice";
  c->Press();
  EXPECT_TRUE(c->IsOn()) << "pressing an on radio button keeps it on";

  // Without a group start nobody else is turned off.
  QL51::TModalWindow* other = new QL51::TModalWindow();
  manager->PushModal(other);
  TButton* d = MakeButton(other, "d", TButton::kRadio, false);
  TButton* e = MakeButton(other, "e", TButton::kRadio, false, 100);
  d->SetOn(true);
  e->SetOn(true);
  EXPECT_TRUE(d->IsOn());

  // A toggle flips on each press, and its down look is the other state's.
  TButton* toggle = MakeButton(other, "t", TButton::kToggle, false, 200);
  toggle->Press();
  EXPECT_TRUE(toggle->IsOn());
  toggle->SetState(TButton::kDown);
  EXPECT_EQ(toggle->GetCurrentLayer(), 0);
  toggle->Press();
  EXPECT_FALSE(toggle->IsOn());
}

TEST_F(ButtonTest, APressGoesToTheButtonsParentOrWithSendToParentToTheModalUnderneath) {
  manager->PushModal(new zvtest::TTestModal(&log, "lower"));
  zvtest::TTestModal* upper = new zvtest::TTestModal(&log, "upper");
  manager->PushModal(upper);
  TButton* own = MakeButton(upper, "own", TButton::kPush, false);
  TButton* passed = MakeButton(upper, "passed", TButton::kPush, false, 100, "sendToParent = true");
  log.clear();
  own->Press();
  passed->Press();
  manager->Update();
  EXPECT_EQ(log, (zvtest::TLog{"upper: msg 3 own", "lower: msg 3 passed"}));
}

TEST_F(ButtonTest, AClickMaskStretchesOverTheButtonAndDarkPixelsMiss) {
  QL51::TModalWindow* modal = new QL51::TModalWindow();
  manager->PushModal(modal);
  TButton* button = MakeButton(modal, "masked", TButton::kPush, false);
  // The mask image: white but for a dark last pixel.
  button->SetClickMask(QL51::TTexture::Get("images/round_mask"));
  EXPECT_TRUE(button->ReleaseCapture(QL51::TPoint(95, 49)));
  EXPECT_FALSE(button->ReleaseCapture(QL51::TPoint(85, 49)));
  button->SetClickMask(boost::shared_ptr<QL51::TTexture>());
  EXPECT_TRUE(button->ReleaseCapture(QL51::TPoint(95, 49))) << "a missing mask keeps the previous one";

  std::vector<QL51::TColor32> mask(100, QL51::TColor32(255, 255, 255, 255));
  mask[9 * 10 + 9] = QL51::TColor32(19, 19, 19, 255);
  mask[0] = QL51::TColor32(20, 0, 0, 0);
  button->SetClickMask(mask.data(), 10, 10, 10);
  const std::pair<QL51::TPoint, bool> cases[] = {
      {QL51::TPoint(95, 49), true},   // mask pixel (9, 9): dark
      {QL51::TPoint(0, 0), false},    // red 20, alpha 0: inside
      {QL51::TPoint(50, 25), false},  // white
      {QL51::TPoint(100, 10), true},  // right edge is outside
      {QL51::TPoint(-1, 10), true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(button->ReleaseCapture(c.first), c.second) << c.first.x << "," << c.first.y;
  }

  // A down then up on a dark pixel presses nothing.
  Run("presses = 0");
  button->OnMouseDown(QL51::TPoint(95, 49));
  EXPECT_EQ(button->GetState(), TButton::kUp);
  EXPECT_TRUE(button->OnMouseUp(QL51::TPoint(95, 49)));
  EXPECT_EQ(manager->GetQueuedMessageCount(), 0u);

  // Down inside, move outside, up outside: no press, up, not listening.
  button->OnMouseDown(QL51::TPoint(50, 25));
  EXPECT_EQ(button->GetState(), TButton::kDown);
  EXPECT_FALSE(button->OnMouseMove(QL51::TPoint(150, 25)));
  EXPECT_EQ(button->GetState(), TButton::kUp);
  EXPECT_FALSE(modal->IsMouseListener(button));
  button->OnMouseUp(QL51::TPoint(150, 25));
  EXPECT_EQ(manager->GetQueuedMessageCount(), 0u);

  // Down and up inside: one kButtonPress, the up look, still listening.
  button->OnMouseDown(QL51::TPoint(50, 25));
  button->OnMouseUp(QL51::TPoint(50, 25));
  EXPECT_EQ(manager->GetQueuedMessageCount(), 1u);
  EXPECT_EQ(button->GetState(), TButton::kUp);
  EXPECT_TRUE(modal->IsMouseListener(button));
  // A move inside then shows the over look.
  EXPECT_TRUE(button->OnMouseMove(QL51::TPoint(50, 25)));
  EXPECT_EQ(button->GetState(), TButton::kOver);
  EXPECT_EQ(button->GetCurrentLayer(), 2);
}

// ---- Text windows

TEST(TextLabel, LabelsGoThroughTheStringTableUnlessLiteral) {
  zvtest::EngineServices services(zvtest::EngineServices::kPlatformOnly, zvtest::EngineServices::TPrepare(),
                                  zvtest::SourceDir() + "/tests/content/ui_dialog");
  const std::pair<const char*, const char*> on[] = {
      {"#Score", "Score"}, {"12.50", "12.50"}, {"lblTitle", "Take a break?"}, {"", ""}};
  for (const auto& c : on) {
    EXPECT_EQ(std::string(QL51::TText::ResolveLabel(c.first, true).get_utf8()), c.second) << c.first;
  }
  for (const char* label : {"#Score", "12.50", "lblTitle"}) {
    EXPECT_EQ(std::string(QL51::TText::ResolveLabel(label, false).get_utf8()), label);
  }
}

TEST_F(UiScript, TextWindowsTakeTheirFontRecordAndRefuseAnEmptyBox) {
  Start("PushModal('t') MakeDialog {"
        " Text { name = 'face', label = '#a', w = 50, h = 20, font = { 'serif' } },"
        " Text { name = 'zero', label = '#b', w = 50, h = 20, font = { 'serif', 0, Color(255, 0, 0) } },"
        " Text { name = 'plain', label = '#c', w = 50, h = 20 } }"
        " WaitForCloseMessage('never')");
  const auto text = [this](const char* name) {
    return manager->GetTopModalWindow()->GetChildWindow(name, -1)->GetCast<QL51::TText>();
  };
  ASSERT_TRUE(text("face")->GetTextGraphic() && text("zero")->GetTextGraphic() && text("plain")->GetTextGraphic());
  EXPECT_EQ(std::string(text("face")->GetFontFace().get_utf8()), "serif");
  EXPECT_EQ(text("face")->GetFontSize(), 16u);
  EXPECT_EQ(text("face")->GetColor(), QL51::TColor(0, 1, 0, 1));
  EXPECT_EQ(text("zero")->GetFontSize(), 12u);
  EXPECT_EQ(text("zero")->GetColor(), QL51::TColor(1, 0, 0, 1));
  EXPECT_EQ(std::string(text("plain")->GetFontFace().get_utf8()), "__DEFAULT");
  EXPECT_EQ(text("plain")->GetFontSize(), 16u);

  zvtest::DebugCapture capture;
  text("face")->PressLink("nowhere");
  text("face")->PressLink("plain");
  EXPECT_TRUE(capture.Contains("ERROR: Command window nowhere not found"));
  EXPECT_TRUE(capture.Contains("ERROR: Command window plain not a derived class of TButton"));
  Run("MakeDialog { Text { name = 'empty', label = '#nothing' } }");
  EXPECT_TRUE(capture.Contains(
      "ERROR: Attempting to create text window of size(0,0): named 'empty', label 'nothing'"));
  EXPECT_FALSE(manager->GetTopModalWindow()->GetChildWindow("empty", -1)->GetCast<QL51::TText>()->GetTextGraphic());
}

}  // namespace
