// Window styles read from Lua tables, and the layout windows take from them.
#include <gtest/gtest.h>

#include <lua.hpp>

#include <cstdlib>
#include <cstring>
#include <memory>

#include "support/debug_capture.h"
#include "zv/lua_table.h"
#include "zv/modal_window.h"
#include "zv/window.h"
#include "zv/window_style.h"

namespace {

using QL51::str;
using QL51::TColor;
using QL51::TRect;
using QL51::TWindow;
using QL51::TWindowStyle;

// Lua's allocations with guard bytes after each block, checked when the
// block is moved or freed: the interpreter's own writes past a block (past
// its stack, say) are not instrumented, so only this sees them.
class TGuardedAllocator {
 public:
  // Follows Lua's allocator contract: one function allocates, resizes and frees, and size 0 means
  // free. A null block has no guard behind it, so it skips the check whatever oldSize holds.
  static void* Allocate(void* self, void* block, size_t oldSize, size_t size) {
    TGuardedAllocator* allocator = static_cast<TGuardedAllocator*>(self);
    // The guard starts right after the size Lua last asked for. It has to be read before realloc
    // or free, which may move or release those bytes.
    if (block) allocator->Check(static_cast<unsigned char*>(block) + oldSize);
    if (size == 0) {
      std::free(block);
      return nullptr;
    }
    // The real block is kGuard bytes longer than Lua is told. If realloc fails, the old block
    // stays as it was and Lua gets the null it expects for a failed request.
    unsigned char* moved = static_cast<unsigned char*>(std::realloc(block, size + kGuard));
    // Marks are written again at the new end after each resize. A block grown from 100 to 200
    // bytes has its old guard inside Lua's part, so bytes 200 to 4295 need fresh marks.
    if (moved) std::memset(moved + size, kMark, kGuard);
    return moved;
  }
  bool Overrun() const { return mOverrun; }

 private:
  // Larger than what a runaway search writes, so the heap itself survives.
  static const size_t kGuard = 4096;
  static const unsigned char kMark = 0xA5;
  void Check(const unsigned char* guard) {
    // The flag only ever goes from false to true, so one damaged block is still reported after
    // many intact ones.
    for (size_t i = 0; i < kGuard; ++i) mOverrun = mOverrun || guard[i] != kMark;
  }
  bool mOverrun = false;
};

class StyleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The address of the fixture's allocator comes back as the self argument of each Allocate
    // call, which is how the static function reaches mOverrun.
    L = lua_newstate(&TGuardedAllocator::Allocate, &allocator);
    luaL_openlibs(L);
    // Styles add offsets to these two globals, so a coded value reaches the layout as one plain
    // number: kCenter + 10 arrives as 80010, kMax - 50 as 159950.
    Run("kCenter = 80000; kMax = 160000");
  }
  void TearDown() override {
    // Closing the state frees its remaining blocks, and each free checks a guard. The expectation
    // below would miss those blocks if it came first.
    lua_close(L);
    EXPECT_FALSE(allocator.Overrun()) << "Lua wrote past one of its blocks";
  }

  // A failed ASSERT leaves only this helper, not the test that called it.
  void Run(const char* code) { ASSERT_EQ(luaL_dostring(L, code), 0) << lua_tostring(L, -1); }
  // The table the Lua expression gives, as a style.
  std::unique_ptr<TWindowStyle> Style(const std::string& table) {
    // The chunk returns the table, which leaves it on top of the Lua stack for the TWindowStyle
    // constructor. Tests therefore note the stack depth after calling Style, not before.
    const std::string code = "return " + table;
    EXPECT_EQ(luaL_dostring(L, code.c_str()), 0);
    return std::unique_ptr<TWindowStyle>(new TWindowStyle(L));
  }

  // Must outlive the Lua state, which calls it until lua_close returns in TearDown.
  TGuardedAllocator allocator;
  lua_State* L = nullptr;
};

TEST_F(StyleTest, KeysComeFromTheTableThenTheDefaultStyleAndItsParentChain) {
  Run("gCurrentDefaultStyle = { flag = true, parent = { parent = { deep = 'found', size = 7 } } }");
  auto style = Style("{ flag = false, parent = { own = 'not followed' }, text = 12, tbl = {}, word = 'true' }");
  const int depth = lua_gettop(L);
  EXPECT_FALSE(style->GetBool("flag", true)) << "a false value in the table itself wins";
  EXPECT_EQ(std::string(style->GetString("deep", "").get_utf8()), "found") << "two parent levels up";
  EXPECT_EQ(style->GetNumber("size", 0), 7);
  EXPECT_EQ(std::string(style->GetString("own", "default").get_utf8()), "default")
      << "the style's own parent field is not followed";
  EXPECT_EQ(style->GetNumber("text", 0), 12);
  EXPECT_EQ(std::string(style->GetString("text", "").get_utf8()), "12");
  // The default 5 is for absent keys only. A table under the key counts as found and converts to
  // 0.
  EXPECT_EQ(style->GetNumber("tbl", 5), 0) << "present but no number";
  EXPECT_EQ(style->GetNumber("missing", 5), 5);
  {
    zvtest::DebugCapture capture;
    EXPECT_FALSE(style->GetBool("word", true));
    EXPECT_TRUE(capture.Contains("PopBool used on lua string true"));
    // Type 5 in the message below is Lua's own number for a table.
    EXPECT_FALSE(style->GetBool("tbl", true));
    EXPECT_TRUE(capture.Contains("PopBool used on a type that isn't a number, a boolean, or nil. (type: 5)"));
  }
  EXPECT_EQ(lua_gettop(L), depth) << "every getter leaves the stack as it found it";
}

TEST_F(StyleTest, ColoursAndALoopingParentChain) {
  // The table is its own parent, so looking up an absent key would go round for good without a
  // limit. TearDown also checks that the search did not write past Lua's stack.
  Run("local a = { }; a.parent = a; gCurrentDefaultStyle = a");
  auto style = Style("{ tint = { 1, 0.5 }, notcolour = 3 }");
  const int depth = lua_gettop(L);
  const TColor fallback(0.1f, 0.2f, 0.3f, 0.4f);
  EXPECT_EQ(style->GetColor("tint", fallback), TColor(1, 0.5f, 0, 0)) << "missing components read 0";
  EXPECT_EQ(style->GetColor("notcolour", fallback), fallback);
  EXPECT_EQ(style->GetNumber("absent", 9), 9) << "a parent chain that loops ends the search";
  EXPECT_EQ(lua_gettop(L), depth);
}

TEST_F(StyleTest, ATableWhoseMetatableRaisesAnErrorReadsAsMissing) {
  // The __index function runs for any key this empty table lacks. Its error must be caught inside
  // the getter, since an unprotected Lua error ends the process.
  Run("gCurrentDefaultStyle = setmetatable({}, { __index = function(_, k) error('refused ' .. k) end })");
  auto style = Style("{ size = 4 }");
  const int depth = lua_gettop(L);
  zvtest::DebugCapture capture;
  EXPECT_EQ(style->GetNumber("size", 0), 4);
  EXPECT_EQ(style->GetNumber("font", 9), 9);
  EXPECT_EQ(style->GetTable("font"), nullptr);
  // Two, not three: size is found in the style's own table, so only the two lookups of font reach
  // the default style and fail.
  EXPECT_EQ(capture.Count("ERROR: Lua error reading a window style:"), 2u) << capture.Text();
  EXPECT_TRUE(capture.Contains("refused font"));
  EXPECT_EQ(lua_gettop(L), depth);
}

TEST_F(StyleTest, TablesAndFunctionsComeBackAsHandles) {
  auto style = Style("{ graphics = { 'up', 'down' }, inner = { name = 'x' }, command = function() return 42 end }");
  const int depth = lua_gettop(L);
  // GetTable and GetFunction hand over objects the caller must delete, hence the unique_ptr around
  // each result.
  std::unique_ptr<QL51::TLuaTable> graphics(style->GetTable("graphics"));
  ASSERT_TRUE(graphics);
  EXPECT_EQ(graphics->GetSize(), 2);
  std::unique_ptr<QL51::TLuaFunction> command(style->GetFunction("command"));
  ASSERT_TRUE(command);
  command->Push();
  ASSERT_EQ(lua_pcall(L, 0, 1, 0), 0);
  EXPECT_EQ(lua_tonumber(L, -1), 42);
  // Drops the call's result; otherwise the depth comparison at the end would be off by one.
  lua_pop(L, 1);
  EXPECT_EQ(style->GetTable("absent"), nullptr);
  std::unique_ptr<QL51::TLuaTable> inner(style->GetTable("inner"));
  ASSERT_TRUE(inner);
  TWindowStyle fromHandle(*inner);
  EXPECT_EQ(std::string(fromHandle.GetString("name", "").get_utf8()), "x") << "a style on a kept table";
  EXPECT_EQ(lua_gettop(L), depth);
}

class LayoutTest : public StyleTest {
 protected:
  // A new window owned by `parent`.
  static TWindow* AddChild(TWindow* parent) {
    TWindow* child = new TWindow();
    parent->AdoptChild(child, true);
    return child;
  }
};

struct LayoutCase {
  const char* style;
  // Left, top, right, bottom in the parent's coordinates, so a width is the third number minus the
  // first.
  TRect expected;
};

// In a parent of 480 by 320; each window is laid out by both passes.
TEST_F(LayoutTest, CodedPositionsSizesAndAlignments) {
  // Centring 100 in 480 gives 190. With x = 10, w = kMax - 20 gives 480 - 10 - 20 = 450, ending at
  // 460. Around x = 100, align 1 centres a width of 60 (70 to 130) and align 2 ends it there (40
  // to 100); 4 and 8 do the same vertically. A negative width extends left from x. Fractions are
  // cut towards zero, so -3.9 becomes -3, and text that is no number reads as 0.
  const LayoutCase cases[] = {
      {"{ x = kCenter, w = 100, h = 10 }", TRect(190, 0, 290, 10)},
      {"{ x = kCenter + 10, w = 100, h = 10 }", TRect(200, 0, 300, 10)},
      {"{ x = kMax - 50, w = 40, h = 10 }", TRect(430, 0, 470, 10)},
      {"{ x = 10, w = kMax, h = 10 }", TRect(10, 0, 480, 10)},
      {"{ x = 10, w = kMax - 20, h = 10 }", TRect(10, 0, 460, 10)},
      {"{ x = kCenter, w = kMax - 40, h = 10 }", TRect(20, 0, 460, 10)},
      {"{ x = kCenter + 5, w = kMax - 40, h = 10 }", TRect(30, 0, 460, 10)},
      {"{ x = 100, w = 60, h = 10, align = 1 }", TRect(70, 0, 130, 10)},
      {"{ x = 100, w = 60, h = 10, align = 2 }", TRect(40, 0, 100, 10)},
      {"{ x = 100, w = -30, h = 10 }", TRect(70, 0, 100, 10)},
      {"{ y = kMax - 30, h = 20, w = 5 }", TRect(0, 290, 5, 310)},
      {"{ y = kCenter, h = 20, w = 5 }", TRect(0, 150, 5, 170)},
      {"{ y = 100, h = 40, w = 5, align = 8 }", TRect(0, 60, 5, 100)},
      {"{ y = 100, h = 40, w = 5, align = 4 }", TRect(0, 80, 5, 120)},
      {"{ x = 7.9, y = -3.9, w = 10.5, h = 2 }", TRect(7, -3, 17, -1)},
      {"{ x = 'abc', w = 10, h = 10 }", TRect(0, 0, 10, 10)},
  };
  for (const LayoutCase& c : cases) {
    QL51::TModalWindow parent;
    parent.SetWindowSize(480, 320);
    TWindow* window = new TWindow();
    // Both pending bits are raised by hand, so the last check in the loop shows that the two
    // passes cleared them.
    window->SetFlags(window->GetFlags() | TWindow::kInitPending | TWindow::kPostInitPending);
    parent.AdoptChild(window, true);
    auto style = Style(c.style);
    window->Init(*style);
    window->PostChildrenInit(*style);
    EXPECT_EQ(window->GetRect(), c.expected) << c.style;
    EXPECT_EQ(window->GetFlags() & (TWindow::kInitPending | TWindow::kPostInitPending), 0u) << c.style;
  }
}

TEST_F(LayoutTest, ValuesThatNeedASizeWaitForTheSecondPass) {
  QL51::TModalWindow parent;
  parent.SetWindowSize(480, 320);
  TWindow* window = AddChild(&parent);
  auto style = Style("{ name = 'late', x = 100, align = 1 }");
  window->Init(*style);
  EXPECT_EQ(window->GetRect(), TRect()) << "no width yet: nothing changes";
  EXPECT_EQ(std::string(window->GetName().get_utf8()), "late");
  // With a width of 60 known, the second pass can centre the window on x = 100: 100 - 30 = 70.
  window->SetWindowSize(60, 0);
  window->PostChildrenInit(*style);
  EXPECT_EQ(window->GetRect().left, 70);
}

TEST_F(LayoutTest, APlacedWindowKeepsItsPlaceAndAZeroSizedParentChangesNothing) {
  QL51::TModalWindow parent;
  parent.SetWindowSize(480, 320);
  TWindow* moved = AddChild(&parent);
  moved->SetWindowPos(33, 0);
  auto style = Style("{ x = 200, w = 10, h = 10 }");
  moved->Init(*style);
  // The style's x = 200 loses to the position already set, but its size still applies: 33 + 10 =
  // 43.
  EXPECT_EQ(moved->GetRect(), TRect(33, 0, 43, 10));

  QL51::TModalWindow empty;
  TWindow* child = AddChild(&empty);
  auto centred = Style("{ x = kCenter, w = 10, h = 10 }");
  child->Init(*centred);
  child->PostChildrenInit(*centred);
  // Even the plain w = 10 is held back along with the centred x, while the vertical axis, which
  // needs nothing from the parent, gets its height.
  EXPECT_EQ(child->GetRect(), TRect(0, 0, 0, 10)) << "the x axis waits for a parent width";
}

TEST_F(LayoutTest, FitGrowsAWindowToItsChildrenAndAModalAlwaysFits) {
  QL51::TModalWindow root;
  root.SetWindowSize(480, 320);
  TWindow* box = AddChild(&root);
  box->SetWindowSize(50, 50);
  TWindow* a = AddChild(box);
  a->SetWindowPos(100, 0);
  a->SetWindowSize(20, 40);
  TWindow* b = AddChild(box);
  b->SetWindowPos(-30, -30);
  b->SetWindowSize(10, 10);
  auto style = Style("{ fit = true }");
  // Child a reaches 100 + 20 = 120 across and 40 down. The width grows from 50 to 120, and the
  // height stays 50 because 40 is less.
  box->PostChildrenInit(*style);
  EXPECT_EQ(box->GetRect(), TRect(0, 0, 120, 50)) << "never shrinks, ignores negative positions";

  QL51::TModalWindow dialog;
  TWindow* content = AddChild(&dialog);
  content->SetWindowPos(10, 10);
  content->SetWindowSize(90, 40);
  auto plain = Style("{ }");
  dialog.PostChildrenInit(*plain);
  // The style has no fit key, yet the dialog takes the content's far corner: 10 + 90 and 10 + 40.
  EXPECT_EQ(dialog.GetRect(), TRect(0, 0, 100, 50));
}

}  // namespace
