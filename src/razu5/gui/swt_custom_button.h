#pragma once
// The framework's image button, the button of every game screen. Window
// scripts create it by the type name "swtCustomButton". It draws one of up to
// five image layers (catalogue images or animated clips) chosen by its state
// and type (plain, toggle or radio), with an optional label window, and
// presses on the mouse-down itself when the point lies inside it (and, with
// its alpha test, on an opaque pixel of the image shown). A press plays the
// click sound, posts the close message of a close button, runs the Lua
// command and posts kButtonPress while the button is still in the window
// tree. Three feedback animations ("scale", "pop", "shake") run on the clock
// of its window task.

#include <memory>

#include <boost/shared_ptr.hpp>

#include "razu5/application/swt_string.h"
#include "zv/button.h"
#include "zv/color.h"
#include "zv/window.h"

namespace QL51 {
class TClock;
class TLuaFunction;
class TSound;
class TText;
class TWindowManager;
}  // namespace QL51

class swtAssetManager;
class swtDisplayObject;

class swtCustomButton : public QL51::TWindow {
  ZV_CLASS_IDENTITY(swtCustomButton)

 public:
  enum eMouseState { MOUSE_IDLE = 0, MOUSE_DOWN = 1, MOUSE_OVER = 2, MOUSE_PRESSED = 3, MOUSE_EXTRA = 4 };
  // Layer meaning by type: plain 0 idle, 1 down, 2 over; toggle 0 off, 1 on;
  // radio 0 off, 1 on, 2 over while off, 3 over while on; 4 disabled.
  enum eButtonLayer { LAYER_0 = 0, LAYER_1 = 1, LAYER_2 = 2, LAYER_3 = 3, LAYER_DISABLED = 4 };
  enum eType { TYPE_PLAIN = 0, TYPE_TOGGLE = 1, TYPE_RADIO = 2 };
  static constexpr int LAYER_COUNT = 5;
  static const char* const ANIMATION_SCALE;
  static const char* const ANIMATION_SHAKE;
  static const char* const ANIMATION_POP;

  // Raw touches from the engine's touch registry, converted to the button's
  // mouse handlers. One custom button at a time follows a touch.
  class TButtonTouchHandler : public QL51::TWindowTouchHandler {
   public:
    static TButtonTouchHandler* Create(swtCustomButton* button) { return new TButtonTouchHandler(button); }
    static bool mGlobalLock;

   protected:
    // The button presses on the mouse-down, which came with the touch's
    // start: a move never presses again. A move off the button ends its
    // down look.
    void OnTouchMoved(QL51::TPoint point) override;

   private:
    explicit TButtonTouchHandler(swtCustomButton* button) : QL51::TWindowTouchHandler(button, &mGlobalLock) {}
  };

  swtCustomButton();
  ~swtCustomButton() override;

  void Init(QL51::TWindowStyle& style) override;
  void PostChildrenInit(QL51::TWindowStyle& style) override;
  void Draw() override;
  bool OnTaskAnimate() override;
  bool OnMouseDown(QL51::TPoint point) override;
  bool OnMouseUp(QL51::TPoint point) override;
  bool OnMouseMove(QL51::TPoint point) override;
  bool OnMouseLeave() override;
  void OnFlagsChanged() override;

  virtual void StateUpdate(eMouseState newState, eMouseState oldState);
  // False when the press closed the dialog or another dialog came on top.
  virtual bool Press();
  virtual bool DoubleClick();
  virtual void SetState(eMouseState state);

  // True when the command took the button out of the window tree.
  bool doCommand();
  bool doDoubleClickCommand();

  // While false (a screen change covering the screen sets it so) the button
  // ignores mouse-downs and presses; true from construction.
  void setAcceptPress(bool accept) { mAcceptPress = accept; }
  bool getAcceptPress() const { return mAcceptPress; }

  bool getOn() const { return mOn; }
  void toggle();
  // Switching a radio button on switches the rest of its group off.
  void setOn(bool on);
  void setEnabled(bool enabled);
  void setLabel(const swtString& text);
  const swtString& getLabel() const { return mLabel; }
  void setTextStyle(int x, int y, int width, int height, int flags, const swtString& face, int size,
                    const QL51::TColor& color);
  void setAlpha(float alpha);
  void setSound(eMouseState state, const swtString& name);
  void setImageButton(eButtonLayer layer, const swtString& name, float x, float y);
  void setImageButtonAll(const swtString& name, float x, float y);
  // 1 starts a radio group, 2 send to parent, 4 close, 8 default, 16 cancel.
  void addFlags(unsigned flags);

  eMouseState getState() const { return mMouseState; }
  int getType() const { return mType; }
  float getScale() const { return mScale; }
  const swtDisplayObject* getLayer(int layer) const { return mLayers[layer]; }
  const swtDisplayObject* getCurrentLayer() const { return mCurrentLayer; }
  QL51::TText* getLabelWindow() const { return mLabelWindow; }
  bool isAlphaTest() const { return mAlphaTest; }
  bool isClose() const { return mClose; }
  int getLogicalWidth() const { return mLogicalWidth; }
  int getLogicalHeight() const { return mLogicalHeight; }
  const swtString& getAnimation() const { return mAnimation; }
  const QL51::TColor& getColorOn() const { return mColorOn; }
  const QL51::TColor& getColorOff() const { return mColorOff; }
  TButtonTouchHandler* getTouchHandler() const { return mTouchHandler.get(); }

 private:
  // Makes the layer image of that name by its catalogue kind, or null.
  swtDisplayObject* makeLayer(const swtString& name);
  // Places the layer at `origin` plus half its scaled size and grows the
  // logical size to hold it.
  void placeLayer(swtDisplayObject* layer, float x, float y);
  void setCurrentLayerIfAny(int layer);
  void playSound(eMouseState state);
  void setLabelColor(const QL51::TColor& color);
  // The capture test of a mouse-down.
  bool captures(QL51::TPoint point);
  bool runCommand(QL51::TButton::LuaAction* command);
  // The press with the command run by `command`.
  bool pressWith(bool (swtCustomButton::*command)());

  QL51::TWindowManager* mWindowManager;
  swtAssetManager* mAssets;
  boost::shared_ptr<QL51::TSound> mSounds[5];
  swtString mSoundNames[5];
  swtDisplayObject* mLayers[LAYER_COUNT];
  swtDisplayObject* mCurrentLayer;
  swtString mFontFace;
  int mFontSize;
  QL51::TColor mFontColor;
  swtString mLabel;
  QL51::TText* mLabelWindow;
  float mScale;
  std::unique_ptr<QL51::TButton::LuaAction> mCommand;
  std::unique_ptr<QL51::TButton::LuaAction> mDoubleClickCommand;
  QL51::TColor mColorOn;
  QL51::TColor mColorOff;
  QL51::TColor mColorDisabled;
  boost::shared_ptr<QL51::TClock> mClock;
  unsigned mLastTime;
  bool mOn;
  bool mDefault;
  bool mCancel;
  bool mClose;
  bool mSendToParent;
  eMouseState mMouseState;
  int mType;
  int mLogicalWidth;
  int mLogicalHeight;
  bool mAlphaTest;
  int mLabelX, mLabelY, mLabelWidth, mLabelHeight;
  bool mAnimated;
  swtString mAnimation;
  float mAnimationTime;
  float mPopPhase;
  float mBigScale;
  float mBaseScale;
  int mShakeX, mShakeY;
  eMouseState mPopLastState;
  std::unique_ptr<TButtonTouchHandler> mTouchHandler;
  bool mLayersShown;
  bool mAcceptPress = true;
};

QL51::TWindow* swtCustomButtonDynamicCreate();

// Switches the other buttons of the target's radio group off: the siblings
// from the last group start at or before the target up to the next one.
class swtRadioCustomButtonSpider : public QL51::TWindowSpider {
 public:
  explicit swtRadioCustomButtonSpider(swtCustomButton* target) : mTarget(target) {}
  bool Process(QL51::TWindow* window) override;
  void setPass(int pass) { mPass = pass; }

 private:
  int mPass = 0;
  bool mInsideGroup = false;
  QL51::TWindow* mGroupStart = nullptr;
  swtCustomButton* mTarget;
};

// The label and the toggle state of the custom button of that name below
// the top modal window; nothing when there is none.
void swtSetCustomButtonLabel(QL51::str name, QL51::str text);
void swtSetCustomButtonToggleState(QL51::str name, bool on);
