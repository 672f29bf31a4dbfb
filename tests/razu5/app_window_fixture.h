// Framework windows on the real window manager, with the application object
// initialised and a clock the test moves: windows set up from a style's
// entries as a window script would, and frames of a given length.
#pragma once

#include <gtest/gtest.h>
#include <lua.hpp>

#include <string>

#include "../engine/window_fixture.h"
#include "apple/platform_time.h"
#include "razu5/application/swt_application.h"
#include "zv/window_script.h"
#include "zv/window_style.h"

namespace zvtest {

class AppWindowFixture : public WindowFixture {
 protected:
  void SetUp() override {
    sNow = 1000;
    QL51::zvSetMsSinceStartSource(&Now);
    WindowFixture::SetUp();
    screen->SetWindowSize(kWidth, kHeight);
    swtApplication::create(kWidth, kHeight);
    swtApplication::mInstance->init();
  }
  void TearDown() override {
    swtApplication::free();
    WindowFixture::TearDown();
    QL51::zvSetMsSinceStartSource(nullptr);
  }

  // Init and PostChildrenInit from a style table of these entries.
  void InitFromStyle(QL51::TWindow* window, const std::string& entries) {
    lua_State* L = manager->GetScript()->GetState();
    ASSERT_EQ(luaL_dostring(L, ("return {" + entries + "}").c_str()), 0) << entries;
    QL51::TWindowStyle style(L);
    window->Init(style);
    window->PostChildrenInit(style);
  }
  // Frames `step` ms apart: the window manager's update, then the stack drawn.
  void Frames(int count, unsigned step) {
    for (int i = 0; i < count; ++i) {
      sNow += step;
      manager->Update();
      manager->DrawStack();
    }
  }

  static unsigned Now() { return sNow; }
  static inline unsigned sNow = 0;
};

}  // namespace zvtest
