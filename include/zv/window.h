// The base of every window of the user interface: a node of the window tree
// that owns its children, has a name, a rectangle in its parent's client
// coordinates, a flags word and a unique id. It draws itself and its children
// clipped to what can be seen, hit-tests points, bubbles unhandled input to
// what lies underneath and then to its parent, bubbles messages up to its
// modal root, animates through a task of its modal window, and lays itself
// out from a Lua style table.
#pragma once

#include <cstdint>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "zv/class_identity.h"
#include "zv/event.h"
#include "zv/geometry.h"
#include "zv/str.h"
#include "zv/task.h"

namespace QL51 {

class TMessage;
class TModalWindow;
class TWindow;
class TWindowAnim;
class TWindowStyle;

// A visitor run over the direct children of a window (ForEachChild).
class TWindowSpider {
 public:
  virtual ~TWindowSpider();
  // False stops the visit.
  virtual bool Process(TWindow* child) = 0;
};

class TWindow {
  ZV_ROOT_CLASS_IDENTITY(TWindow)

 public:
  enum EFlags : uint32_t {
    // Events and messages stop bubbling here; a parent does not draw it.
    kModalRoot = 0x1,
    // Takes the focus when a mouse-down reaches it.
    kTakesFocus = 0x2,
    // Set by the screen window and by some image windows; tested nowhere.
    kScreenMark = 0x4,
    kBeginGroup = 0x8,
    kEnabled = 0x100,
    kVisible = 0x200,
    // Its content hides what lies behind it.
    kOpaque = 0x1000,
    // Init or PostChildrenInit has not run yet.
    kInitPending = 0x2000,
    kPostInitPending = 0x4000,
    kSendToParent = 0x10000,
    kCloseButton = 0x20000,
    kDefaultButton = 0x40000,
    kCancelButton = 0x80000,
  };
  // The bits SetFlags may change; the others belong to constructors.
  static const uint32_t kChangeableFlags = 0x00FFFF08;

  enum EDepth { kDepthBack = 0, kDepthFront = 1, kDepthForward = 2, kDepthBackward = 3, kDepthBehindRef = 4 };
  enum EDrawMode { kDrawNormal = 0 };

  TWindow();
  // Deletes the children, detaches the animation task and tells the window
  // manager, which forgets the window wherever it still holds it.
  virtual ~TWindow();
  TWindow(const TWindow&) = delete;
  TWindow& operator=(const TWindow&) = delete;

  // Told when a parent takes the window in; false refuses the parent.
  virtual bool OnNewParent() { return true; }
  // Set-up from the window's style (layout rules in window_layout.cpp).
  virtual void Init(TWindowStyle& style);
  virtual void PostChildrenInit(TWindowStyle& style);
  virtual void Draw() {}
  virtual void PostDraw() {}
  virtual bool AdoptChild(TWindow* child, bool callOnNewParent);
  virtual bool OrphanChild(TWindow* child);
  virtual void OnParentModalPopped() {}
  virtual void SetScroll(float, float) {}
  virtual bool OnMessage(TMessage*) { return false; }
  virtual bool OnTaskAnimate() { return false; }
  virtual void SetMouseListen(bool listen);
  virtual bool OnMouseDown(TPoint) { return false; }
  virtual bool OnExtendedMouseEvent(TPoint, uint32_t) { return false; }
  virtual bool OnMouseUp(TPoint) { return false; }
  virtual bool OnMouseMove(TPoint) { return false; }
  virtual bool OnMouseLeave() { return false; }
  virtual bool CanAcceptFocus() { return false; }
  virtual bool OnChar(const str&) { return false; }
  virtual bool OnKeyDown(signed char, unsigned int) { return false; }
  virtual bool OnKeyUp(signed char) { return false; }
  virtual bool OnMouseHover(TPoint point);
  virtual void OnSetFocus(TWindow*) {}
  virtual void OnLoseFocus(TWindow*) {}
  virtual void OnFlagsChanged() {}

  // Tree.
  TWindow* GetParent() const { return mParent; }
  // Front (topmost) first.
  const std::vector<TWindow*>& GetChildren() const { return mChildren; }
  bool HasChild(const TWindow* child) const;
  void DestroyAllChildren();
  // Visits the direct children front to back (back to front when reversed);
  // a child orphaned during the visit is not visited afterwards.
  void ForEachChild(TWindowSpider& spider, bool reverse = false);
  // Depth-first, pre-order, front first; depth -1 searches without limit.
  TWindow* GetChildWindow(const str& name, int depth);
  TModalWindow* FindParentModal() const;
  void SetWindowDepth(EDepth depth) { _SetWindowDepth(depth, nullptr); }
  void _SetWindowDepth(int depth, TWindow* reference);

  // Geometry.
  // The rectangle in screen coordinates.
  void GetWindowRect(TRect& out) const;
  TRect GetWindowRect() const {
    TRect out;
    GetWindowRect(out);
    return out;
  }
  // The rectangle as stored, in the parent's client coordinates.
  const TRect& GetRect() const { return mRect; }
  void GetClientRect(TRect& out) const;
  int32_t GetWindowWidth() const { return mRect.right - mRect.left; }
  int32_t GetWindowHeight() const { return mRect.bottom - mRect.top; }
  void ClientToParent(TPoint& point) const;
  void ParentToClient(TPoint& point) const;
  void ClientToScreen(TPoint& point) const;
  void ScreenToClient(TPoint& point) const;
  // The screen rectangle cut to what its parents (or the screen) let show.
  TRect GetClippedRect() const;
  void SetWindowPos(int x, int y);
  void SetWindowSize(unsigned width, unsigned height);

  // Flags and state.
  uint32_t GetFlags() const { return mFlags; }
  void SetFlags(uint32_t flags);
  void SetFlag(uint32_t bits, bool on);
  bool IsEnabled() const;
  // As IsEnabled, but a window outside any modal answers for itself.
  bool IsEnabledSimple() const;
  const str& GetName() const { return mName; }
  void SetName(const str& name) { mName = name; }
  uint32_t GetIDNumber() const { return mId; }
  // The id as "%8x": eight characters, blank-padded.
  str GetID() const;

  // Input and messages.
  virtual bool HandleEvent(const TEvent& event, bool noFocusChange);
  // Depth -1 descends to the deepest enabled window under the point (given
  // in this window's client coordinates).
  TWindow* ChildWindowFromPoint(TPoint point, int depth);
  // Takes ownership of the message.
  void SendWindowMessage(TMessage* message);

  // Animation through a task of the parent modal's task list and clock.
  TWindowAnim* GetWindowAnim();
  void StartWindowAnimation(int delayMs, TAnimTask::ERepeatType repeat);
  void StopWindowAnimation();

  // Drawing, by the window manager for modal windows and recursively below.
  bool DoDraw(EDrawMode mode);

  // Layout from a style (window_layout.cpp).
  void SizeAndPositionFromStyle(TWindowStyle& style, bool force);
  void SizeAndPositionFromStyle_X(TWindowStyle& style, bool force);
  void SizeAndPositionFromStyle_Y(TWindowStyle& style, bool force);
  void FixSize(int& pos, int& size, int32_t (TWindow::*parentSize)() const, bool centre, bool farEdge);
  static void _AdjustPos(int& pos, int size, int parentSize);
  static void _AdjustMaxPos(int& pos, int& size, int parentSize);
  void FitToChildren();

  // A new window of the class whose id is given, or null for a class
  // without a factory.
  static TWindow* CreateFromId(TClassId id);
  // Makes CreateFromId know a class's factory.
  typedef TWindow* (*TFactory)();
  static void RegisterFactory(TClassId id, TFactory factory);

 protected:
  friend class TWindowAnim;

  // Applies the opaque-child rule with the parent modal, if any.
  void UpdateOpaqueStanding();
  // The first child, front to back, that is enabled and holds the point.
  TWindow* ChildAt(TPoint point) const;
  void ReportInitPending();

  TWindow* mParent;
  std::vector<TWindow*> mChildren;
  TRect mRect;
  str mName;
  uint32_t mFlags;
  uint32_t mId;
  TWindowAnim* mWindowAnim;
};

// The factory of the base class: a new plain window.
TWindow* TWindowDynamicCreate();

// A window's per-frame animation: runs the window's OnTaskAnimate and ends
// once the window is gone.
class TWindowAnim : public TAnimTask {
 public:
  explicit TWindowAnim(TWindow* window, boost::shared_ptr<TClock> clock);
  ~TWindowAnim() override;
  bool Animate() override;
  TWindow* GetWindow() const { return mWindow; }
  void DetachWindow() { mWindow = nullptr; }

 private:
  TWindow* mWindow;
};

// Calls OnMouseLeave on every descendant that listens to the modal's mouse.
class TLeaveSpider : public TWindowSpider {
 public:
  explicit TLeaveSpider(TModalWindow* modal) : mModal(modal) {}
  bool Process(TWindow* child) override;

 private:
  TModalWindow* mModal;
};

// Orphans each child and hands it to the window manager for deletion.
class ChildrenDelete : public TWindowSpider {
 public:
  explicit ChildrenDelete(TWindow* parent) : mParent(parent) {}
  bool Process(TWindow* child) override;

 private:
  TWindow* mParent;
};

// The largest right and bottom edge of the children, starting from a size.
class GetLargest : public TWindowSpider {
 public:
  GetLargest(int32_t width, int32_t height) : mWidth(width), mHeight(height) {}
  bool Process(TWindow* child) override;
  int32_t mWidth;
  int32_t mHeight;
};

}  // namespace QL51
