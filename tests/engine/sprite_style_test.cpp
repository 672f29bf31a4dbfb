// Sprites set up from style tables: every key, the geometry text and the
// matrix that overrides position, scale, turn and geometry.
#include <gtest/gtest.h>
#include <lua.hpp>

#include <memory>
#include <string>

#include "support/engine_services.h"
#include "zv/sprite.h"
#include "zv/window_style.h"

using QL51::TSprite;

namespace {

// Made turns a Lua table written as text into an initialised sprite, and Position reads back where
// it landed, so a case needs no more than two short strings.
class SpriteStyleTest : public testing::Test {
 protected:
  void SetUp() override {
    L = luaL_newstate();
    luaL_openlibs(L);
  }
  void TearDown() override { lua_close(L); }
  // A sprite (in a parent, so that layer changes re-sort) set up from the
  // Lua table expression.
  TSprite::TSpritePtr Made(const std::string& table) {
    // The "return" makes the table the chunk's result, which stays on the Lua stack for the style
    // built on that state.
    const std::string code = "return " + table;
    EXPECT_EQ(luaL_dostring(L, code.c_str()), 0);
    QL51::TWindowStyle style(L);
    TSprite::TSpritePtr sprite = TSprite::Create(0);
    mParent->AddChild(sprite);
    sprite->Init(style);
    return sprite;
  }
  // Row 2 of the matrix holds the translation, and %g prints whole values without decimals, as in
  // "10,20".
  static std::string Position(const TSprite::TSpritePtr& s) {
    const QL51::TMat3& m = s->GetDrawSpec().mTransform;
    char text[64];
    std::snprintf(text, sizeof text, "%g,%g", m(2, 0), m(2, 1));
    return text;
  }

  zvtest::EngineServices mServices;
  lua_State* L = nullptr;
  TSprite::TSpritePtr mParent = TSprite::Create(0);
};

TEST_F(SpriteStyleTest, KeysSetNameLayerLooksAndPlace) {
  TSprite::TSpritePtr other = TSprite::Create(1);
  mParent->AddChild(other);
  TSprite::TSpritePtr s =
      Made("{ name = 'hero', layer = 2.7, visible = false, alpha = 0.5, flags = 17, tint = {1, 0, 0, 1},"
           " x = 10, y = 20, scale = 2 }");
  // The fraction of layer 2.7 is dropped. The sprite joined on layer 0, before the other's 1, so
  // being last shows that Init sorted it again.
  EXPECT_EQ(s->GetName(), "hero");
  EXPECT_EQ(s->GetLayer(), 2);
  EXPECT_EQ(mParent->GetChildren().back(), s);
  EXPECT_FALSE(s->IsVisible());
  EXPECT_EQ(s->GetDrawSpec().mAlpha, 0.5f);
  EXPECT_EQ(s->GetDrawSpec().mFlags, 17u);
  EXPECT_EQ(s->GetDrawSpec().mTint.g, 0.0f);
  EXPECT_EQ(Position(s), "10,20");
  EXPECT_EQ(s->GetDrawSpec().mTransform(0, 0), 2.0f);
}

TEST_F(SpriteStyleTest, GeometryAndMatrixPlaceTheSprite) {
  struct Case {
    const char* table;
    const char* position;
  };
  // A geometry places the centre, at offset plus half the size: 10 + 64 / 2 = 42 and 20 + 32 / 2 =
  // 36, with x and y ignored. Sizes may be hexadecimal: 0x10 by 0x8 at -4,-6 gives -4 + 8 = 4 and
  // -6 + 4 = -2.
  const Case cases[] = {
      {"{ geometry = '64x32+10+20', x = 1, y = 1 }", "42,36"},
      {"{ geometry = '64' }", "32,0"},
      {"{ geometry = '0x10x0x8-4-6' }", "4,-2"},
      {"{ matrix = { 2, 0, 0, 2, 7, 9 }, x = 1, y = 1, scale = 3, geometry = '64x32+10+20' }", "7,9"},
      {"{ matrix = {} }", "0,0"},
  };
  for (const Case& c : cases) EXPECT_EQ(Position(Made(c.table)), c.position) << c.table;
  EXPECT_EQ(Made("{ matrix = { 2, 0, 0, 2, 7, 9 }, scale = 3 }")->GetDrawSpec().mTransform(0, 0), 2.0f);
}

}  // namespace
