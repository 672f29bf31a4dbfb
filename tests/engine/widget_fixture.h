// Widgets on the real window manager (see window_fixture.h) on a platform
// clock the test moves, built from Lua style tables as window scripts build
// them, with the ink of a drawn area measured from the pixels read back.
#pragma once

#include <lua.hpp>

#include <string>

#include "apple/platform_time.h"
#include "window_fixture.h"
#include "zv/window_script.h"
#include "zv/window_style.h"

namespace zvtest {

class WidgetFixture : public WindowFixture {
 public:
  // Open to the tables of cases, whose rows are lambdas.
  using WindowFixture::Add;
  using WindowFixture::Click;
  using WindowFixture::log;
  using WindowFixture::manager;
  using WindowFixture::Push;
  using WindowFixture::Send;

  void SetUp() override {
    sNow = 1000;
    QL51::zvSetMsSinceStartSource(&Now);
    WindowFixture::SetUp();
    screen->SetWindowSize(kWidth, kHeight);
  }
  void TearDown() override {
    WindowFixture::TearDown();
    QL51::zvSetMsSinceStartSource(nullptr);
  }

  static unsigned Now() { return sNow; }

  // Runs the window's Init with the Lua table written in `table`, in the UI
  // script's state (the window library's functions, such as Color, work).
  void InitFromStyle(QL51::TWindow* window, const std::string& table) {
    lua_State* L = manager->GetScript()->GetState();
    ASSERT_EQ(luaL_dostring(L, ("return " + table).c_str()), 0) << lua_tostring(L, -1);
    QL51::TWindowStyle style(L);
    window->Init(style);
  }
  // As InitFromStyle, then PostChildrenInit with the same table, as a script
  // builds a window without children.
  void BuildFromStyle(QL51::TWindow* window, const std::string& table) {
    InitFromStyle(window, table);
    lua_State* L = manager->GetScript()->GetState();
    ASSERT_EQ(luaL_dostring(L, ("return " + table).c_str()), 0);
    QL51::TWindowStyle style(L);
    window->PostChildrenInit(style);
  }

  // Runs Lua text in the UI script; false when it fails.
  bool Lua(const std::string& text) { return manager->GetScript()->DoLuaString(text.c_str()) == 0; }
  std::string Global(const char* name) { return manager->GetScript()->GetGlobalString(name).get_utf8(); }

  // The pixels of the rectangle brighter than `threshold` in any channel:
  // how many, and the columns from the first to the last.
  struct Ink {
    int count = 0;
    int left = 1 << 30;
    int right = -1;
    int Width() const { return right < left ? 0 : right - left + 1; }
  };
  static Ink InkIn(QL51::TRect area, int threshold = 100) {
    Ink ink;
    for (int y = area.top; y < area.bottom; ++y) {
      for (int x = area.left; x < area.right; ++x) {
        const QL51::TColor32 p = Pixel(x, y);
        if (p.Red() > threshold || p.Green() > threshold || p.Blue() > threshold) {
          ++ink.count;
          ink.left = std::min(ink.left, x);
          ink.right = std::max(ink.right, x);
        }
      }
    }
    return ink;
  }

  static inline unsigned sNow = 1000;
};

}  // namespace zvtest
