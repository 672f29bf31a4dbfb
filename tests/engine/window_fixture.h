// Windows on the real window manager: the platform object with its window
// manager and UI script, the renderer on an offscreen GL context (320 x 480,
// pixels read back), and the screen window at the bottom of the stack. A
// test window fills its rectangle, counts its draws and records what reaches
// its handlers; each handler can be given a body.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "render_fixture.h"
#include "support/engine_services.h"
#include "zv/message.h"
#include "zv/modal_window.h"
#include "zv/platform.h"
#include "zv/screen.h"
#include "zv/touch_manager.h"
#include "zv/window.h"
#include "zv/window_manager.h"

namespace zvtest {

// What a test window saw, in order: "down 3,4", "up ...", "leave",
// "msg <type> <name>", "focus", ...
typedef std::vector<std::string> TLog;

template <class Base>
class TRecording : public Base {
 public:
  explicit TRecording(TLog* log = nullptr, const char* name = "") : mLog(log) { this->SetName(name); }

  void Draw() override {
    ++mDraws;
    if (mFill.a > 0) {
      QL51::TRenderer::GetInstance()->FillRect(
          QL51::TURect(0, 0, this->GetWindowWidth(), this->GetWindowHeight()), mFill);
    }
    if (onDraw) onDraw();
  }
  bool OnMouseDown(QL51::TPoint p) override {
    return Pointer("down", p, onMouseDown) || (!onMouseDown && Base::OnMouseDown(p));
  }
  bool OnMouseUp(QL51::TPoint p) override { return Pointer("up", p, onMouseUp); }
  bool OnMouseMove(QL51::TPoint p) override { return Pointer("move", p, onMouseMove); }
  bool OnMouseLeave() override {
    Note("leave");
    return onMouseLeave ? onMouseLeave() : false;
  }
  bool OnKeyDown(signed char key, unsigned int flags) override {
    Note("key " + std::to_string(int(key)));
    return onKeyDown ? onKeyDown() : Base::OnKeyDown(key, flags);
  }
  bool OnChar(const QL51::str& text) override {
    Note(std::string("char ") + text.get_utf8());
    return Base::OnChar(text);
  }
  bool OnMessage(QL51::TMessage* m) override {
    Note("msg " + std::to_string(m->GetType()) + " " + m->GetName().get_utf8());
    if (onMessage) return onMessage(m);
    return Base::OnMessage(m);
  }
  bool OnTaskAnimate() override {
    ++mAnimations;
    return onAnimate ? onAnimate() : true;
  }
  void OnSetFocus(QL51::TWindow* previous) override {
    Note("focus");
    Base::OnSetFocus(previous);
  }
  void OnParentModalPopped() override { Note("popped"); }

  void SetFill(const QL51::TColor& color) { mFill = color; }
  int Draws() const { return mDraws; }
  int Animations() const { return mAnimations; }

  std::function<bool(QL51::TPoint)> onMouseDown, onMouseUp, onMouseMove;
  std::function<bool()> onMouseLeave, onKeyDown, onAnimate;
  std::function<bool(QL51::TMessage*)> onMessage;
  std::function<void()> onDraw;

 private:
  bool Pointer(const char* what, QL51::TPoint p, const std::function<bool(QL51::TPoint)>& body) {
    Note(std::string(what) + " " + std::to_string(p.x) + "," + std::to_string(p.y));
    return body ? body(p) : false;
  }
  void Note(const std::string& what) {
    if (mLog) mLog->push_back(std::string(this->GetName().get_utf8()) + ": " + what);
  }

  TLog* mLog;
  QL51::TColor mFill;
  int mDraws = 0;
  int mAnimations = 0;
};

typedef TRecording<QL51::TWindow> TTestWindow;
typedef TRecording<QL51::TModalWindow> TTestModal;

// A raw touch as the touch registry hands it over (phase 0 began, 1 moved,
// 2 ended, 3 cancelled), at screen pixels.
inline QL51::TTouch Touch(uint32_t phase, int x, int y, uint32_t id = 7) {
  QL51::TTouch touch;
  touch.mId = id;
  touch.mPhase = phase;
  touch.mX = x;
  touch.mY = y;
  return touch;
}

class WindowFixture : public RenderFixture {
 protected:
  void SetUp() override {
    RenderFixture::SetUp();
    services.reset(new EngineServices(EngineServices::kPlatformOnly, EngineServices::TPrepare(), bundle));
    manager = QL51::TWindowManager::GetInstance();
    ASSERT_TRUE(manager);
    screen = new QL51::TScreen();
    screen->SetFillColor(QL51::TColor(0, 0, 0, 1));
    manager->SetScreen(screen);
  }
  void TearDown() override {
    services.reset();
    RenderFixture::TearDown();
  }

  // A window placed in `parent` (adopted with OnNewParent).
  template <class W = TTestWindow>
  W* Add(QL51::TWindow* parent, const char* name, QL51::TRect rect) {
    W* window = new W(&log, name);
    window->SetWindowPos(rect.left, rect.top);
    window->SetWindowSize(unsigned(rect.Width()), unsigned(rect.Height()));
    parent->AdoptChild(window, true);
    return window;
  }

  // A modal pushed on the stack, over the whole screen unless given a size;
  // the log starts afresh.
  TTestModal* Push(const char* name, QL51::TRect rect = QL51::TRect()) {
    TTestModal* modal = new TTestModal(&log, name);
    modal->SetWindowPos(rect.left, rect.top);
    modal->SetWindowSize(unsigned(rect.Width()), unsigned(rect.Height()));
    manager->PushModal(modal);
    log.clear();
    return modal;
  }

  bool Send(uint32_t type, int x, int y, uint32_t param = 0, uint32_t flags = 0) {
    return manager->HandleEvent(QL51::TEvent(type, param, QL51::TPoint(x, y), flags));
  }
  bool Click(int x, int y) {
    const bool down = Send(QL51::TEvent::kMouseDown, x, y);
    const bool up = Send(QL51::TEvent::kMouseUp, x, y);
    return down || up;
  }

  // The (type, name) of the messages that reached the UI script.
  std::vector<std::string> ScriptMessages() const {
    std::vector<std::string> out;
    QL51::TWindowScript* script = manager->GetScript();
    script->DoLuaString(
        "gQueuedText = '' for _, m in ipairs(gMessageQueue) do gQueuedText = gQueuedText .. m.type .. ' ' .. m.name .. '\\n' end");
    const std::string text = script->GetGlobalString("gQueuedText").get_utf8();
    size_t start = 0;
    for (size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
      out.push_back(text.substr(start, end - start));
      start = end + 1;
    }
    return out;
  }
  void ClearScriptMessages() const { manager->GetScript()->DoLuaString("gMessageQueue = {}"); }

  // The bundle folder the services start on; a scratch one when empty.
  std::string bundle;
  std::unique_ptr<EngineServices> services;
  QL51::TWindowManager* manager = nullptr;
  QL51::TScreen* screen = nullptr;
  TLog log;
};

}  // namespace zvtest
