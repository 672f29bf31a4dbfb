/*
 * Runs the Lua scripts that build windows and sprites, and connects them with the engine's
 * messages. Registered type names become Lua constructors; InitWindow and InitSprite then attach
 * each new object to the one being built, so nesting in the script becomes the tree of parents and
 * children. A screen runs as a coroutine that yields to wait: OnMessage resumes it if it is
 * waiting for a message and otherwise puts the message and command into Lua queues. If the
 * coroutine fails, Resume resets the window stack and TakeOverAfterError starts the replacement
 * script and reports the failure.
 */
#include "zv/window_script.h"

#include <lua.hpp>

#include <algorithm>
#include <cstring>
#include <memory>

#include "core/script/lua_loader.h"
#include "core/ui/screen_init.h"
#include "core/ui/window_script_lua.h"
#include "zv/asset_loader.h"
#include "zv/button.h"
#include "zv/animated_sprite.h"
#include "zv/flash_host.h"
#include "zv/image_window.h"
#include "zv/lua_message.h"
#include "zv/lua_support.h"
#include "zv/lua_table.h"
#include "zv/message.h"
#include "zv/modal_window.h"
#include "zv/slider.h"
#include "zv/sprite.h"
#include "zv/text_edit.h"
#include "zv/text_window.h"
#include "zv/window.h"
#include "zv/window_manager.h"
#include "zv/window_style.h"

namespace QL51 {

namespace {

// The constructor a window or sprite type gets: it only records its table;
// the parent's child commands create the window later. The type name
// reaches Lua as an upvalue, so no name is ever read as code.
int TypeConstructor(lua_State* L) {
  luaL_checktype(L, 1, LUA_TTABLE);
  // Creating is an optional hook. If the script defines it as a function, it receives the type
  // name and the table before typename is stored; otherwise the value is popped to keep the stack
  // level.
  lua_getfield(L, LUA_GLOBALSINDEX, "Creating");
  if (lua_isfunction(L, -1)) {
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_pushvalue(L, 1);
    lua_call(L, 2, 0);
  } else {
    lua_pop(L, 1);
  }
  // GenericCreate and CreateSprite read this field back to choose the class.
  lua_pushvalue(L, lua_upvalueindex(1));
  lua_setfield(L, 1, "typename");
  // return function() Do<kind>(table) end
  lua_pushvalue(L, lua_upvalueindex(2));
  lua_pushvalue(L, 1);
  // The builder's name and the table travel as upvalues. The builder is looked up only when the
  // closure is called, so it may be defined after the constructor.
  lua_pushcclosure(L, [](lua_State* T) -> int {
    lua_getfield(T, LUA_GLOBALSINDEX, lua_tostring(T, lua_upvalueindex(1)));
    lua_pushvalue(T, lua_upvalueindex(2));
    lua_call(T, 1, 0);
    return 0;
  }, 2);
  return 1;
}

// The push order fixes the upvalue numbers TypeConstructor relies on: 1 is the type name, 2 the
// builder.
void DefineTypeConstructor(lua_State* L, const str& name, const char* builder) {
  lua::PushStr(L, name);
  lua_pushstring(L, builder);
  lua_pushcclosure(L, &TypeConstructor, 2);
  lua::RawSetGlobal(L, name.get_utf8());
}

// Pushes the value a wrapper keeps onto another thread of the same state.
void PushOnto(const TLuaObjectWrapper& wrapper, lua_State* L) {
  wrapper.Push();
  if (wrapper.GetState() != L) lua_xmove(wrapper.GetState(), L, 1);
}

}  // namespace

TWindowScript::TWindowScript(lua_State* state)
    : TScript(state),
      mResumeState(kCreated),
      mWaitDepth(-1),
      mStringTableEnabled(false),
      mMovie(nullptr),
      mTopModal(nullptr),
      mLua(nullptr) {
  // Without a Lua state mLua stays null and no types are registered.
  if (!mState) return;
  mLua = new TWindowScriptLua(this);
  mLua->Register(mState);
  RegisterLuaTableLua(mState);

  // Two mappings work together: a factory ties a class id to its creator, and AddWindowType ties a
  // Lua name to the id. "Text" thus leads through GetWindowType to TTextDynamicCreate.
  TWindow::RegisterFactory(TButton::ClassId(), &TButtonDynamicCreate);
  TWindow::RegisterFactory(TText::ClassId(), &TTextDynamicCreate);
  TWindow::RegisterFactory(TImage::ClassId(), &TImageDynamicCreate);
  TWindow::RegisterFactory(TSlider::ClassId(), &TSliderDynamicCreate);
  TWindow::RegisterFactory(TTextEdit::ClassId(), &TTextEditDynamicCreate);
  AddWindowType("Slider", TSlider::ClassId());
  AddWindowType("Bitmap", TImage::ClassId());
  AddWindowType("Button", TButton::ClassId());
  AddWindowType("Text", TText::ClassId());
  AddWindowType("TextEdit", TTextEdit::ClassId());
  AddWindowType("Window", TWindow::ClassId());
  AddSpriteType("Sprite", TSprite::ClassId());
  AddSpriteType("AnimatedSprite", TAnimatedSprite::ClassId());

  zvCreateMessageMetatable(mState);

  // Resetting the stack afterwards drops the error message that a failed load or call leaves
  // behind.
  const int top = lua_gettop(mState);
  if (luaL_loadbuffer(mState, kScreenInitChunk, std::strlen(kScreenInitChunk), kScreenInitChunkName) == 0) {
    lua_pcall(mState, 0, 0, 0);
  }
  lua_settop(mState, top);
  // The root is not yet on the sprite stack. Until InitSpriteLibrary pushes it, InitSprite finds
  // the stack empty and attaches the first sprite to no parent.
  mSpriteRoot = TSprite::Create(0);
}

TWindowScript::~TWindowScript() {
  delete mMovie;
  mMovie = nullptr;
  CollectGarbage();
  // The map owns the loaders and mLoaders only repeats the pointers. Deleting through the map also
  // reaches loaders that LoaderReset has removed from the list.
  for (auto& entry : mLoaderMap) delete entry.second;
  mLoaderMap.clear();
  mLoaders.clear();
  mSpriteStack.clear();
  mSpriteRoot.reset();
  // Deleted last, since the functions registered in Lua are bound to this object.
  delete mLua;
}

void TWindowScript::AddWindowType(const str& name, TClassId id) {
  if (mState) DefineTypeConstructor(mState, name, "DoWindow");
  mWindowTypes[name] = id;
}

void TWindowScript::AddSpriteType(const str& name, TClassId id) {
  if (mState) DefineTypeConstructor(mState, name, "DoSprite");
  mSpriteTypes[name] = id;
}

TClassId TWindowScript::GetWindowType(const str& name) const {
  const auto found = mWindowTypes.find(name);
  return found == mWindowTypes.end() ? nullptr : found->second;
}

TClassId TWindowScript::GetSpriteType(const str& name) const {
  const auto found = mSpriteTypes.find(name);
  return found == mSpriteTypes.end() ? nullptr : found->second;
}

// Also removes every entry above the window: with modal, A, B, C on the stack, forgetting B leaves
// modal and A. A window that is not on the stack changes nothing.
void TWindowScript::ForgetWindow(TWindow* window) {
  const auto at = std::find(mWindowStack.begin(), mWindowStack.end(), window);
  mWindowStack.erase(at, mWindowStack.end());
}

// mark is an earlier stack height. A stack of 5 with mark 3 keeps its first three windows; a
// negative mark, or one not below the present height, changes nothing.
void TWindowScript::CallFailed(int mark) {
  if (mark >= 0 && static_cast<size_t>(mark) < mWindowStack.size()) mWindowStack.resize(static_cast<size_t>(mark));
}

// Restarts building with the modal as the only entry, so the next window made by the script
// becomes its child. Null leaves the stack empty.
void TWindowScript::NewModalWindow(TModalWindow* modal) {
  mTopModal = modal;
  mWindowStack.clear();
  if (modal) mWindowStack.push_back(modal);
}

void TWindowScript::CloseRequested() {
  delete mMovie;
  mMovie = nullptr;
}

// Returns the former setting so that a caller can restore it.
bool TWindowScript::EnableStringTable(bool enable) {
  const bool previous = mStringTableEnabled;
  mStringTableEnabled = enable;
  return previous;
}

void TWindowScript::RunInternal(const str& text, const char* chunkName) {
  // A suspended coroutine cannot run anything; the main thread shares its
  // globals.
  lua_State* L = CoroutineWaiting() ? mState : GetState();
  if (!L) return;
  const int top = lua_gettop(L);
  if (luaL_loadbuffer(L, text.get_utf8(), static_cast<size_t>(text.bytes()), chunkName) == 0) lua_pcall(L, 0, 0, 0);
  lua_settop(L, top);
}

void TWindowScript::InitWindow(TWindow* window) {
  TWindow* parent = GetCurrentWindow();
  lua_State* L = GetState();
  if (parent && parent->AdoptChild(window, true)) {
    // The style table is on top of the stack (GenericCreate left it there).
    lua_pushvalue(L, -1);
    TWindowStyle style(L);
    window->Init(style);
    // Pushed only after its own Init, so that the windows the script builds next take it as their
    // parent.
    PushWindow(window);
    // Tells the script the size of the window being built, for example "gDialogWidth = 640;
    // gDialogHeight= 480 ;".
    RunInternal(str::getFormatted("gDialogWidth = %d; gDialogHeight= %d ;", window->GetWindowWidth(),
                                  window->GetWindowHeight()),
                "InitWindow");
    return;
  }
  // Without a parent nothing can be built; a parent that refuses the window
  // has already handed it for deletion, and a plain window takes its place
  // so that the table's children still get a parent.
  if (!parent) {
    delete window;
    return;
  }
  TWindow* stand = new TWindow();
  // Sets the same flags that GenericCreate gives its windows, since this one did not come from
  // there.
  stand->SetFlag(TWindow::kInitPending | TWindow::kPostInitPending, true);
  if (parent->AdoptChild(stand, true)) {
    lua_pushvalue(L, -1);
    TWindowStyle style(L);
    stand->Init(style);
    PushWindow(stand);
  } else {
    delete stand;
  }
}

// Expects the style table on top of the stack. Unlike a window, a sprite without a parent is still
// initialised and pushed; PostCreateSprite takes it off again.
void TWindowScript::InitSprite(const boost::shared_ptr<TSprite>& sprite) {
  lua_State* L = GetState();
  if (!mSpriteStack.empty()) mSpriteStack.back()->AddChild(sprite, false);
  lua_pushvalue(L, -1);
  TWindowStyle style(L);
  sprite->Init(style);
  mSpriteStack.push_back(sprite);
}

// Leaves exactly one value on the stack. A message that began as a Lua value is unwrapped and its
// wrapper deleted here. Any other is converted in a protected call, and nil takes its place on
// failure, so the argument count of the caller stays right.
void TWindowScript::PushMessage(TMessage* message) {
  lua_State* L = GetState();
  if (TLuaMessageWrapper* wrapper = message->GetCast<TLuaMessageWrapper>()) {
    PushOnto(wrapper->GetLuaMessage(), L);
    delete wrapper;
    return;
  }
  const int status = lua::ProtectedCall(L, 0, 1, "Lua error delivering a message", [message](lua_State* S) {
    zvPushLuaMessage(S, message);
    return 1;
  });
  if (status != 0) lua_pushnil(L);
}

void TWindowScript::QueueForLua(const char* queue) {
  // The value to queue is on top of the stack.
  lua_State* L = GetState();
  lua::RawGetGlobal(L, queue);
  if (!lua_istable(L, -1)) {
    // Drops the value along with the non-table, so the caller's value is consumed on both paths.
    lua_pop(L, 2);
    return;
  }
  lua_insert(L, -2);
  // Appends at the end: a queue of length 3 receives the value in slot 4. The call pops the value
  // and leaves the table for the last pop.
  lua_rawseti(L, -2, static_cast<int>(lua_objlen(L, -2)) + 1);
  lua_pop(L, 1);
}

// Takes over both pointers. Either may be null: a message can come without a command and a command
// without a message.
bool TWindowScript::OnMessage(TMessage* message, TLuaFunction* command) {
  std::unique_ptr<TLuaFunction> held(command);
  lua_State* L = GetState();
  if (!L) {
    delete message;
    return true;
  }
  if (CoroutineWaiting() && mResumeState == kWaitingForMessage) {
    // The coroutine expects the message first and the command second, so a command that comes
    // alone is preceded by a kCommandOnly message.
    PushMessage(message ? message : new TMessage(TWindowManager::kCommandOnly, str(), nullptr));
    int nargs = 1;
    if (held) {
      PushOnto(*held, L);
      ++nargs;
    }
    // The function is already on the Lua stack, so its wrapper is released before any script code
    // runs.
    held.reset();
    if (Resume(nargs) != LUA_YIELD) mResumeState = kEnded;
    return true;
  }
  if (message) {
    PushMessage(message);
    QueueForLua("gMessageQueue");
  }
  if (held) {
    PushOnto(*held, L);
    QueueForLua("gCommandQueue");
  }
  return true;
}

int TWindowScript::Resume(int nargs) {
  // kEnded is kept, so resuming does not make an ended script look live again.
  if (mResumeState != kEnded) mResumeState = kResumed;
  const int status = TScript::Resume(nargs);
  mWaitDepth = lua::NativeCallDepth();
  if (status > LUA_YIELD) {
    // An error ended the coroutine and whatever it was building.
    NewModalWindow(mTopModal);
    return TakeOverAfterError(status);
  }
  if (status != LUA_YIELD || !CoroutineWaiting()) return status;
  // While the coroutine waits, a function left in gDeferredCommand runs on the main thread, and
  // its single result resumes the coroutine.
  lua::RawGetGlobal(mState, "gDeferredCommand");
  if (!lua_isfunction(mState, -1)) {
    lua_pop(mState, 1);
    return status;
  }
  // Cleared before the call, so that a function which sets the global again queues a new command
  // rather than having it wiped.
  lua_pushnil(mState);
  lua::RawSetGlobal(mState, "gDeferredCommand");
  const int function = lua_gettop(mState);
  // _ALERT is moved below the function to act as the error handler of lua_pcall, so the index in
  // function now refers to the handler.
  lua::RawGetGlobal(mState, "_ALERT");
  lua_insert(mState, function);
  if (lua_pcall(mState, 0, 1, function) != 0) {
    lua_pop(mState, 1);
    lua_pushnil(mState);
  }
  lua_remove(mState, function);
  lua_xmove(mState, GetState(), 1);
  // Resumes through this method again, because the script may yield with another deferred command.
  return Resume(1);
}

int TWindowScript::TakeOverAfterError(int status) {
  TScreenFailure failure;
  failure.coroutineEnded = true;
  // The error and the screen's name are collected before another script runs. gScreenFile is then
  // cleared so that a later failure does not report this screen.
  failure.message = GetCoroutineError();
  lua::RawGetGlobal(mState, "gScreenFile");
  failure.screen = lua::ToStr(mState, -1);
  lua_pop(mState, 1);
  lua_pushnil(mState);
  lua::RawSetGlobal(mState, "gScreenFile");
  // A script stopped because the program ends: nothing is to run again.
  if (zvScriptInterruptRequested()) return status;
  DoLuaString("return ContinueMainWindow", -1, 1);
  ReportScreenFailure(failure);
  // If the replacement script is now waiting, the result is LUA_YIELD, which keeps OnMessage and
  // InjectFunction from marking the script as ended.
  return CoroutineWaiting() ? LUA_YIELD : status;
}

void TWindowScript::SetScreenFailureListener(std::function<void(const TScreenFailure&)> listener) {
  mFailureListener = std::move(listener);
}

void TWindowScript::ReportScreenFailure(const TScreenFailure& failure) {
  // A copy: the listener may replace itself.
  const std::function<void(const TScreenFailure&)> listener = mFailureListener;
  if (listener) listener(failure);
}

// Runs the text at once unless the coroutine is running. In that case it is compiled and queued,
// and the 0 returned means queued, not yet executed.
int TWindowScript::DoCommandString(const str& text) {
  lua_State* L = GetState();
  if (!L || !CoroutineRunning()) return DoLuaString(text);
  const int top = lua_gettop(L);
  if (zvLoadText(L, text.get_utf8(), static_cast<size_t>(text.bytes()), text.get_utf8()) != 0) {
    // Nothing ran: DoLuaString reports the text that does not compile.
    lua_settop(L, top);
    return DoLuaString(text);
  }
  QueueForLua("gCommandQueue");
  lua_settop(L, top);
  return 0;
}

// Expects the function on top of the stack. It resumes the coroutine directly only if that waits
// for a message and the native call depth equals the one recorded at its wait; otherwise the
// function is queued.
bool TWindowScript::InjectFunction() {
  lua_State* L = GetState();
  if (mResumeState == kWaitingForMessage && CoroutineWaiting() && mWaitDepth == lua::NativeCallDepth()) {
    // Nil goes below the function, giving the same order as OnMessage: message first, then
    // command.
    lua_pushnil(L);
    lua_insert(L, -2);
    // Taken either way: the function ran inside the coroutine.
    if (Resume(2) != LUA_YIELD) mResumeState = kEnded;
    return true;
  }
  // RunInternal takes only text, so the function reaches the queue through a temporary global,
  // which threads of one state share. The chunk clears it afterwards.
  lua::RawSetGlobal(L, "__injectfunction_temp");
  RunInternal("table.insert(gCommandQueue,__injectfunction_temp); __injectfunction_temp = nil;",
              "InjectFunction deferring a command");
  return true;
}

}  // namespace QL51
