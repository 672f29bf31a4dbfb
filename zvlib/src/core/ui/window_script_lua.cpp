/*
 * Provides the functions with which Lua scripts build windows and sprites, change labels and
 * buttons, post messages, play movies and load assets. Register binds them to one object that
 * works on a TWindowScript. Functions used while building act on the script's current window or on
 * its sprite stack, whereas those that change a built screen look windows up by name from the top
 * modal. HandleGetMessage is where a screen's coroutine yields until a message or a delay resumes
 * it.
 */
#include "core/ui/window_script_lua.h"

#include <lua.hpp>

#include <memory>

#include "zv/asset_loader.h"
#include "zv/button.h"
#include "zv/flash_host.h"
#include "zv/image_window.h"
#include "zv/layered_window.h"
#include "zv/lua_message.h"
#include "zv/lua_support.h"
#include "zv/lua_table.h"
#include "zv/message.h"
#include "zv/modal_window.h"
#include "zv/platform.h"
#include "zv/renderer.h"
#include "zv/screen.h"
#include "zv/sound.h"
#include "zv/sprite.h"
#include "zv/sound_instance.h"
#include "zv/string_table.h"
#include "zv/task.h"
#include "zv/text_window.h"
#include "zv/texture.h"
#include "zv/window.h"
#include "zv/window_manager.h"
#include "zv/window_script.h"
#include "zv/window_style.h"

namespace QL51 {

namespace {

TWindowManager* Manager() { return TWindowManager::GetInstance(); }

// The waits: with exactly one argument the coroutine is also resumed after
// that many milliseconds (every pass for 0, nil or a non-number); otherwise
// only a message resumes it. The value of gYieldResult is yielded. This is
// a plain C function: the yield may raise an error (outside a coroutine,
// across a C call), and no engine object may be live when it does.
int HandleGetMessage(lua_State* L) {
  TWindowScript* script = static_cast<TWindowScript*>(lua_touserdata(L, lua_upvalueindex(1)));
  // lua_pushthread returns 1 for the main thread. It pushes the thread in either case, hence the
  // pop on both paths.
  if (lua_pushthread(L)) {
    // The main thread cannot wait.
    lua_pop(L, 1);
    return 0;
  }
  lua_pop(L, 1);
  if (lua_gettop(L) == 1) {
    // A delay not above zero waits one pass.
    const double delay = lua_isnumber(L, 1) ? lua_tonumber(L, 1) : 0;
    // A delay of 250 waits 250 milliseconds, while -5, 0 and nil all become 0.
    script->SetDelay(delay > 0 ? lua::CheckInteger<unsigned>(L, 1, delay) : 0u, TAnimTask::kRepeatFromRun);
  } else {
    script->Pause();
  }
  // The depth must be recorded before the yield, as nothing after lua_yield runs in this call.
  // InjectFunction compares against it.
  script->MarkWaiting(lua::NativeCallDepth());
  lua_settop(L, 0);
  lua_getfield(L, LUA_GLOBALSINDEX, "gYieldResult");
  return lua_yield(L, 1);
}

// (label) -> label without its first "&", "@" and the character after it.
int StripKeyFromLabel(lua_State* L) {
  // For example, "Save &As" gives "Save As" and "@A". The argument check comes before any
  // std::string exists, because its error would leave this function without running destructors.
  size_t length = 0;
  const char* label = luaL_checklstring(L, 1, &length);
  const std::string text(label, length);
  const size_t amp = text.find('&');
  if (amp == std::string::npos) {
    lua_pushvalue(L, 1);
    lua_pushstring(L, "");
    return 2;
  }
  std::string hotkey;
  // A byte of 128 or more belongs to a multi-byte UTF-8 character and cannot serve as a key alone.
  // The hot key then stays empty, as it does for an ampersand at the end, but the ampersand is
  // still removed.
  if (amp + 1 < text.size() && static_cast<unsigned char>(text[amp + 1]) < 128) {
    hotkey = std::string("@") + text[amp + 1];
  }
  const std::string stripped = text.substr(0, amp) + text.substr(amp + 1);
  lua_pushlstring(L, stripped.data(), stripped.size());
  lua_pushlstring(L, hotkey.data(), hotkey.size());
  return 2;
}

}  // namespace

// Depth first, front first, as GetChildWindow searches, but a modal window
// on top of `root` is not searched: each modal of the stack is asked for its
// own windows.
TWindow* TWindowScriptLua::Find(TWindow* root, const str& name) {
  if (!root) return nullptr;
  for (TWindow* child : root->GetChildren()) {
    if (child->GetCast<TModalWindow>()) continue;
    // A child is tested before its descendants, and with duplicate names the first match wins. The
    // name of root itself is not compared, so a search never returns the window it started from.
    if (child->GetName() == name) return child;
    if (TWindow* found = Find(child, name)) return found;
  }
  return nullptr;
}

// Null without a window manager. Find accepts a null root, so callers can pass this result
// straight on.
TModalWindow* TWindowScriptLua::TopModal() const {
  TWindowManager* manager = Manager();
  return manager ? manager->GetTopModalWindow() : nullptr;
}

void TWindowScriptLua::Register(lua_State* L) {
  using lua::SetGlobal;
  using lua::SetRawGlobal;
  // SetGlobal is used for methods with ordinary typed parameters. SetRawGlobal is for functions
  // that take the lua_State, read the stack themselves and return the number of results.
  SetGlobal(L, "RandRange", this, &TWindowScriptLua::RandRange);
  SetGlobal(L, "RandFloat", this, &TWindowScriptLua::RandFloat);
  SetGlobal(L, "GetTimer", this, &TWindowScriptLua::GetTimer);
  SetGlobal(L, "GetConfig", this, &TWindowScriptLua::GetConfig);
  SetGlobal(L, "IsEnabled", this, &TWindowScriptLua::IsEnabled);
  SetGlobal(L, "StringToClipboard", this, &TWindowScriptLua::StringToClipboard);
  SetGlobal(L, "_GetString", this, &TWindowScriptLua::GetString);

  SetRawGlobal(L, "GenericCreate", this, &TWindowScriptLua::GenericCreate);
  SetRawGlobal(L, "PostCreate", this, &TWindowScriptLua::PostCreate);
  SetGlobal(L, "PopWindow", this, &TWindowScriptLua::PopWindow);
  SetGlobal(L, "SetWindowName", this, &TWindowScriptLua::SetWindowName);
  SetGlobal(L, "DoFitToChildren", this, &TWindowScriptLua::DoFitToChildren);
  SetGlobal(L, "DoSelectLayer", this, &TWindowScriptLua::DoSelectLayer);
  SetGlobal(L, "RealSetFocus", this, &TWindowScriptLua::RealSetFocus);
  SetGlobal(L, "DestroyWindow", this, &TWindowScriptLua::DestroyWindow);
  SetGlobal(L, "SetWindowVisible", this, &TWindowScriptLua::SetWindowVisible);
  SetGlobal(L, "SetPosition", this, &TWindowScriptLua::SetPosition);
  SetGlobal(L, "UpdateWindow", this, &TWindowScriptLua::UpdateWindow);
  SetRawGlobal(L, "FillRect", this, &TWindowScriptLua::FillRect);
  SetGlobal(L, "PushModal", this, &TWindowScriptLua::PushModal);
  SetGlobal(L, "DoPopModal", this, &TWindowScriptLua::DoPopModal);
  SetGlobal(L, "ClearModalChildren", this, &TWindowScriptLua::ClearModalChildren);
  SetGlobal(L, "GetWindowDepth", this, &TWindowScriptLua::GetWindowDepth);
  SetGlobal(L, "ScreenNotOpened", this, &TWindowScriptLua::ScreenNotOpened);
  // HandleGetMessage is no method, so it receives the script as its first upvalue.
  lua_pushlightuserdata(L, mScript);
  lua_pushcclosure(L, &HandleGetMessage, 1);
  lua_setfield(L, LUA_GLOBALSINDEX, "HandleGetMessage");
  SetGlobal(L, "ImageLoaded", this, &TWindowScriptLua::ImageLoaded);
  SetGlobal(L, "_SetBitmap", this, &TWindowScriptLua::SetBitmap);

  SetGlobal(L, "GetLabel", this, &TWindowScriptLua::GetLabel);
  SetGlobal(L, "SetLabel", this, &TWindowScriptLua::SetLabel);
  SetRawGlobal(L, "SetCommand", this, &TWindowScriptLua::SetCommand);
  SetGlobal(L, "GetButtonToggleState", this, &TWindowScriptLua::GetButtonToggleState);
  SetGlobal(L, "SetButtonToggleState", this, &TWindowScriptLua::SetButtonToggleState);
  SetRawGlobal(L, "StripKeyFromLabel", &StripKeyFromLabel);
  SetGlobal(L, "TagHotKey", this, &TWindowScriptLua::TagHotKey);
  SetGlobal(L, "_RegisterHotkey", this, &TWindowScriptLua::RegisterHotkey);
  SetGlobal(L, "PlaySound", this, &TWindowScriptLua::PlaySound);

  SetGlobal(L, "CreateNamedMessage", this, &TWindowScriptLua::CreateNamedMessage);
  SetGlobal(L, "CreateCloseMessage", this, &TWindowScriptLua::CreateCloseMessage);
  SetRawGlobal(L, "PostMessage", this, &TWindowScriptLua::PostMessage);
  SetRawGlobal(L, "PostMessageToParent", this, &TWindowScriptLua::PostMessageToParent);

  SetGlobal(L, "InitSpriteLibrary", this, &TWindowScriptLua::InitSpriteLibrary);
  SetRawGlobal(L, "CreateSprite", this, &TWindowScriptLua::CreateSprite);
  SetRawGlobal(L, "PostCreateSprite", this, &TWindowScriptLua::PostCreateSprite);
  SetGlobal(L, "RemoveSprite", this, &TWindowScriptLua::RemoveSprite);

  SetGlobal(L, "_StartMovie", this, &TWindowScriptLua::StartMovie);
  SetGlobal(L, "_IsMoviePlaying", this, &TWindowScriptLua::IsMoviePlaying);
  SetGlobal(L, "IsMovieReady", this, &TWindowScriptLua::IsMovieReady);
  SetGlobal(L, "StopMovie", this, &TWindowScriptLua::StopMovie);
  SetGlobal(L, "_GetMovieVariable", this, &TWindowScriptLua::GetMovieVariable);
  SetGlobal(L, "_SetMovieVariable", this, &TWindowScriptLua::SetMovieVariable);

  SetGlobal(L, "_Load", this, &TWindowScriptLua::Load);
  SetGlobal(L, "_Unload", this, &TWindowScriptLua::Unload);
  SetGlobal(L, "LoaderReset", this, &TWindowScriptLua::LoaderReset);
}

// ---- Random numbers, time, configuration, text

int TWindowScriptLua::RandRange(int lo, int hi) {
  // Without a platform the lower bound is returned, so the script still gets a number.
  TPlatform* platform = TPlatform::GetInstance();
  return platform ? platform->RandRange(lo, hi) : lo;
}

float TWindowScriptLua::RandFloat() {
  TPlatform* platform = TPlatform::GetInstance();
  return platform ? platform->RandFloat() : 0.0f;
}

unsigned TWindowScriptLua::GetTimer() { return TPlatform::GetTime(); }

str TWindowScriptLua::GetConfig(str key, str fallback) { return TPlatform::GetConfig(key, fallback); }

bool TWindowScriptLua::IsEnabled(str key) { return TPlatform::IsEnabled(key); }

bool TWindowScriptLua::StringToClipboard(str text) {
  TPlatform* platform = TPlatform::GetInstance();
  return platform && platform->StringToClipboard(text);
}

// Treats a leading '#' as TText::ResolveLabel does, but checks neither the string table setting
// nor for numbers, so "12" is looked up as a key. The five extra arguments play no part for a '#'
// text or when no table exists.
str TWindowScriptLua::GetString(str label, str a1, str a2, str a3, str a4, str a5) {
  if (!label.empty() && label.get_utf8()[0] == '#') return str(label.get_utf8() + 1);
  TPlatform* platform = TPlatform::GetInstance();
  TStringTable* table = platform ? platform->GetStringTable() : nullptr;
  return table ? table->GetString(label, a1, a2, a3, a4, a5) : label;
}

// ---- Windows and modal windows

int TWindowScriptLua::GenericCreate(lua_State* L) {
  if (!lua_istable(L, 1)) return 0;
  // Leaves only the style table, so that it is on top once the type name has been popped.
  lua_settop(L, 1);
  // Read raw: a metamethod's error would unwind past this bound call.
  lua_pushliteral(L, "typename");
  lua_rawget(L, 1);
  const str type = lua::ToStr(L, -1);
  lua_pop(L, 1);
  TWindow* window = TWindow::CreateFromId(mScript->GetWindowType(type));
  // A type name that is not registered creates nothing, and the script goes on without an error.
  if (!window) return 0;
  // Set before InitWindow, since that call already runs the window's Init.
  window->SetFlag(TWindow::kInitPending | TWindow::kPostInitPending, true);
  // The style table stays on top for InitWindow.
  mScript->InitWindow(window);
  // Drops whatever InitWindow left above the table. The window pointer must not be used any more,
  // because InitWindow deletes a window that has no parent.
  lua_settop(L, 1);
  return 0;
}

// Works on the current window, so the script has to call it after the children are built and
// before PopWindow.
int TWindowScriptLua::PostCreate(lua_State* L) {
  TWindow* window = mScript->GetCurrentWindow();
  if (!window || !lua_istable(L, 1)) return 0;
  lua_pushvalue(L, 1);
  TWindowStyle style(L);
  window->PostChildrenInit(style);
  return 0;
}

void TWindowScriptLua::PopWindow() { mScript->PopWindow(); }

void TWindowScriptLua::SetWindowName(str name) {
  if (TWindow* window = mScript->GetCurrentWindow()) window->SetName(name);
}

void TWindowScriptLua::DoFitToChildren() {
  if (TWindow* window = mScript->GetCurrentWindow()) window->FitToChildren();
}

void TWindowScriptLua::DoSelectLayer(int layer) {
  TWindow* window = mScript->GetCurrentWindow();
  if (TLayeredWindow* layered = window ? window->GetCast<TLayeredWindow>() : nullptr) layered->SetCurrentLayer(layer);
}

// A name that is not found passes null to SetFocus.
void TWindowScriptLua::RealSetFocus(str name) {
  if (TWindowManager* manager = Manager()) manager->SetFocus(Find(mScript->GetCurrentWindow(), name));
}

// Searches only below the current window. The window is detached from its parent first, so the
// tree no longer refers to it when it is destroyed.
void TWindowScriptLua::DestroyWindow(str name) {
  TWindow* window = Find(mScript->GetCurrentWindow(), name);
  TWindow* parent = window ? window->GetParent() : nullptr;
  if (!parent) return;
  parent->OrphanChild(window);
  if (TWindowManager* manager = Manager()) {
    manager->SafeDestroyWindow(window);
  } else {
    delete window;
  }
}

bool TWindowScriptLua::SetWindowVisible(str name, bool visible) {
  TWindow* window = nullptr;
  // Climbs from the top modal through its parents until the name is found, so windows beneath the
  // top modal can be reached too. Find skips nested modals, which is why each level is searched
  // from its own root.
  for (TWindow* root = TopModal(); root && !window; root = root->GetParent()) window = Find(root, name);
  if (!window) return false;
  window->SetFlag(TWindow::kVisible, visible);
  if (!visible) {
    // Hiding a button counts as the pointer leaving it, so it does not keep its rollover state.
    if (TButton* button = window->GetCast<TButton>()) button->OnMouseLeave();
  }
  UpdateWindow();
  return true;
}

// Looks only in the top modal, unlike SetWindowVisible. The width and height are local values that
// FixSize needs; only the position is applied to the window.
void TWindowScriptLua::SetPosition(str name, int x, int y) {
  TWindow* window = Find(TopModal(), name);
  if (!window) return;
  int width = window->GetWindowWidth();
  int height = window->GetWindowHeight();
  window->FixSize(x, width, &TWindow::GetWindowWidth, false, false);
  window->FixSize(y, height, &TWindow::GetWindowHeight, false, false);
  window->SetWindowPos(x, y);
}

void TWindowScriptLua::UpdateWindow() {
  if (TWindowManager* manager = Manager()) manager->InvalidateScreen();
}

int TWindowScriptLua::FillRect(lua_State* L) {
  // These zeros stand if an argument is not a table, so a call without a colour has alpha 0. A
  // missing element inside a table also reads as 0, as lua_tonumber gives 0 for nil.
  int32_t edges[4] = {0, 0, 0, 0};
  float colour[4] = {0, 0, 0, 0};
  for (int i = 0; i < 4; ++i) {
    if (lua_istable(L, 1)) {
      lua_rawgeti(L, 1, i + 1);
      // Read in the rectangle's own type: an edge off the screen's top or
      // left is clipped away below, and none is wrapped.
      edges[i] = lua::ArgInteger<int32_t>(L, 1, lua_tonumber(L, -1));
      lua_pop(L, 1);
    }
    if (lua_istable(L, 2)) {
      lua_rawgeti(L, 2, i + 1);
      colour[i] = static_cast<float>(lua_tonumber(L, -1));
      lua_pop(L, 1);
    }
  }
  TRenderer* renderer = TRenderer::GetInstance();
  TWindowManager* manager = Manager();
  if (!renderer) return 0;
  TURect rect(edges[0], edges[1], edges[2], edges[3]);
  rect.Check();
  TURect clip(renderer->GetViewport());
  // The screen's rectangle replaces the viewport as the clipping area whenever a screen exists.
  if (manager && manager->GetScreen()) clip = TURect(manager->GetScreen()->GetWindowRect());
  TURect visible;
  visible.Intersect(rect, clip);
  visible.Check();
  TColor color;
  color.r = colour[0];
  color.g = colour[1];
  color.b = colour[2];
  color.a = colour[3];
  // The push and the pop must stay paired, so no return may be placed between them.
  renderer->PushClippingRectangle(clip);
  renderer->FillRect(visible, color);
  renderer->PopClippingRectangle();
  return 0;
}

str TWindowScriptLua::PushModal(str name) {
  TModalWindow* modal = new TModalWindow();
  modal->SetName(name);
  if (TWindowManager* manager = Manager()) {
    manager->PushModal(modal);
  } else {
    // Without a manager the script is given the modal directly, so the windows built next still
    // have a parent.
    mScript->NewModalWindow(modal);
  }
  return modal->GetID();
}

void TWindowScriptLua::DoPopModal(str name) {
  if (TWindowManager* manager = Manager()) manager->PopModal(name);
}

void TWindowScriptLua::ClearModalChildren() {
  TModalWindow* top = TopModal();
  if (!top) return;
  // The modal itself stays open; it loses its tasks and children and shrinks to size 0 at position
  // 0,0, ready for new content.
  top->DestroyTasks();
  top->DestroyAllChildren();
  top->SetWindowSize(0, 0);
  top->SetWindowPos(0, 0);
  // What the screen builds next goes into the emptied modal, never into a
  // window just handed for deletion.
  mScript->NewModalWindow(top);
}

void TWindowScriptLua::ScreenNotOpened(str file, str message) {
  TWindowScript::TScreenFailure failure;
  failure.screen = file;
  failure.message = message;
  // Marks a screen that could not be opened while the coroutine lives on. TakeOverAfterError sets
  // this to true for a script that died.
  failure.coroutineEnded = false;
  mScript->ReportScreenFailure(failure);
}

// Counts the top modal and all its ancestors: a modal inside another modal inside one parentless
// window gives 3, and no modal gives 0.
int TWindowScriptLua::GetWindowDepth() {
  int depth = 0;
  for (TWindow* w = TopModal(); w; w = w->GetParent()) ++depth;
  return depth;
}

bool TWindowScriptLua::ImageLoaded(str name) {
  TWindow* window = Find(TopModal(), name);
  TImage* image = window ? window->GetCast<TImage>() : nullptr;
  // False as well for an unknown name or a window that is not an image, so a script cannot tell
  // these from a missing texture.
  return image && image->GetTexture();
}

void TWindowScriptLua::SetBitmap(str name, str texture, float scale) {
  TWindow* window = Find(TopModal(), name);
  if (TImage* image = window ? window->GetCast<TImage>() : nullptr) image->SetTexture(TTexture::Get(texture), scale);
}

// ---- Labels, buttons and hot keys

str TWindowScriptLua::GetLabel(str name) {
  // Lookup failures come back as text: an unknown "score" gives "score_is_not_found". Only a
  // missing modal gives an empty string.
  TModalWindow* top = TopModal();
  if (!top) return str();
  TWindow* window = Find(top, name);
  if (!window) return name + "_is_not_found";
  if (TText* text = window->GetCast<TText>()) return text->GetText();
  if (TButton* button = window->GetCast<TButton>()) return button->GetLabel();
  return name + "_is_not_a_TText_window_or_TButton";
}

void TWindowScriptLua::SetLabel(str name, str text) {
  TWindow* window = Find(TopModal(), name);
  if (!window) return;
  if (TText* label = window->GetCast<TText>()) {
    label->SetText(text);
  } else if (TButton* button = window->GetCast<TButton>()) {
    button->SetLabel(text);
  }
}

int TWindowScriptLua::SetCommand(lua_State* L) {
  // Anything but a function leaves the present command in place, so nil does not clear it.
  if (!lua_isfunction(L, 2)) return 0;
  const str name = lua::ToStr(L, 1);
  TWindow* window = Find(TopModal(), name);
  TButton* button = window ? window->GetCast<TButton>() : nullptr;
  if (!button) return 0;
  // TLuaFunction is built from the top of the stack, so the function is copied there first.
  lua_pushvalue(L, 2);
  button->SetCommand(new TButton::LuaAction(new TLuaFunction(L)));
  return 0;
}

bool TWindowScriptLua::GetButtonToggleState(str name) {
  // The first window with this name decides. If it is not a button the answer is false, even if a
  // button of that name exists further out.
  for (TWindow* root = TopModal(); root; root = root->GetParent()) {
    if (TWindow* window = Find(root, name)) {
      TButton* button = window->GetCast<TButton>();
      return button && button->IsOn();
    }
  }
  return false;
}

void TWindowScriptLua::SetButtonToggleState(str name, bool on) {
  // Does not stop at the first match as GetButtonToggleState does: at every level, from the top
  // modal outwards, the button found under this name is set.
  for (TWindow* root = TopModal(); root; root = root->GetParent()) {
    TWindow* window = Find(root, name);
    if (TButton* button = window ? window->GetCast<TButton>() : nullptr) button->SetOn(on);
  }
}

str TWindowScriptLua::TagHotKey(str label, str key) {
  if (key.empty()) return label;
  const std::string text(label.get_utf8(), static_cast<size_t>(label.bytes()));
  // Only the last byte of the key counts, so "@P" as made by StripKeyFromLabel and a plain "p"
  // both search for 'p'.
  const char wanted = static_cast<char>(std::tolower(static_cast<unsigned char>(key.get_utf8()[key.bytes() - 1])));
  for (size_t i = 0; i < text.size(); ++i) {
    // Marks the first match regardless of case, not the place where the ampersand stood: "Save As"
    // with "@A" underlines the 'a' in "Save". The letter keeps its own case, and a label without
    // the letter is returned unchanged.
    if (std::tolower(static_cast<unsigned char>(text[i])) == static_cast<unsigned char>(wanted)) {
      const std::string tagged = text.substr(0, i) + "<u>" + text[i] + "</u>" + text.substr(i + 1);
      return str(tagged.data(), tagged.size());
    }
  }
  return label;
}

void TWindowScriptLua::RegisterHotkey(str hotkey, str button) {
  TModalWindow* top = TopModal();
  // An empty key, as StripKeyFromLabel returns for a label without an ampersand, registers
  // nothing. The key belongs to the top modal at the time of the call.
  if (top && !hotkey.empty()) top->AddHotkey(hotkey, button);
}

void TWindowScriptLua::PlaySound(str name) {
  if (boost::shared_ptr<TSound> sound = TSound::Get(name, false)) sound->Play(false, 0);
}

// ---- Messages

TMessage* TWindowScriptLua::CreateNamedMessage(int type, str name) { return new TMessage(type, name, nullptr); }

TMessage* TWindowScriptLua::CreateCloseMessage() {
  TWindow* current = mScript->GetCurrentWindow();
  // The message carries the id of the window being built at the moment of the call, or an empty
  // string if there is none.
  return new TMessage(TWindowManager::kCloseWindow, current ? current->GetID() : str(), nullptr);
}

namespace {

// Wraps the message value on top of the stack, kept on the main thread so
// that it outlives the coroutine that posted it.
TLuaMessageWrapper* WrapTop(lua_State* L, TWindowScript* script) {
  lua_State* main = script->GetOwnState();
  // lua_xmove pops the value from the coroutine, so the wrapper must be built from the main
  // thread, where the value now lies.
  if (main && main != L) lua_xmove(L, main, 1);
  return new TLuaMessageWrapper(main ? main : L);
}

}  // namespace

int TWindowScriptLua::PostMessage(lua_State* L) {
  if (lua_gettop(L) < 1) return 0;
  // Drops extra arguments so that the message is on top, where WrapTop expects it.
  lua_settop(L, 1);
  TLuaMessageWrapper* wrapper = WrapTop(L, mScript);
  if (TWindowManager* manager = Manager()) {
    // The wrapper is handed to the manager. When it reaches TWindowScript::PushMessage, the
    // original Lua value is taken out and the wrapper deleted.
    manager->PostWindowMessage(wrapper);
  } else {
    delete wrapper;
  }
  return 0;
}

int TWindowScriptLua::PostMessageToParent(lua_State* L) {
  if (lua_gettop(L) < 1) return 0;
  lua_settop(L, 1);
  TLuaMessageWrapper* wrapper = WrapTop(L, mScript);
  TModalWindow* top = TopModal();
  // The source is the one difference from PostMessage: the parent of the top modal, or null if no
  // modal is open.
  wrapper->SetSource(top ? top->GetParent() : nullptr);
  if (TWindowManager* manager = Manager()) {
    manager->PostWindowMessage(wrapper);
  } else {
    delete wrapper;
  }
  return 0;
}

// ---- Sprites

void TWindowScriptLua::InitSpriteLibrary() {
  // Starts a new sprite tree walk with the root as the only entry, so the next sprite created
  // becomes its child.
  mScript->mSpriteStack.clear();
  if (mScript->mSpriteRoot) mScript->mSpriteStack.push_back(mScript->mSpriteRoot);
}

int TWindowScriptLua::CreateSprite(lua_State* L) {
  if (!lua_istable(L, 1)) return 0;
  lua_settop(L, 1);
  // Read raw: a metamethod's error would unwind past this bound call.
  lua_pushliteral(L, "typename");
  lua_rawget(L, 1);
  const str type = lua::ToStr(L, -1);
  lua_pop(L, 1);
  TSprite* made = TSprite::CreateFromId(mScript->GetSpriteType(type));
  if (!made) return 0;
  // Shared ownership begins before InitSprite, which stores the sprite in the stack and, if there
  // is one, under its parent.
  const boost::shared_ptr<TSprite> sprite(made);
  // The style table stays on top for InitSprite.
  mScript->InitSprite(sprite);
  lua_settop(L, 1);
  return 0;
}

int TWindowScriptLua::PostCreateSprite(lua_State* L) {
  std::vector<boost::shared_ptr<TSprite>>& stack = mScript->mSpriteStack;
  if (stack.empty() || !lua_istable(L, 1)) return 0;
  lua_pushvalue(L, 1);
  TWindowStyle style(L);
  stack.back()->PostChildrenInit(style);
  // The last entry stays. With the root and one sprite on the stack, the sprite is removed and the
  // root is left as parent for the next one.
  if (stack.size() > 1) stack.pop_back();
  return 0;
}

void TWindowScriptLua::RemoveSprite(str name) {
  const boost::shared_ptr<TSprite>& root = mScript->mSpriteRoot;
  if (!root) return;
  if (boost::shared_ptr<TSprite> sprite = root->GetChildSprite(name, 1)) root->RemoveChild(sprite);
}

// ---- Movies

bool TWindowScriptLua::StartMovie(str movie, bool translate, bool allowInput) {
  // An empty name returns before the running movie is touched. Any other name ends that movie,
  // even if the new one then fails to start.
  if (movie.empty()) return false;
  delete mScript->mMovie;
  mScript->mMovie = new TFlashHost(movie);
  if (mScript->mMovie->Start(false, translate, allowInput)) return true;
  // After a failed start the pointer is reset to null, which the other movie functions take to
  // mean that there is no movie.
  delete mScript->mMovie;
  mScript->mMovie = nullptr;
  return false;
}

bool TWindowScriptLua::IsMoviePlaying() { return mScript->mMovie && mScript->mMovie->IsPlaying(); }

bool TWindowScriptLua::IsMovieReady() { return mScript->mMovie && mScript->mMovie->IsReady(); }

void TWindowScriptLua::StopMovie() {
  if (!mScript->mMovie) return;
  mScript->mMovie->Stop();
  delete mScript->mMovie;
  mScript->mMovie = nullptr;
}

str TWindowScriptLua::GetMovieVariable(str name, str fallback) {
  // IsMoviePlaying also covers the null pointer, so the movie is reached only when it exists. In
  // all other cases the script gets its own fallback.
  return IsMoviePlaying() ? mScript->mMovie->GetVariable(name, fallback) : fallback;
}

bool TWindowScriptLua::SetMovieVariable(str name, str value) {
  if (!IsMoviePlaying()) return false;
  mScript->mMovie->SetVariable(name, value);
  return true;
}

// ---- Asset loading

void TWindowScriptLua::Load(str spec, str flags) {
  const str key = spec + ":" + flags;
  // A reference into the map: an unknown key inserts a null entry, and the assignment below fills
  // that same entry. Repeating the same spec and flags therefore reuses the loader and starts it
  // again.
  TAssetLoader*& loader = mScript->mLoaderMap[key];
  if (!loader) {
    loader = new TAssetLoader();
    mScript->mLoaders.push_back(loader);
  }
  loader->LoadSpec(spec, flags);
  loader->StartLoading();
}

void TWindowScriptLua::Unload(str spec, str flags) {
  // Needs the same spec and flags as Load: what was loaded as "ui" with "a" has the key "ui:a" and
  // is not found with other flags.
  const auto found = mScript->mLoaderMap.find(spec + ":" + flags);
  if (found == mScript->mLoaderMap.end()) return;
  // The pointer is copied first because erasing the entry invalidates the iterator.
  TAssetLoader* loader = found->second;
  mScript->mLoaderMap.erase(found);
  // Removes the pointer from the list before the loader is deleted, so no dangling entry remains.
  // After LoaderReset there may be none to remove.
  for (auto it = mScript->mLoaders.begin(); it != mScript->mLoaders.end();) {
    it = *it == loader ? mScript->mLoaders.erase(it) : it + 1;
  }
  delete loader;
}

// Empties only the list. The loaders stay alive in mLoaderMap, where Unload and the destructor of
// the script can still delete them.
void TWindowScriptLua::LoaderReset() { mScript->mLoaders.clear(); }

}  // namespace QL51
