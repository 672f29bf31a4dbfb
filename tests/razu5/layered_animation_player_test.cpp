// The layered animation player on a fixed clock: timing of once, looped,
// slowed and backward plays, the queue of next animations, key frames
// chosen and blended (read back as pixels), texture groups chosen by name,
// tints on mask layers only, players sharing one data object, and values
// from a file that the player must not trust (group index, image index,
// no frame rate).
#include <functional>
#include <string>
#include <vector>

#include "argb_colours.h"
#include "razu5/display/swt_texture_group.h"
#include "razu5/layered_animation_fixture.h"
#include "support/debug_capture.h"

namespace {

zvanim::LayeredFrameAsset Place(const char* list, int id, float x, float y) {
  zvanim::LayeredFrameAsset a;
  a.list = list;
  a.assetId = id;
  a.x = x;
  a.y = y;
  return a;
}

// One list "parts" in two looks, "plain" (white, green, blue squares of
// 8 x 8) and "dark" (all grey), and four animations:
// - "walk": 10 frames at 20 fps, nothing drawn;
// - "slide": 13 frames at 10 fps. Layer "mover" (a mask layer) blends the
//   white square from (20, 20) at key frame 0 to (100, 20) at key frame 10,
//   and shows the green one at (20, 40) in key frame 0 only; layer "late"
//   shows the blue square at (20, 80) from key frame 3; layer "fixed" (no
//   mask) the blue square at (100, 100);
// - "short": 5 frames at 10 fps;
// - "still": 4 frames with no frame rate.
zvanim::LayeredAnimModel PlayerModel() {
  zvanim::LayeredAnimModel model;
  zvanim::LayeredAssetList list;
  list.name = "parts";
  const struct {
    const char* name;
    uint32_t colours[3];
  } looks[] = {{"plain", {kWhite, kGreen, kBlue}}, {"dark", {kGrey, kGrey, kGrey}}};
  for (const auto& look : looks) {
    zvanim::LayeredGroup g;
    g.name = look.name;
    g.file = std::string("parts_") + look.name + ".xml";
    g.images.texture = std::string("parts_") + look.name;
    g.images.sheetWidth = 32;
    g.images.sheetHeight = 8;
    const char* names[3] = {"white", "green", "blue"};
    for (int i = 0; i < 3; ++i) g.images.images.push_back({names[i], i * 8, 0, 8, 8, 4, 4, look.colours[i]});
    list.groups.push_back(g);
  }
  model.lists.push_back(list);

  zvanim::LayeredAnimation walk;
  walk.name = "walk";
  walk.fps = 20;
  walk.frames = 10;
  zvanim::LayeredAnimation slide;
  slide.name = "slide";
  slide.width = 120;
  slide.height = 110;
  slide.fps = 10;
  slide.frames = 13;
  zvanim::LayeredLayer mover;
  mover.name = "mover";
  mover.mask = true;
  mover.frames = {{0, true, {Place("parts", 0, 20, 20), Place("parts", 1, 20, 40)}},
                  {10, false, {Place("parts", 0, 100, 20)}}};
  zvanim::LayeredLayer late;
  late.name = "late";
  late.mask = true;
  late.frames = {{3, false, {Place("parts", 2, 20, 80)}}};
  zvanim::LayeredLayer fixed;
  fixed.name = "fixed";
  fixed.frames = {{0, false, {Place("parts", 2, 100, 100)}}};
  slide.layers = {mover, late, fixed};
  zvanim::LayeredAnimation shorter = walk;
  shorter.name = "short";
  shorter.fps = 10;
  shorter.frames = 5;
  zvanim::LayeredAnimation still = slide;
  still.name = "still";
  still.fps = 0;
  still.frames = 4;
  model.animations = {walk, slide, shorter, still};
  return model;
}

class LayeredAnimationPlayerTest : public zvtest::LayeredAnimationTest {
 protected:
  swtAnimationData* Data() { return new swtAnimationData(WriteXmlForm(PlayerModel(), "parts").c_str()); }
};

TEST_F(LayeredAnimationPlayerTest, PlaysOnceLoopedSlowerAndBackward) {
  struct Case {
    const char* what;
    std::function<void(swtAnimation&)> start;
    std::vector<int> updates;
    int frame, elapsed;
    bool playing;
  };
  const Case cases[] = {
      {"once: 500 ms end on the last frame", [](swtAnimation& a) { a.play(false); }, {260, 260}, 9, 499, false},
      {"once, just before the end", [](swtAnimation& a) { a.play(false); }, {499}, 9, 499, true},
      {"looped: 520 ms wrap to 20", [](swtAnimation& a) { a.play(true); }, {260, 260}, 0, 20, true},
      {"looped far past the end", [](swtAnimation& a) { a.play(true); }, {1275}, 5, 275, true},
      {"half speed drops the half millisecond",
       [](swtAnimation& a) {
         a.setSpeedFactor(0.5f);
         a.play(false);
       },
       {33, 33, 33},
       0,
       48,
       true},
      {"backward shows the last frame first", [](swtAnimation& a) { a.playBackward(false); }, {0}, 9, 0, true},
      {"backward ends on the first frame", [](swtAnimation& a) { a.playBackward(false); }, {300, 300}, 0, 499, false},
      {"stopped: time stands", [](swtAnimation& a) { a.setCurrentFrame(4); }, {300}, 4, 200, false},
      {"a frame rate of 0 is a still frame",
       [](swtAnimation& a) {
         a.setCurrentAnimation("still");
         a.setCurrentFrame(2);
         a.play(false);
       },
       {100},
       0,
       0,
       false},
      {"looped with no frame rate stays on its frame",
       [](swtAnimation& a) {
         a.setCurrentAnimation("still");
         a.play(true);
       },
       {100, 100},
       0,
       0,
       true},
  };
  swtAnimationData* data = Data();
  swtAnimation keeper(data);
  for (const Case& c : cases) {
    swtAnimation player(data);
    c.start(player);
    for (int ms : c.updates) player.update(ms);
    EXPECT_EQ(player.getCurrentFrame(), c.frame) << c.what;
    EXPECT_EQ(player.getElapsed(), c.elapsed) << c.what;
    EXPECT_EQ(player.isPlaying(), c.playing) << c.what;
  }
  swtAnimation still(data);
  still.setCurrentAnimation("still");
  still.setCurrentFrame(3);
  EXPECT_EQ(still.getCurrentFrame(), 3);
  EXPECT_EQ(still.getElapsed(), 0) << "no frame rate: no time to jump to";
}

TEST_F(LayeredAnimationPlayerTest, TheQueueFollowsTheCurrentAnimation) {
  swtAnimation player(Data());
  EXPECT_EQ(player.getCurrentAnimationName(), swtString("walk"));
  player.setNextAnimation("walk", true);
  EXPECT_TRUE(player.nextAnimations().empty()) << "the running animation is not queued behind itself";
  EXPECT_FALSE(player.isPlaying());

  player.play(false);
  player.setNextAnimation("short", false);
  player.setNextAnimation("short", true);
  ASSERT_EQ(player.nextAnimations().size(), 1u) << "the same animation is queued once in a row";
  player.setNextAnimation("slide", true);
  player.setNextAnimation("nothing", true);
  player.setNextAnimation(7, true);
  ASSERT_EQ(player.nextAnimations().size(), 2u);

  // At the end of "walk" the front entry becomes current with its own loop.
  player.update(510);
  EXPECT_EQ(player.getCurrentAnimationName(), swtString("short"));
  EXPECT_EQ(player.getElapsed(), 0);
  EXPECT_FALSE(player.isLoop());
  player.update(500);
  EXPECT_EQ(player.getCurrentAnimationName(), swtString("slide"));
  EXPECT_TRUE(player.isLoop());
  EXPECT_EQ(player.getWidth(), 120);
  EXPECT_EQ(player.getHeight(), 110);

  // By index the animation restarts and the queue stays; by name the queue
  // goes, and naming the current animation changes nothing.
  player.setNextAnimation("walk", false);
  player.update(250);
  player.setCurrentAnimation(1);
  EXPECT_EQ(player.getElapsed(), 0);
  EXPECT_EQ(player.nextAnimations().size(), 1u);
  player.update(250);
  player.setCurrentAnimation("slide");
  EXPECT_EQ(player.getElapsed(), 250);
  EXPECT_EQ(player.nextAnimations().size(), 1u);
  player.setCurrentAnimation("short");
  EXPECT_TRUE(player.nextAnimations().empty());

  // A stopped player starts with what is queued.
  swtAnimation idle(Data());
  idle.setNextAnimation("slide", false);
  EXPECT_TRUE(idle.isPlaying());
  EXPECT_EQ(idle.getCurrentAnimationName(), swtString("slide"));
  EXPECT_TRUE(idle.nextAnimations().empty());
}

TEST_F(LayeredAnimationPlayerTest, KeyFramesAreChosenAndBlendedFrameByFrame) {
  swtAnimation player(Data());
  player.setCurrentAnimation("slide");
  struct Case {
    int frame;
    std::vector<std::pair<int, int>> lit;
    std::vector<std::pair<int, int>> dark;
  } cases[] = {
      // Key frame 0 itself; the late layer has nothing before frame 3.
      {0, {{20, 20}, {20, 40}, {100, 100}}, {{60, 20}, {20, 80}}},
      {2, {{36, 20}, {20, 40}}, {{20, 20}, {20, 80}}},
      // Halfway between the key frames; the green square has no partner in
      // key frame 10 and stays where it is.
      {5, {{60, 20}, {20, 40}, {20, 80}}, {{20, 20}, {100, 20}}},
      // Key frame 10 itself, then held unchanged past it.
      {10, {{100, 20}, {20, 80}}, {{20, 40}, {92, 20}}},
      {12, {{100, 20}, {20, 80}, {100, 100}}, {{20, 40}}},
  };
  for (const Case& c : cases) {
    player.setCurrentFrame(c.frame);
    const std::vector<uint32_t> screen = Render(player);
    for (auto p : c.lit)
      EXPECT_NE(At(screen, p.first, p.second), kBlack) << c.frame << " at " << p.first << "," << p.second;
    for (auto p : c.dark)
      EXPECT_EQ(At(screen, p.first, p.second), kBlack) << c.frame << " at " << p.first << "," << p.second;
  }
  // The object's own placement moves every layer.
  player.setCurrentFrame(0);
  player.setPosition(5, 7);
  const std::vector<uint32_t> moved = Render(player);
  EXPECT_EQ(At(moved, 25, 27), kWhite);
  EXPECT_EQ(At(moved, 105, 107), kBlue);
  player.setVisible(false);
  EXPECT_EQ(Drawn(Render(player)), 0);
}

TEST_F(LayeredAnimationPlayerTest, GroupsTintsAndPlayersSharingOneDataObject) {
  swtAnimationData* data = Data();
  swtAnimation a(data);
  swtAnimation b(data);
  EXPECT_EQ(data->getReferenceCount(), 2);
  for (swtAnimation* p : {&a, &b}) p->setCurrentAnimation("slide");
  const swtAnimationData::ASSETLIST* parts = data->getAssetList("parts");

  a.setCurrentGroup("art", "ar");
  EXPECT_EQ(a.getCurrentGroup(parts), 1) << "\"dark\" is the first group containing \"ar\"";
  std::vector<uint32_t> screen = Render(a);
  EXPECT_EQ(At(screen, 20, 20), kGrey);
  a.setCurrentGroup("parts", "bright");
  EXPECT_EQ(a.getCurrentGroup(parts), -1);
  EXPECT_EQ(Drawn(Render(a)), 0) << "no group matches: nothing of the list is drawn";
  a.setCurrentGroup("parts", 5);
  EXPECT_EQ(a.getCurrentGroup(parts), -1) << "the list has no group 5";
  a.setCurrentGroup("parts", 0);

  // Only mask layers take the tint; the layer "fixed" stays blue.
  a.setColor(1, 0, 0, 1, "mov");
  a.setColor(0, 1, 0, 1, "fixed");
  screen = Render(a);
  EXPECT_EQ(At(screen, 20, 20), kRed);
  EXPECT_EQ(At(screen, 20, 40), kBlack) << "green tinted red";
  EXPECT_EQ(At(screen, 100, 100), kBlue);
  a.setColor(0, 0, 1, 1, "");
  EXPECT_EQ(At(Render(a), 20, 20), kBlue) << "an empty name tints every mask layer";
  EXPECT_EQ(data->assetLists()[0]->textureGroups[0]->getColor(), QL51::TColor(0, 0, 1, 1))
      << "a mask layer leaves its tint in the group";

  // The other player over the same data kept its own choices.
  EXPECT_EQ(b.getCurrentGroup(parts), 0);
  EXPECT_EQ(b.getLayerColor(data->animations()[1]->layers[0]), QL51::TColor(1, 1, 1, 1));
  screen = Render(b);
  EXPECT_EQ(At(screen, 20, 20), kWhite);
  EXPECT_EQ(At(screen, 20, 40), kGreen);

  // Until it takes the first one's looks, groups and tints: then it draws
  // as the first does, and a change of the first is not its own.
  a.setCurrentGroup("art", "ar");
  ASSERT_TRUE(b.copyLook(a));
  EXPECT_EQ(b.getCurrentGroup(parts), 1);
  EXPECT_EQ(Render(b), Render(a));
  a.setColor(1, 0, 0, 1, "mov");
  EXPECT_EQ(b.getLayerColor(data->animations()[1]->layers[0]), QL51::TColor(0, 0, 1, 1));
  // A player of other data takes nothing.
  swtAnimation other(Data());
  EXPECT_FALSE(other.copyLook(a));
  EXPECT_EQ(other.getCurrentGroup(other.getAnimationData()->getAssetList("parts")), 0);
}

// A frame asset flipped vertically shows its picture upside down about its
// registration point; a layer without a mask draws untinted and gives the
// group back the colour it had.
TEST_F(LayeredAnimationPlayerTest, AVerticalFlipTurnsThePictureAndAPlainLayerKeepsTheGroupsColour) {
  zvanim::LayeredAnimModel model;
  zvanim::LayeredAssetList list;
  list.name = "bars";
  zvanim::LayeredGroup group;
  group.name = "g";
  group.file = "bars_g.xml";
  group.images.texture = "bars_g";
  group.images.sheetWidth = 8;
  group.images.sheetHeight = 16;
  // One 8 x 16 image, white above green, registered at its centre.
  group.images.images = {{"bar", 0, 0, 8, 16, 4, 8, kRed}, {"top", 0, 0, 8, 8, 4, 4, kWhite},
                         {"bottom", 0, 8, 8, 8, 4, 4, kGreen}};
  list.groups.push_back(group);
  model.lists.push_back(list);
  zvanim::LayeredAnimation still;
  still.name = "still";
  still.width = still.height = 120;
  still.fps = 10;
  still.frames = 2;
  zvanim::LayeredLayer plain;
  plain.name = "plain";
  zvanim::LayeredFrameAsset upright = Place("bars", 0, 30, 60), turned = Place("bars", 0, 90, 60);
  turned.fy = true;
  plain.frames = {{0, false, {upright, turned}}};
  still.layers = {plain};
  model.animations = {still};
  swtAnimationData* data = new swtAnimationData(WriteXmlForm(model, "bars").c_str());
  swtAnimation player(data);
  player.setCurrentAnimation("still");
  swtTextureGroup& sheet = *data->assetLists()[0]->textureGroups[0];
  sheet.setColor(QL51::TColor(1, 0, 0, 1));
  const std::vector<uint32_t> screen = Render(player);
  EXPECT_EQ(At(screen, 30, 55), kWhite);
  EXPECT_EQ(At(screen, 30, 65), kGreen);
  EXPECT_EQ(At(screen, 90, 55), kGreen) << "the flipped bar shows green on top";
  EXPECT_EQ(At(screen, 90, 65), kWhite);
  EXPECT_EQ(sheet.getColor(), QL51::TColor(1, 0, 0, 1)) << "the group's colour is given back";
}

TEST_F(LayeredAnimationPlayerTest, ValuesFromTheFileThatPointNowhereDrawNothing) {
  zvanim::LayeredAnimModel model = PlayerModel();
  model.lists[0].current = 2;
  zvanim::LayeredAnimation& slide = model.animations[1];
  slide.layers[2].frames[0].assets = {Place("parts", 3, 100, 100), Place("parts", -1, 100, 60)};
  // Key frames as far apart as a file can put them still blend.
  slide.layers[1].frames = {{-2147483642, true, {Place("parts", 2, 20, 80)}},
                            {2147483600, false, {Place("parts", 2, 40, 80)}}};
  zvtest::DebugCapture capture;
  swtAnimation player(WriteXmlForm(model, "nowhere").c_str());
  player.setCurrentAnimation("slide");
  EXPECT_EQ(Drawn(Render(player)), 0) << "the list starts at a group it does not have";
  player.setCurrentGroup("parts", 0);
  const std::vector<uint32_t> screen = Render(player);
  EXPECT_EQ(At(screen, 20, 20), kWhite);
  EXPECT_EQ(At(screen, 100, 100), kBlack) << "image 3 of three";
  EXPECT_EQ(At(screen, 100, 60), kBlack) << "image -1";
  EXPECT_EQ(At(screen, 30, 80), kBlue) << "halfway between the far key frames";
  EXPECT_TRUE(capture.Lines().empty()) << capture.Text();

  // Empty data: a player that neither updates nor draws.
  swtAnimation empty(new swtAnimationData("user:anim/parts_plain.png"));
  empty.play(true);
  empty.update(100);
  EXPECT_EQ(empty.getCurrentAnimation(), -1);
  EXPECT_EQ(empty.frameCount(), 0);
  EXPECT_EQ(empty.getCurrentAnimationName(), swtString());
  EXPECT_EQ(Drawn(Render(empty)), 0);
}

}  // namespace
