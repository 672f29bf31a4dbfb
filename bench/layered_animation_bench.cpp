// 50 layered animation players of 8 layers each (one 16 x 16 image per
// layer, blended between key frames in position, angle and scale) updated
// by 16 ms and drawn every frame on a 1024 x 768 offscreen OpenGL ES 1.1
// context; against the display list drawing the same 400 quads from the
// same texture group, already placed. Both wait for GL to finish the frame.
// LP_NUM_THREADS=0 keeps Mesa's rasteriser on the calling thread, which
// gives steadier figures.
#include <GLES/gl.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "anim/layered_anim_writer.h"
#include "bench_support.h"
#include "razu5/application/swt_application.h"
#include "raw_quads.h"
#include "razu5/anim/swt_animation.h"
#include "razu5/display/swt_texture_group.h"
#include "texture_group_scene.h"
#include "zv/renderer.h"

namespace {

const int kWidth = 1024;
const int kHeight = 768;
const int kPlayers = 50;
const int kLayers = 8;
const int kFrames = 40;
const int kFrameMs = 16;

// Each layer's image at key frames 0, 20 and 40 (x, y, angle, scale).
struct Key {
  float x, y, angle, scale;
};
// Lays the layers out in four columns and two rows, 20 apart. Keys 0 and 2 give the same pose, so
// the last frames lead back to the first. Layer 5 starts at (-10, 10) unturned at scale 1, and at
// key 1 it is at (0, 4), turned by 90, at scale 1.5.
Key KeyOf(int layer, int key) {
  const Key start{float(layer % 4) * 20 - 30, float(layer / 4) * 20 - 10, 0, 1};
  if (key != 1) return start;
  return {start.x + 10, start.y - 6, 45.0f * float(layer % 3), 1.5f};
}

zvanim::LayeredAnimModel DanceModel() {
  zvanim::LayeredAnimModel model;
  zvanim::LayeredAssetList list;
  list.name = "parts";
  zvanim::LayeredGroup group;
  group.name = "look";
  group.file = "dance_look.xml";
  group.images.texture = "dance";
  group.images.sheetWidth = 64;
  group.images.sheetHeight = 32;
  for (int i = 0; i < kLayers; ++i) {
    // Every channel has to stay within 0 to 255, or it would spill into its neighbour's bits. The
    // last layer, i = 7, gives 228, 80 and 210.
    const uint32_t colour = 0xFF000000u | uint32_t(60 + i * 24) << 16 | uint32_t(220 - i * 20) << 8 | uint32_t(i * 30);
    group.images.images.push_back({"part" + std::to_string(i), i % 4 * 16, i / 4 * 16, 16, 16, 8, 8, colour});
  }
  list.groups.push_back(group);
  model.lists.push_back(list);
  zvanim::LayeredAnimation dance;
  dance.name = "dance";
  dance.width = dance.height = 100;
  dance.fps = 30;
  dance.frames = kFrames;
  for (int l = 0; l < kLayers; ++l) {
    zvanim::LayeredLayer layer;
    layer.name = "layer" + std::to_string(l);
    for (int k = 0; k < 3; ++k) {
      const Key key = KeyOf(l, k);
      zvanim::LayeredFrameAsset asset;
      asset.list = "parts";
      // The asset is found by list name and image index, so the name must match the list's above
      // and the images must be pushed in layer order.
      asset.assetId = l;
      asset.x = key.x;
      asset.y = key.y;
      asset.angle = key.angle;
      asset.sx = asset.sy = key.scale;
      // The flag is true for the first two keys, which have a later key to blend towards. The last
      // key sits at frame 40, one past the last frame, 39, so frames 21 to 39 still lie between
      // two keys.
      layer.frames.push_back({k * 20, k < 2, {asset}});
    }
    dance.layers.push_back(layer);
  }
  model.animations.push_back(dance);
  return model;
}

using zvbench::GroupPicture;

class Scene : zvbench::OffscreenStage {
 public:
  Scene() : OffscreenStage(kWidth, kHeight) {
    const zvanim::LayeredAnimModel model = DanceModel();
    const zvanim::TextureGroupModel& sheet = model.lists[0].groups[0].images;
    zvbench::CatalogueSheet(sheet, kWidth, kHeight);
    zvbench::WriteUserFile("user:bench/dance_look.xml", zvanim::WriteTextureGroupXml(sheet));
    zvbench::WriteUserFile("user:bench/dance.ani", zvanim::WriteLayeredAni(model));
    // Both files must have been written by now, as the animation is read from them here.
    swtAnimationData* data = new swtAnimationData("user:bench/dance.ani");
    // Stops here because the next line takes the first asset list without looking.
    if (data->animations().size() != 1 || data->assetLists().size() != 1) {
      std::fprintf(stderr, "the animation did not load\n");
      std::exit(1);
    }
    swtTextureGroup* group = data->assetLists()[0]->textureGroups[0];
    for (int i = 0; i < kPlayers; ++i) {
      // Ten players to a row and five rows; the last one, i = 49, stands at (960, 640).
      const float x = 60.0f + float(i % 10) * 100, y = 80.0f + float(i / 10) * 140;
      swtAnimation* player = new swtAnimation(data);
      player->setPosition(x, y);
      player->setCurrentFrame(i % kFrames);
      player->play(true);
      mPlayers.emplace_back(player);
      // The reference shows the player's first frame, placed once.
      for (int l = kLayers - 1; l >= 0; --l) {
        // Frame 30 falls in the second span: k = 1 and t = 0.5, so layer 5 is drawn at offset (-5,
        // 7), turned by 45, at scale 1.25. As f is at most 39, k + 1 never passes the last key.
        const int f = i % kFrames, k = f < 20 ? 0 : 1;
        const Key a = KeyOf(l, k), b = KeyOf(l, k + 1);
        const float t = float(f - k * 20) / 20.0f;
        GroupPicture* picture = new GroupPicture(group, l);
        picture->setPosition(x + a.x + (b.x - a.x) * t, y + a.y + (b.y - a.y) * t);
        picture->setAngle(a.angle + (b.angle - a.angle) * t);
        picture->setScale(a.scale + (b.scale - a.scale) * t);
        mPictures.emplace_back(picture);
      }
    }
  }

  ~Scene() {
    // Emptied by hand, since members are otherwise destroyed only after this body, when the
    // application would already be freed.
    mPictures.clear();
    mPlayers.clear();
    swtApplication::free();
  }

  void PlayerFrame(int ms) {
    for (auto& player : mPlayers) player->update(ms);
    Frame([this] {
      for (auto& player : mPlayers) player->render();
    });
  }

  void DisplayListFrame() {
    Frame([this] {
      for (auto& picture : mPictures) picture->render();
    });
  }

  // Before any time passes both sides show the same picture (an update,
  // even of 0 ms, would work the frame out again from the time).
  bool SamePicture() {
    Frame([this] {
      for (auto& player : mPlayers) player->render();
    });
    const std::vector<uint8_t> players = zvbench::ReadFrame(kWidth, kHeight);
    DisplayListFrame();
    const std::vector<uint8_t> pictures = zvbench::ReadFrame(kWidth, kHeight);
    double a = 0, b = 0, differing = 0;
    // Four bytes a pixel, of which only the first two are compared.
    for (size_t i = 0; i < players.size(); i += 4) {
      a += players[i] + players[i + 1];
      b += pictures[i] + pictures[i + 1];
      differing += players[i] != pictures[i] || players[i + 1] != pictures[i + 1];
    }
    std::printf("picture: players %.0f, display list %.0f, %.0f pixels differ\n", a, b, differing);
    // The brightness floor keeps two blank frames from passing as equal. The tolerance comes to
    // 786 of the 786432 pixels.
    return a > 1e6 && differing < 0.001 * double(kWidth * kHeight);
  }

 private:
  template <class Draw>
  static void Frame(Draw draw) {
    // A scissor left on would limit the clear to its rectangle and leave old pixels around it.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    zvbench::DrawFrame(draw);
  }

  std::vector<std::unique_ptr<swtAnimation>> mPlayers;
  std::vector<std::unique_ptr<GroupPicture>> mPictures;
};

// Handed to the runner in main. Both benchmarks use it without a null check, so it must be set
// before they run.
Scene* gScene = nullptr;

void BM_LayeredAnimations(benchmark::State& state) {
  // The players are not reset between iterations or repetitions, so each frame carries on from the
  // pose the previous one reached.
  for (auto _ : state) gScene->PlayerFrame(kFrameMs);
  zvbench::ExpectLitFrame(state);
}
void BM_PlacedQuads(benchmark::State& state) {
  for (auto _ : state) gScene->DisplayListFrame();
  zvbench::ExpectLitFrame(state);
}
BENCHMARK(BM_LayeredAnimations)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_PlacedQuads)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  return zvbench::Main(
      argc, argv, gScene, std::mem_fn(&Scene::SamePicture),
      "the players and the placed quads do not show the same picture",
      {zvbench::FrameRatio("layered animations / placed quads", "BM_LayeredAnimations", "BM_PlacedQuads")});
}
