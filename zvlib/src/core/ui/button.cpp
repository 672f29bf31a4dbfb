/*
 * Turns mouse and touch input into button presses and picks the look for each state. The mouse
 * handlers change the state through SetState, whose StateUpdate plays a sound and selects a layer;
 * ReleaseCapture tests whether a point still hits the button and resets it if not. A release over
 * a button that is down goes through Press, which runs DoCommand before a radio or toggle button
 * changes its on state. Touches reach the same handlers through the touch handler, which holds a
 * lock while it follows one.
 */
#include "zv/button.h"

#include <lua.hpp>

#include <algorithm>
#include <memory>

#include "zv/lua_support.h"
#include "zv/lua_table.h"
#include "zv/number_conversion.h"
#include "zv/script.h"
#include "zv/message.h"
#include "zv/modal_window.h"
#include "zv/screen.h"
#include "zv/sound.h"
#include "zv/sound_instance.h"
#include "zv/image_window.h"
#include "zv/text_window.h"
#include "zv/texture.h"
#include "zv/window_manager.h"
#include "zv/window_style.h"

namespace QL51 {

ZV_IMPLEMENT_IDENTITY(TButton, TLayeredWindow, ZV_FACTORY_CLASS_ID(TButtonDynamicCreate))

TWindow* TButtonDynamicCreate() { return new TButton(); }

namespace {

// The look shown for each mouse state: push buttons have three looks, the
// others a pair per on state.
int LayerFor(int type, TButton::EMouseState state, bool on) {
  if (type == TButton::kPush) {
    if (state == TButton::kPressed) return -1;
    return static_cast<int>(state);
  }
  if (type != TButton::kToggle && type != TButton::kRadio) return -1;
  // Layers 0 and 1 are the off and on looks, 2 and 3 the same pair under the mouse. Down shows the
  // opposite look: a toggle that is off shows layer 1 while held, the one it will have after the
  // press.
  switch (state) {
    case TButton::kUp:
      return on ? 1 : 0;
    case TButton::kDown:
      return on ? 0 : 1;
    case TButton::kOver:
      return on ? 3 : 2;
    default:
      return -1;
  }
}

// Turns off the other buttons of a radio group: the siblings from the last
// group start at or before the button up to the next group start.
class TRadioButtonSpider : public TWindowSpider {
 public:
  explicit TRadioButtonSpider(TButton* button) : mButton(button) {}

  // Runs in two passes over the same children in the same order. The first remembers the latest
  // group start and ends at the button, which may be that start itself; the second skips to the
  // start and works up to the next one. With A and D starting groups among A B C D E, turning C on
  // turns off A and B.
  bool Process(TWindow* child) override {
    if (mFindingStart) {
      if (child->GetFlags() & TWindow::kBeginGroup) mStart = child;
      return child != mButton;
    }
    if (!mInGroup) {
      if (child != mStart) return true;
      mInGroup = true;
    } else if (child->GetFlags() & TWindow::kBeginGroup) {
      return false;
    }
    TButton* other = child->GetCast<TButton>();
    if (other && other != mButton) other->SetOn(false);
    return true;
  }

  void StartTurningOff() { mFindingStart = false; }
  bool HasGroup() const { return mStart != nullptr; }

 private:
  TButton* mButton;
  TWindow* mStart = nullptr;
  bool mFindingStart = true;
  bool mInGroup = false;
};

bool InWindowTree(const TWindow* window) {
  TWindowManager* manager = TWindowManager::GetInstance();
  const TWindow* screen = manager ? manager->GetScreen() : nullptr;
  for (const TWindow* w = window; w; w = w->GetParent()) {
    if (w == screen) return true;
  }
  return false;
}

}  // namespace

TButton::Action::~Action() {}

// The function is kept on the script's main thread: a coroutine it was
// read on may end before the button goes.
TButton::LuaAction::LuaAction(TLuaFunction* function) : mFunction(nullptr) {
  if (!function) return;
  lua_State* from = function->GetState();
  TScript* root = TScript::GetRoot(from);
  lua_State* main = root ? root->GetOwnState() : from;
  if (from && main && from != main) {
    // lua_xmove takes the pushed value off one thread's stack and puts it on the other's, so both
    // must belong to one Lua state. The action owns the function it was given, so the old wrapper
    // is deleted once the new one exists.
    function->Push();
    lua_xmove(from, main, 1);
    mFunction = new TLuaFunction(main);
    delete function;
  } else {
    mFunction = function;
  }
}

TButton::LuaAction::~LuaAction() { delete mFunction; }

void TButton::LuaAction::DoAction(TButton* button) { Run(button->GetName()); }

void TButton::LuaAction::Run(const str& buttonName) {
  TWindowManager* manager = TWindowManager::GetInstance();
  if (!manager || !mFunction) return;
  TMessage* message = new TMessage(TWindowManager::kCommandOnly, str("LuaAction:") + buttonName, nullptr);
  TWindowScript* script = manager->GetScript();
  if (script && script->GetState()) {
    // The name is handed over as a value: it is never read as code.
    lua_State* L = script->GetState();
    lua::PushStr(L, buttonName);
    // The name travels as the closure's upvalue, and GetButtonName is set anew at each run, so it
    // answers with the button whose command ran last.
    lua_pushcclosure(L, [](lua_State* T) -> int {
      lua_pushvalue(T, lua_upvalueindex(1));
      return 1;
    }, 1);
    lua::RawSetGlobal(L, "GetButtonName");
  }
  manager->OnScriptMessage(message, new TLuaFunction(*mFunction));
}

TButton::TButton()
    : TLayeredWindow(4),
      mType(kPush),
      mState(kUp),
      mOn(false),
      mCommand(nullptr),
      mMaskWidth(0),
      mMaskHeight(0),
      mTouchHandler(new TButtonTouchHandler(this)) {}

TButton::~TButton() {
  OnMouseLeave();
  delete mCommand;
  mTouchHandler.reset();
}

bool TButton::TButtonTouchHandler::mGlobalLock = false;

TWindowTouchHandler::~TWindowTouchHandler() { ReleaseLock(); }

void TWindowTouchHandler::ReleaseLock() {
  // A handler that does not hold the lock leaves it alone; clearing it would end another window's
  // claim.
  if (!mHoldsLock) return;
  mHoldsLock = false;
  *mLock = false;
}

bool TWindowTouchHandler::HandleUncaptured(const TTouch& touch) {
  // A touch is taken only in phase 0, with the lock free or already held here, on an enabled
  // window inside the top modal window. The rectangle test uses the point as it came, so the
  // change to client coordinates must follow it.
  if (touch.mPhase != 0 || (*mLock && !mHoldsLock) || !mWindow->IsEnabled()) return false;
  TModalWindow* modal = mWindow->FindParentModal();
  TWindowManager* manager = TWindowManager::GetInstance();
  if (!modal || !manager || manager->GetTopModalWindow() != modal) return false;
  TPoint point(touch.mX, touch.mY);
  if (!mWindow->GetWindowRect().Contains(point)) return false;
  *mLock = true;
  mHoldsLock = true;
  mWindow->ScreenToClient(point);
  mWindow->OnMouseDown(point);
  return true;
}

void TWindowTouchHandler::OnTouchMoved(TPoint point) {
  // The down is repeated with each move, so a finger that slid off a button and back presses it
  // again; outside the button, ReleaseCapture undoes the down at once.
  mWindow->OnMouseDown(point);
  mWindow->OnMouseMove(point);
}

bool TWindowTouchHandler::HandleCaptured(const TTouch& touch) {
  TPoint point(touch.mX, touch.mY);
  mWindow->ScreenToClient(point);
  // Phase 2 completes the press and phase 3 drops it: only phase 2 calls OnMouseUp. Both give the
  // lock back.
  switch (touch.mPhase) {
    case 1:
      OnTouchMoved(point);
      break;
    case 2:
      TTouchManager::GetInstance().InvalidateTouch(touch.mId);
      mWindow->OnMouseUp(point);
      mWindow->OnMouseLeave();
      ReleaseLock();
      break;
    case 3:
      mWindow->OnMouseLeave();
      ReleaseLock();
      break;
    default:
      break;
  }
  return true;
}

bool TButton::OnNewParent() {
  SetState(kUp);
  return true;
}

void TButton::Init(TWindowStyle& style) {
  TWindow::Init(style);
  const str sound = style.GetString("sound", str());
  const str rollover = style.GetString("rolloversound", str());
  const str mask = style.GetString("mask", str());
  mType = static_cast<uint8_t>(SaturateToInteger<int>(style.GetNumber("type", 0)) & 0xF);
  const double scale = style.GetNumber("scale", 1);
  uint32_t flags = 0;
  if (style.GetBool("sendToParent", false)) flags |= kSendToParent;
  if (style.GetBool("beginGroup", false)) flags |= kBeginGroup;
  if (style.GetBool("close", false)) flags |= kCloseButton;
  if (style.GetBool("default", false)) flags |= kDefaultButton;
  if (style.GetBool("cancel", false)) flags |= kCancelButton;
  if (style.GetBool("on", false)) SetOn(true);
  SetFlags(mFlags | flags);
  if (!sound.empty()) SetSound(kDown, sound);
  if (!rollover.empty()) SetSound(kOver, rollover);
  if (!mask.empty()) SetClickMask(TTexture::Get(mask));

  std::unique_ptr<TLuaTable> graphics(style.GetTable("graphics"));
  if (graphics && style.PushValue("graphics")) {
    lua_State* L = style.GetState();
    const bool isTable = lua_istable(L, -1);
    lua_pop(L, 1);
    if (isTable) {
      unsigned drawFlags = 0;
      if (style.GetBool("hflip", false)) drawFlags |= 0x11;
      if (style.GetBool("vflip", false)) drawFlags |= 0x12;
      const bool rotate = style.GetBool("rotate", false);
      const int count = mType == kPush ? 3 : 4;
      TImage* latest = nullptr;
      // For a push button with the images "a", "" and "c", layers 0 and 1 show a and layer 2 shows
      // c. A layer before the first named image gets none.
      for (int i = 0; i < count; ++i) {
        const str name = graphics->GetString(i + 1, str());
        if (!name.empty()) {
          latest = new TImage(true);
          latest->SetTexture(TTexture::Get(name), static_cast<float>(scale));
          latest->SetName(str::getFormatted("image%d", i));
          latest->SetDrawFlags(drawFlags);
          latest->SetRotate(rotate);
        }
        SetCurrentLayer(i);
        // A state without its own image shows the previous state's.
        if (latest) AdoptChild(latest, true);
      }
      FitToChildren();
    }
  }
  if (TLuaFunction* command = style.GetFunction("command")) {
    if (command->GetState()) {
      SetCommand(new LuaAction(command));
    } else {
      delete command;
    }
  }
  // Left at all layers until PostChildrenInit, whose SetState(kUp) selects the layer of a single
  // look again.
  SetCurrentLayer(kAllLayers);
}

void TButton::SetClickMask(const boost::shared_ptr<TTexture>& texture) {
  TColor32* pixels = nullptr;
  unsigned pitch = 0;
  if (!texture || !texture->Lock(&pixels, &pitch, TTexture::kLockReadOnly)) return;
  SetClickMask(pixels, static_cast<int>(texture->GetWidth()), static_cast<int>(texture->GetHeight()),
               static_cast<int>(pitch));
  texture->Unlock();
}

void TButton::PostChildrenInit(TWindowStyle& style) {
  TWindow::PostChildrenInit(style);
  SetState(kUp);
}

void TButton::SetState(EMouseState state) {
  const EMouseState previous = mState;
  mState = state;
  StateUpdate(state, previous);
}

void TButton::PlaySoundFor(EMouseState state) {
  if (state > kOver || !mSounds[state] || !IsEnabled()) return;
  mSounds[state]->Play(false, 0);
}

void TButton::StateUpdate(EMouseState state, EMouseState previous) {
  // A sound belongs to a change: setting the same state again, as Toggle and SetOn do, is silent.
  // The down sound is left out because Press plays it when the press is completed.
  if (state != previous && state != kDown && previous != kPressed) PlaySoundFor(state);
  if (state == kPressed) return;
  SelectLayer();
}

void TButton::SelectLayer() {
  const int layer = LayerFor(mType, mState, mOn);
  if (layer >= 0) SetCurrentLayer(layer);
}

void TButton::SetSound(EMouseState state, const str& name) {
  if (state > kOver) return;
  mSounds[state] = TSound::Get(name + "?inmemory", false);
}

void TButton::SetClickMask(const TColor32* pixels, int width, int height, int pitch) {
  // Unusable sizes leave the earlier mask in place. The pitch counts pixels, and the copy drops
  // the padding: at width 100 and pitch 128, row 2 begins at 256 in the source and at 200 in the
  // mask.
  if (!pixels || width <= 0 || height <= 0 || pitch < width) return;
  mMask.assign(static_cast<size_t>(width) * static_cast<size_t>(height), TColor32());
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      mMask[static_cast<size_t>(y) * width + x] = pixels[static_cast<size_t>(y) * pitch + x];
    }
  }
  mMaskWidth = width;
  mMaskHeight = height;
}

bool TButton::ReleaseCapture(TPoint point) {
  TRect client;
  GetClientRect(client);
  bool inside = point.x >= client.left && point.x < client.right && point.y >= client.top && point.y < client.bottom;
  if (inside && !mMask.empty() && mMaskWidth > 0 && mMaskHeight > 0) {
    // The mask is stretched over the client area: 200 pixels over a mask 100 wide make cells of 2,
    // so x 51 reads column 25.
    const float cellWidth = static_cast<float>(client.right - client.left) / static_cast<float>(mMaskWidth);
    const float cellHeight = static_cast<float>(client.bottom - client.top) / static_cast<float>(mMaskHeight);
    const int mx = static_cast<int>(static_cast<float>(point.x - client.left) / cellWidth);
    const int my = static_cast<int>(static_cast<float>(point.y - client.top) / cellHeight);
    if (mx < 0 || my < 0 || mx >= mMaskWidth || my >= mMaskHeight) {
      inside = false;
    } else {
      const TColor32 pixel = mMask[static_cast<size_t>(my) * mMaskWidth + mx];
      // One colour channel above 19 is enough for a hit, so 19, 19, 19 is a miss. Alpha is not
      // looked at.
      inside = pixel.Red() > 19 || pixel.Green() > 19 || pixel.Blue() > 19;
    }
  }
  if (inside) return false;
  OnMouseLeave();
  return true;
}

bool TButton::OnMouseDown(TPoint point) {
  if (mState == kUp) SetMouseListen(true);
  SetState(kDown);
  // Tested after the state is set, so that a point outside puts the button back up and ends the
  // listening just begun.
  ReleaseCapture(point);
  return true;
}

bool TButton::OnMouseMove(TPoint point) {
  if (ReleaseCapture(point)) return false;
  if (mState == kUp) {
    SetState(kOver);
    SetMouseListen(true);
  }
  return true;
}

bool TButton::OnMouseUp(TPoint point) {
  if (mState == kUp) return true;
  if (ReleaseCapture(point)) return true;
  // Press returns false when it has already reset the button, so nothing more is done here.
  if (mState == kDown && !Press()) return true;
  if (IsEnabled()) {
    SetState(kUp);
  } else {
    OnMouseLeave();
  }
  return true;
}

// Listening ends whatever the state: a press leaves the button up and
// still listening, and a leave that kept it would hand the button the next
// mouse-down outside it.
bool TButton::OnMouseLeave() {
  SetMouseListen(false);
  SetState(kUp);
  return true;
}

bool TButton::Press() {
  StateUpdate(kPressed, kDown);
  if (mSounds[kDown] && IsEnabled()) mSounds[kDown]->Play(false, 0);
  // DoCommand comes first, so a command run there still finds a toggle's old on state. If it takes
  // the button out of the window tree, the on state is left as it was.
  if (!DoCommand()) {
    if (mType == kRadio) {
      SetOn(true);
    } else if (mType == kToggle) {
      Toggle();
    }
    TWindowManager* manager = TWindowManager::GetInstance();
    if (manager && FindParentModal() == manager->GetTopModalWindow()) return true;
  }
  OnMouseLeave();
  return false;
}

bool TButton::DoCommand() {
  TWindowManager* manager = TWindowManager::GetInstance();
  TModalWindow* modal = FindParentModal();
  if ((mFlags & kCloseButton) && modal && manager) {
    manager->PostWindowMessage(new TMessage(TWindowManager::kCloseWindow, modal->GetID(), nullptr));
    if (TWindowScript* script = manager->GetScript()) script->SetGlobalString("gReturnValue", mName);
  }
  TWindow* target = mParent;
  if ((mFlags & kSendToParent) && manager && manager->GetTopModalWindow()) {
    target = manager->GetTopModalWindow()->GetParent();
  }
  // Made before the command runs, while the name and parent are still those of the press. If the
  // command takes the button out of the tree, the message is posted only under kSendToParent,
  // whose target is the top modal window's parent when there is one; otherwise it is deleted here,
  // as nobody has taken it over.
  TMessage* press = new TMessage(TWindowManager::kButtonPress, mName, target);
  if (mCommand) {
    mCommand->DoAction(this);
    if (!InWindowTree(this)) {
      if ((mFlags & kSendToParent) && manager) {
        manager->PostWindowMessage(press);
      } else {
        delete press;
      }
      return true;
    }
  }
  if (manager) {
    manager->PostWindowMessage(press);
  } else {
    delete press;
  }
  return false;
}

void TButton::Toggle() {
  mOn = !mOn;
  SetState(mState);
}

void TButton::SetOn(bool on) {
  if (on && mType == kRadio && mParent) {
    TRadioButtonSpider spider(this);
    mParent->ForEachChild(spider, true);
    // With no group start at or before the button, its siblings keep their state. The spider skips
    // the button itself, whose own mOn is set after the passes.
    if (spider.HasGroup()) {
      spider.StartTurningOff();
      mParent->ForEachChild(spider, true);
    }
  }
  mOn = on;
  SetState(mState);
  TWindowManager::InvalidateCurrentScreen();
}

void TButton::SetCommand(Action* action) {
  // The button owns its action, and null removes it. Without this test, setting the same action
  // again would delete it and keep the dangling pointer.
  if (action == mCommand) return;
  delete mCommand;
  mCommand = action;
}

str TButton::GetLabel() {
  TWindow* label = GetChildWindow("label", -1);
  TText* text = label ? label->GetCast<TText>() : nullptr;
  return text ? text->GetText() : str();
}

// Does nothing unless a child named "label" exists and is a text window.
void TButton::SetLabel(const str& value) {
  TWindow* label = GetChildWindow("label", -1);
  if (TText* text = label ? label->GetCast<TText>() : nullptr) text->SetText(value);
}

}  // namespace QL51
