// 2,000 particles from ten emitters of one particle file (200 each, endless
// lives, waits, fades, colours blending from start to finish) updated by
// 16 ms and drawn every frame on a 1024 x 768 offscreen OpenGL ES 1.1
// context; against a plain loop that moves the same particles with the same
// arithmetic (the same random draws, in the same order, for every new life)
// and draws them as one batch through the raw GL ES program. Both wait for
// GL to finish the frame. LP_NUM_THREADS=0 keeps Mesa's rasteriser on the
// calling thread, which gives steadier figures.
#include <GLES/gl.h>
#include <benchmark/benchmark.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "anim/particle_writer.h"
#include "bench_support.h"
#include "raw_quads.h"
#include "razu5/particles/swt_parsys.h"
#include "texture_group_scene.h"
#include "zv/file.h"
#include "zv/image_codecs.h"
#include "zv/random.h"
#include "zv/renderer.h"

namespace {

const int kWidth = 1024;
const int kHeight = 768;
const int kEmitters = 10;
const int kPerEmitter = 200;
const int kFrameMs = 16;
const int kSpark = 16;

// Device pixels in game units on hostkit's double-resolution screen.
float GU(float pixels) { return pixels * 1.6666666f / 2.0f; }

zvanim::ParsysModel Fountains() {
  zvanim::ParsysModel model;
  model.name = "fountains";
  for (int i = 0; i < kEmitters; ++i) {
    zvanim::EmitterModel e;
    e.name = "e" + std::to_string(i);
    e.texture = "spark.png";
    e.count = kPerEmitter;
    e.translate = {GU(112.0f + float(i % 5) * 200), GU(220.0f + float(i / 5) * 380), 0};
    e.startInferior = {1, 0.8f, 0.2f, 1};
    e.startSuperior = {1, 1, 0.5f, 1};
    e.finishInferior = {1, 0.2f, 0, 0.5f};
    e.finishSuperior = {1, 0.4f, 0, 0.8f};
    e.waitSuperior = 400;
    e.lifeInferior = 600;
    e.lifeSuperior = 1400;
    e.fadeInferior = 200;
    e.fadeSuperior = 300;
    e.position.translate = {{GU(-40), GU(-20), 0}, {GU(40), GU(20), 0}};
    e.position.scale = {{GU(10), GU(10), 1}, {GU(18), GU(18), 1}};
    e.speed.translate = {{GU(-60), GU(40), 0}, {GU(60), GU(120), 0}};
    e.acceleration.translate = {{0, GU(-80), 0}, {0, GU(-80), 0}};
    model.emitters.push_back(e);
  }
  return model;
}

// The same particles moved by hand: one emitter's ranges, times, colours and
// its own generator, drawn in the same order as swtEmitter::setParticle.
class RawEmitter {
 public:
  struct Particle {
    float start[12], speed[12], accel[12], current[12];
    uint8_t startColour[4], finishColour[4];
    uint32_t wait, life, fade, elapsed;
    float fadeStep;
    uint32_t colour;
    int state;  // 0 waiting, 1 alive, 2 dead
  };

  explicit RawEmitter(swtEmitter& model) : mModel(model), mParticles(model.getCount()) {
    for (Particle& p : mParticles) Begin(p);
  }

  void Update(uint32_t ms) {
    for (Particle& p : mParticles) {
      if (p.state == 2) continue;
      p.elapsed += ms;
      if (p.elapsed <= p.wait) {
        p.state = 0;
      } else if (p.elapsed <= p.wait + p.life) {
        p.state = 1;
        const float t = float(p.elapsed) / 1000.0f;
        for (int i = 0; i < 12; ++i) p.current[i] = p.start[i] + (p.speed[i] + p.accel[i] * 0.5f * t) * t;
        const float f = float(p.elapsed) / float(p.life);
        uint8_t c[4];
        for (int i = 0; i < 4; ++i) {
          c[i] = uint8_t(int(p.startColour[i]) + int(float(int(p.finishColour[i]) - int(p.startColour[i])) * f));
        }
        const uint32_t end = p.wait + p.life;
        if (p.fade && p.elapsed + p.fade > end && p.fade <= end) {
          c[3] = uint8_t(float(c[3]) * float(end - p.elapsed) * p.fadeStep / 255.0f);
        }
        p.colour = uint32_t(c[3]) << 24 | uint32_t(c[0]) << 16 | uint32_t(c[1]) << 8 | c[2];
      } else {
        p.state = 2;
      }
    }
  }

  // The living particles as squares about their centres; the dead start a
  // new life.
  void Draw(zvbench::RawQuadBatch& batch) {
    const sTransform& placement = mModel.placement();
    for (Particle& p : mParticles) {
      if (p.state == 1) {
        const float x = placement.translate[0] + placement.center[0] + p.current[0] + p.current[9];
        const float y = placement.translate[1] + placement.center[1] + p.current[1] + p.current[10];
        const float hx = p.current[6] * 0.5f, hy = p.current[7] * 0.5f;
        const zvbench::Spot corners[4] = {{x - hx, y - hy}, {x + hx, y - hy}, {x + hx, y + hy}, {x - hx, y + hy}};
        batch.AddQuad(corners, 0, 0, 1, 1, p.colour);
      } else if (p.state == 2) {
        Begin(p);
      }
    }
  }

 private:
  // Groups in the generator's order: translate, rotate, centre, scale (and
  // the state's order: translate, rotate, scale, centre).
  void Draw3(float* out, const float* inf, const float* sup) {
    for (int i = 0; i < 3; ++i) {
      const double u = double(mRandom.Rand32()) * (1.0 / 4294967296.0);
      out[i] = float(double(inf[i]) + u * (double(sup[i]) - double(inf[i])));
    }
  }
  void DrawTransform(float* out, int range) {
    const sTransform& inf = mModel.range(range, 0);
    const sTransform& sup = mModel.range(range, 1);
    Draw3(out + 0, inf.translate, sup.translate);
    Draw3(out + 3, inf.rotate, sup.rotate);
    Draw3(out + 9, inf.center, sup.center);
    Draw3(out + 6, inf.scale, sup.scale);
  }
  void Begin(Particle& p) {
    DrawTransform(p.start, swtEmitter::RANGE_POSITION);
    DrawTransform(p.speed, swtEmitter::RANGE_SPEED);
    DrawTransform(p.accel, swtEmitter::RANGE_ACCELERATION);
    for (int c = 0; c < 4; ++c) {
      p.startColour[c] = uint8_t(
          mRandom.RandRange(mModel.colorBound(swtEmitter::START_INF)[c], mModel.colorBound(swtEmitter::START_SUP)[c]));
    }
    for (int c = 0; c < 4; ++c) {
      p.finishColour[c] = uint8_t(mRandom.RandRange(mModel.colorBound(swtEmitter::FINISH_INF)[c],
                                                    mModel.colorBound(swtEmitter::FINISH_SUP)[c]));
    }
    p.wait =
        uint16_t(mRandom.RandRange(mModel.timeBound(swtEmitter::WAIT_INF), mModel.timeBound(swtEmitter::WAIT_SUP)));
    p.life =
        uint16_t(mRandom.RandRange(mModel.timeBound(swtEmitter::LIFE_INF), mModel.timeBound(swtEmitter::LIFE_SUP)));
    p.fade =
        uint16_t(mRandom.RandRange(mModel.timeBound(swtEmitter::FADE_INF), mModel.timeBound(swtEmitter::FADE_SUP)));
    p.state = 0;
    p.elapsed = 0;
    p.fadeStep = p.fade ? 255.0f / float(p.fade) : 0.0f;
  }

  swtEmitter& mModel;
  QL51::TRandom mRandom;
  std::vector<Particle> mParticles;
};

class Scene : zvbench::OffscreenStage {
 public:
  Scene() : OffscreenStage(kWidth, kHeight) {
    mkdir(QL51::TFile::TranslateResource("user:bench", false).get_utf8(), 0755);
    const std::vector<uint32_t> spark = zvanim::SparkSheet(kSpark);
    QL51::EzPngSaveImage("user:bench/spark.png", 1.0f, kSpark, kSpark, kSpark * 4,
                         reinterpret_cast<const unsigned char*>(spark.data()));
    zvbench::WriteUserFile("user:bench/fountains.xml", zvanim::WriteParsysXml(Fountains()));
    if (!mSystem.loadFromXMLFile("user:bench/fountains.xml") || mSystem.emitterCount() != kEmitters) {
      std::fprintf(stderr, "the particle file did not load\n");
      std::exit(1);
    }
    // The raw emitters copy the ranges before the system draws anything.
    for (int i = 0; i < kEmitters; ++i) mRaw.emplace_back(new RawEmitter(mSystem.emitter(i)));
    mSystem.reset();
    mRawTexture = zvbench::UploadRawTexture(spark, kSpark, kSpark);
  }

  ~Scene() {
    glDeleteTextures(1, &mRawTexture);
    mSystem.deleteAll();
  }

  void ParticleFrame() {
    mSystem.update(kFrameMs);
    zvbench::DrawFrame([&] { mSystem.draw(); });
  }

  void RawFrame() {
    zvbench::RawQuadBatch::Begin(kWidth, kHeight);
    mBatch.Clear();
    for (auto& emitter : mRaw) emitter->Update(kFrameMs);
    for (auto& emitter : mRaw) emitter->Draw(mBatch);
    mBatch.Draw(mRawTexture);
    zvbench::RawQuadBatch::End();
  }

  // After the same twenty frames both sides must show the same picture, or
  // they did not do the same work. The particle side goes first: the raw
  // program sets GL by hand behind the renderer's state cache.
  bool SamePicture() {
    double sums[2] = {0, 0};
    for (int side = 0; side < 2; ++side) {
      for (int frame = 0; frame < 20; ++frame) {
        Clear();
        if (side == 0) {
          ParticleFrame();
        } else {
          RawFrame();
        }
      }
      const std::vector<uint8_t> rgba = zvbench::ReadFrame(kWidth, kHeight);
      for (size_t i = 0; i < rgba.size(); i += 4) sums[side] += rgba[i] + rgba[i + 1];
    }
    std::printf("picture: particles %.0f, raw %.0f\n", sums[0], sums[1]);
    return sums[0] > 1e6 && std::abs(sums[0] - sums[1]) < 0.01 * sums[1];
  }

 private:
  static void Clear() {
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
  }

  swtParsys mSystem;
  std::vector<std::unique_ptr<RawEmitter>> mRaw;
  zvbench::RawQuadBatch mBatch;
  GLuint mRawTexture = 0;
};

Scene* gScene = nullptr;

void BM_ParticleSystem(benchmark::State& state) {
  for (auto _ : state) gScene->ParticleFrame();
  zvbench::ExpectLitFrame(state);
}
void BM_RawParticles(benchmark::State& state) {
  for (auto _ : state) gScene->RawFrame();
  zvbench::ExpectLitFrame(state);
}
BENCHMARK(BM_ParticleSystem)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_RawParticles)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  return zvbench::Main(argc, argv, gScene, std::mem_fn(&Scene::SamePicture),
                       "the two sides do not show the same particles",
                       {zvbench::FrameRatio("particle system / raw GL ES", "BM_ParticleSystem", "BM_RawParticles")});
}
