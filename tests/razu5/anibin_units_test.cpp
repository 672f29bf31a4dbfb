// The unit rule of binary layered animations: the same file read from
// different folders gives image rectangles, animation sizes and frame-asset
// positions in game units, as stored, or in double-resolution units, on a
// double-resolution device and on a single-resolution one. A unit type takes
// its factor once per process, so each scale runs in a process of its own.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "anim/layered_anim_writer.h"
#include "hostkit/settings.h"
#include "razu5/anim/swt_animation_data.h"
#include "razu5/display/swt_texture_group.h"
#include "support/memory_files.h"

namespace {

// Image (x, y, w, h, cx, cy), animation (width, height) and frame asset
// (x, y, cx, cy) as written.
zvanim::LayeredAnimModel Model() {
  zvanim::LayeredAnimModel model;
  zvanim::LayeredAssetList list;
  list.name = "l";
  zvanim::LayeredGroup group;
  group.name = "g";
  group.images.texture = "t";
  group.images.images = {{"i", 10, 3, 21, 7, 5, -3, 0}};
  list.groups.push_back(group);
  model.lists.push_back(list);
  zvanim::LayeredAnimation animation;
  animation.name = "a";
  animation.width = 101;
  animation.height = 33;
  animation.fps = 12;
  animation.frames = 7;
  zvanim::LayeredFrameAsset asset;
  asset.list = "l";
  asset.assetId = 0;
  asset.x = 10.5f;
  asset.y = -3;
  asset.cx = 2.5f;
  asset.cy = 1;
  asset.sx = 2;
  asset.sy = 3;
  asset.angle = 45;
  asset.alpha = 99;
  animation.layers = {{"layer", true, false, {{4, true, {asset}}}}};
  model.animations.push_back(animation);
  return model;
}

struct Read {
  // w, h, cx, cy: the group keeps the rest of the rectangle to itself.
  int image[4];
  int size[2];
  float asset[4];
};

struct Row {
  const char* path;
  Read atScale1;
  Read atScale2;
};

// Game units: x 0.6 at scale 1, x 1.2 at scale 2; double-resolution units:
// x 0.5 and x 1; whole numbers rounded half away from zero.
const Read kGameUnits1 = {{13, 4, 3, -2}, {61, 20}, {6.3f, -1.8f, 1.5f, 0.6f}};
const Read kGameUnits2 = {{25, 8, 6, -4}, {121, 40}, {12.6f, -3.6f, 3.0f, 1.2f}};
const Read kStored = {{21, 7, 5, -3}, {101, 33}, {10.5f, -3, 2.5f, 1}};
const Read kHalf = {{11, 4, 3, -2}, {51, 17}, {5.25f, -1.5f, 1.25f, 0.5f}};

const Row kRows[] = {
    {"animfx/fx.anibin", kGameUnits1, kGameUnits2},
    {"endgame/fx.anibin", kGameUnits1, kGameUnits2},
    {"loader/fx.anibin", kGameUnits1, kGameUnits2},
    {"gpx/hud/hearts.anibin", kGameUnits1, kGameUnits2},
    {"gpx/hud/dialog_bubble.anibin", kGameUnits1, kGameUnits2},
    {"gpx/characters/fx.anibin", kStored, kStored},
    {"gpx/charactersheet.anibin", kStored, kStored},
    {"gpx/hud/fx.anibin", kHalf, kStored},
    {"levels/animfx/fx.anibin", kHalf, kStored},
};

bool Near(float a, float b) { return std::fabs(a - b) <= 1e-5f * std::fmax(1.0f, std::fabs(b)); }

// In the child: the screen's scale, then every row; the rows that differ
// are written out and counted in the exit code.
void ReadAtScale(float scale) {
  hostkit::Settings::Current().screenScale = scale;
  int wrong = 0;
  const std::string bytes = zvanim::WriteLayeredAnibin(Model());
  for (const Row& row : kRows) {
    const Read& want = scale == 1.0f ? row.atScale1 : row.atScale2;
    zvtest::MemoryFiles files;
    files.Add(row.path, bytes);
    const swtAnimationData data(row.path);
    if (data.animations().size() != 1) {
      std::fprintf(stderr, "%s: not read\n", row.path);
      ++wrong;
      continue;
    }
    const swtTextureGroup& g = *data.assetLists()[0]->textureGroups[0];
    const swtAnimationData::ANIMATION& a = *data.animations()[0];
    const swtAnimationData::FRAME& f = *a.layers[0]->frames[0];
    const swtAnimationData::FRAMEASSET& s = *f.assets[0];
    const int image[4] = {g.textureWidth(0), g.textureHeight(0), g.textureCenterX(0), g.textureCenterY(0)};
    const float asset[4] = {s.x, s.y, s.cx, s.cy};
    bool ok = a.width == want.size[0] && a.height == want.size[1];
    for (int i = 0; i < 4; ++i) ok = ok && image[i] == want.image[i];
    for (int i = 0; i < 4; ++i) ok = ok && Near(asset[i], want.asset[i]);
    // Never converted.
    ok = ok && a.fps == 12 && a.frames == 7 && f.num == 4 && s.assetId == 0 && s.sx == 2 && s.sy == 3 &&
         s.angle == 45 && s.alpha == 99;
    if (!ok) {
      std::fprintf(stderr, "%s at scale %g: image %dx%d centre %d,%d, size %dx%d, asset %g,%g pivot %g,%g\n", row.path,
                   scale, image[0], image[1], image[2], image[3], a.width, a.height, asset[0], asset[1], asset[2],
                   asset[3]);
      ++wrong;
    }
  }
  std::exit(wrong);
}

class AnibinUnitsTest : public testing::TestWithParam<float> {
 protected:
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_P(AnibinUnitsTest, TheFoldersUnitRuleAtTheDeviceScale) {
  EXPECT_EXIT(ReadAtScale(GetParam()), testing::ExitedWithCode(0), "");
}

INSTANTIATE_TEST_SUITE_P(Scales, AnibinUnitsTest, testing::Values(1.0f, 2.0f));

}  // namespace
