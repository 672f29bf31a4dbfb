// The push, toggle and radio button: a layered window with four looks, one
// image window per layer (for
// a push button: up, down, over; for toggle and radio buttons: off, on,
// off-over, on-over). It follows the pointer, and presses on the release: a
// press needs a mouse-down inside followed by a mouse-up inside while the
// button is still down. A press runs the command, posts kButtonPress (and
// kCloseWindow for a close button) and turns a toggle or radio button over.
// An optional click mask limits the clickable area to its bright pixels.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "zv/color.h"
#include "zv/layered_window.h"
#include "zv/touch_manager.h"

namespace QL51 {

class TLuaFunction;
class TSound;
class TTexture;

// Raw touches offered by the touch registry, turned into a window's mouse
// handlers: a touch that began inside the enabled window of the top modal
// is taken, unless another handler sharing the lock follows one.
class TWindowTouchHandler : public TTouchHandler {
 public:
  TWindowTouchHandler(TWindow* window, bool* lock) : mWindow(window), mLock(lock) {}
  // Gives the lock back when this handler holds it.
  ~TWindowTouchHandler() override;
  bool HandleUncaptured(const TTouch& touch) override;
  bool HandleCaptured(const TTouch& touch) override;
  bool HoldsLock() const { return mHoldsLock; }

 protected:
  // A taken touch moved to `point` (client coordinates): the window is
  // told of a mouse-down and a move there, so it comes back down when the
  // touch returns over it.
  virtual void OnTouchMoved(TPoint point);
  TWindow* GetWindow() const { return mWindow; }

 private:
  void ReleaseLock();

  TWindow* mWindow;
  bool* mLock;
  bool mHoldsLock = false;
};

class TButton : public TLayeredWindow {
  ZV_CLASS_IDENTITY(TButton)

 public:
  enum EType { kPush = 0, kToggle = 1, kRadio = 2 };
  enum EMouseState { kUp = 0, kDown = 1, kOver = 2, kPressed = 3 };

  // The button's command.
  class Action {
   public:
    virtual ~Action();
    virtual void DoAction(TButton* button) = 0;
  };
  // A Lua function as command: it runs in the UI script, which is told the
  // button's name first (GetButtonName).
  class LuaAction : public Action {
   public:
    // Takes ownership.
    explicit LuaAction(TLuaFunction* function);
    ~LuaAction() override;
    void DoAction(TButton* button) override;
    // Runs the function as the command of the button of that name; also
    // for buttons of other classes.
    void Run(const str& buttonName);

   private:
    TLuaFunction* mFunction;
  };

  // Raw touches offered by the touch registry. At most one button follows a
  // touch at a time: the lock is shared by every button's handler.
  class TButtonTouchHandler : public TWindowTouchHandler {
   public:
    explicit TButtonTouchHandler(TButton* button) : TWindowTouchHandler(button, &mGlobalLock) {}
    static bool IsLocked() { return mGlobalLock; }

   private:
    static bool mGlobalLock;
  };

  TButton();
  ~TButton() override;

  TButtonTouchHandler* GetTouchHandler() const { return mTouchHandler.get(); }

  bool OnNewParent() override;
  // The looks become image windows (image0 to image3), one per layer;
  // the children declared later lie in every layer.
  void Init(TWindowStyle& style) override;
  void PostChildrenInit(TWindowStyle& style) override;
  bool OnMouseDown(TPoint point) override;
  bool OnMouseUp(TPoint point) override;
  bool OnMouseMove(TPoint point) override;
  bool OnMouseLeave() override;

  // Runs the press (sound, command, turning over); true while the button is
  // still usable afterwards (its modal window still on top).
  virtual bool Press();
  // New state first, then the previous one.
  virtual void StateUpdate(EMouseState state, EMouseState previous);
  virtual void SetState(EMouseState state);
  // Posts the close message of a close button, runs the command and posts
  // the press message; true when the command removed the button from the
  // window tree.
  bool DoCommand();
  void Toggle();
  // Turning a radio button on turns the rest of its group off.
  void SetOn(bool on);
  bool IsOn() const { return mOn; }
  // Takes ownership; null removes the command.
  void SetCommand(Action* action);
  void SetSound(EMouseState state, const str& name);
  // Keeps a copy of the pixels (row-major, width x height); the previous
  // mask stays when the pixels are missing.
  void SetClickMask(const TColor32* pixels, int width, int height, int pitch);
  // The mask from a texture's pixels; a missing texture or one that cannot
  // be read leaves the previous mask.
  void SetClickMask(const boost::shared_ptr<TTexture>& texture);
  // The hit test in client coordinates: true (after OnMouseLeave) when the
  // point lies outside the clickable area.
  bool ReleaseCapture(TPoint point);

  str GetLabel();
  void SetLabel(const str& text);

  int GetType() const { return mType; }
  EMouseState GetState() const { return mState; }

 private:
  void SelectLayer();
  void PlaySoundFor(EMouseState state);

  uint8_t mType;
  EMouseState mState;
  bool mOn;
  Action* mCommand;
  boost::shared_ptr<TSound> mSounds[3];
  std::vector<TColor32> mMask;
  int mMaskWidth;
  int mMaskHeight;
  std::unique_ptr<TButtonTouchHandler> mTouchHandler;
};

TWindow* TButtonDynamicCreate();

}  // namespace QL51
