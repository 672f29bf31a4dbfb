// The particle runtime on a fixed clock, drawn offscreen and read back:
// lives and rebirths by cycles, the head start a wait gives, life 0, the
// fade to alpha 0 at death, fading out switching the system off, particles
// linked to the emitter or not, two emitters of one definition drawing the
// same sequence, blend by destination factor, byte conversions, names and
// paths of any length, and files that cannot be read.
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "anim/particle_writer.h"
#include "engine/texture_fixture.h"
#include "razu5/particles/swt_parsys.h"
#include "support/debug_capture.h"
#include "zv/effect.h"
#include "zv/random.h"

namespace {

// Device pixels in game units on hostkit's screen, which is double
// resolution unless a test sets it otherwise.
float GU(float pixels) { return pixels * 1.6666666f / 2.0f; }

int Red(uint32_t c) { return int((c >> 16) & 0xFF); }

class ParticleSystemTest : public zvtest::TextureTest {
 protected:
  void SetUp() override {
    TextureTest::SetUp();
    mkdir(UserPath("fx").c_str(), 0755);
    Save("fx/dot.png", 8, 8, std::vector<uint32_t>(64, 0xFFFFFFFFu));
  }

  // One emitter drawing `count` white squares of `side` pixels from
  // "dot.png" that live `life` ms after no wait, standing still.
  static zvanim::EmitterModel Emitter(int count, int life, float side = 6) {
    zvanim::EmitterModel e;
    e.name = "e";
    e.texture = "dot.png";
    e.count = count;
    e.lifeInferior = e.lifeSuperior = life;
    e.position.scale = {{GU(side), GU(side), 1}, {GU(side), GU(side), 1}};
    return e;
  }

  std::unique_ptr<swtParsys> Load(const std::vector<zvanim::EmitterModel>& emitters,
                                  const std::string& file = "fx/fx.xml") {
    zvanim::ParsysModel model;
    model.name = "fx";
    model.emitters = emitters;
    std::unique_ptr<swtParsys> system(new swtParsys());
    EXPECT_TRUE(system->loadFromXMLFile(Put(file, zvanim::WriteParsysXml(model)).c_str()));
    return system;
  }

  std::vector<uint32_t> Draw(swtParsys& system) {
    return DrawAndRead([&] { system.draw(); });
  }

  static int Lit(const std::vector<uint32_t>& screen, int x, int y) { return Red(At(screen, x, y)); }
};

TEST_F(ParticleSystemTest, ParticlesLiveAsOftenAsTheirCyclesAllow) {
  for (int cycles : {0, 1}) {
    zvanim::EmitterModel e = Emitter(3, 100);
    e.cycles = cycles;
    std::unique_ptr<swtParsys> system = Load({e});
    swtEmitter& emitter = system->emitter(0);
    system->reset();
    EXPECT_TRUE(system->canReborn()) << cycles;
    system->update(50);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(emitter.particle(i).isAlive()) << cycles;
    system->update(60);
    for (int i = 0; i < 3; ++i) {
      EXPECT_TRUE(emitter.particle(i).isDead()) << cycles;
      EXPECT_EQ(emitter.particle(i).rebirths, 1) << cycles;
    }
    EXPECT_EQ(system->canReborn(), cycles == 0) << cycles;
    // The draw gives the dead a new life when they have one.
    Draw(*system);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(emitter.particle(i).isDead(), cycles == 1) << cycles;
    system->update(10);
    EXPECT_EQ(emitter.particle(0).isAlive(), cycles == 0) << cycles;
    EXPECT_TRUE(system->active) << cycles << ": a system that is not fading stays on";
  }
}

TEST_F(ParticleSystemTest, AParticleComesAliveAsFarOnAsItsWaitTookIt) {
  zvanim::EmitterModel e = Emitter(1, 1000);
  e.waitInferior = e.waitSuperior = 500;
  e.speed.translate = {{GU(100), 0, 0}, {GU(100), 0, 0}};
  std::unique_ptr<swtParsys> system = Load({e});
  system->setPosition(20, 64, 0);
  system->reset();
  system->update(500);
  const swtParticle& p = system->emitter(0).particle(0);
  EXPECT_EQ(p.state, swtParticle::WAITING);
  std::vector<uint32_t> screen = Draw(*system);
  EXPECT_EQ(Lit(screen, 20, 64), 0) << "a waiting particle is not drawn";
  system->update(1);
  ASSERT_TRUE(p.isAlive());
  EXPECT_NEAR(p.current.translate[0], 50.1f, 0.01f);
  screen = Draw(*system);
  EXPECT_EQ(Lit(screen, 70, 64), 255);
  EXPECT_EQ(Lit(screen, 20, 64), 0);
  EXPECT_EQ(Lit(screen, 75, 64), 0);
}

TEST_F(ParticleSystemTest, ALifeOfZeroEndsWithTheWait) {
  zvanim::EmitterModel e = Emitter(1, 0);
  e.waitInferior = e.waitSuperior = 40;
  e.cycles = 1;
  std::unique_ptr<swtParsys> system = Load({e});
  const swtParticle& p = system->emitter(0).particle(0);
  system->reset();
  system->update(40);
  EXPECT_EQ(p.state, swtParticle::WAITING);
  system->update(1);
  EXPECT_TRUE(p.isDead());
  EXPECT_EQ(p.rebirths, 1);
  EXPECT_FALSE(system->canReborn());
}

TEST_F(ParticleSystemTest, TheFadeTakesAlphaToZeroAtDeath) {
  // Opaque all life long; the last 400 ms fade out.
  zvanim::EmitterModel fading = Emitter(1, 1000);
  fading.fadeInferior = fading.fadeSuperior = 400;
  // A fade longer than the life never starts: alpha goes from start to finish.
  zvanim::EmitterModel tooLong = Emitter(1, 1000);
  tooLong.fadeInferior = tooLong.fadeSuperior = 2000;
  tooLong.finishInferior.alpha = tooLong.finishSuperior.alpha = 0;
  struct Case {
    const zvanim::EmitterModel* emitter;
    int elapsed;
    int alpha;
  } cases[] = {
      {&fading, 300, 255}, {&fading, 600, 255},  {&fading, 800, 127},  {&fading, 990, 6},
      {&fading, 1000, 0},  {&tooLong, 250, 192}, {&tooLong, 500, 128}, {&tooLong, 1000, 0},
  };
  for (const Case& c : cases) {
    std::unique_ptr<swtParsys> system = Load({*c.emitter});
    system->reset();
    system->update(uint32_t(c.elapsed));
    const swtParticle& p = system->emitter(0).particle(0);
    ASSERT_TRUE(p.isAlive()) << c.elapsed;
    EXPECT_NEAR(p.currentColor[3], c.alpha, 1) << c.emitter->fadeSuperior << " ms fade at " << c.elapsed;
    EXPECT_EQ(p.quad[0].mColor.Alpha(), p.currentColor[3]);
  }
}

TEST_F(ParticleSystemTest, FadingOutLetsTheParticlesRunOutAndSwitchesTheSystemOff) {
  std::unique_ptr<swtParsys> system = Load({Emitter(2, 100)});
  swtEmitter& emitter = system->emitter(0);
  system->setPosition(64, 64, 0);
  system->reset();
  system->update(50);
  Draw(*system);
  system->setFade(true);
  system->update(60);
  EXPECT_TRUE(system->active) << "particles were drawn in the last draw";
  const std::vector<uint32_t> screen = Draw(*system);
  EXPECT_EQ(Lit(screen, 64, 64), 0);
  EXPECT_TRUE(emitter.particle(0).isDead()) << "a fading emitter restarts nothing";
  EXPECT_FALSE(system->active);

  // Reset restarts the particles, but the system waits for its owner.
  system->reset();
  EXPECT_EQ(emitter.particle(0).state, swtParticle::WAITING);
  system->update(50);
  EXPECT_EQ(emitter.particle(0).elapsed, 0u) << "an inactive system does not update";
  system->active = true;
  system->update(50);
  EXPECT_TRUE(emitter.particle(0).isAlive());
  EXPECT_EQ(Lit(Draw(*system), 64, 64), 255);

  std::unique_ptr<swtParsys> empty = Load({}, "fx/empty.xml");
  Draw(*empty);
  EXPECT_FALSE(empty->active) << "a system without emitters switches itself off at once";
}

TEST_F(ParticleSystemTest, OnlyLinkedParticlesFollowTheSystemOnceAlive) {
  for (bool linked : {false, true}) {
    zvanim::EmitterModel e = Emitter(1, 10000);
    e.elinked = linked;
    std::unique_ptr<swtParsys> system = Load({e});
    system->setPosition(30, 64, 0);
    system->reset();
    system->update(10);
    system->setPosition(90, 64, 0);
    const std::vector<uint32_t> screen = Draw(*system);
    EXPECT_EQ(Lit(screen, 30, 64), linked ? 0 : 255) << linked;
    EXPECT_EQ(Lit(screen, 90, 64), linked ? 255 : 0) << linked;
  }
}

TEST_F(ParticleSystemTest, TwoEmittersOfOneDefinitionDrawTheSameSequence) {
  zvanim::EmitterModel e = Emitter(12, 0, 4);
  e.lifeInferior = 200;
  e.lifeSuperior = 800;
  e.waitSuperior = 300;
  // Each emitter's particles stay within 26 pixels of it.
  e.position.translate = {{GU(-12), GU(-40), 0}, {GU(12), GU(40), 0}};
  e.speed.translate = {{GU(-10), GU(-10), 0}, {GU(10), GU(10), 0}};
  e.startInferior = {0.3f, 0.3f, 0.3f, 1};
  zvanim::EmitterModel left = e, right = e;
  left.translate.x = GU(-32);
  right.translate.x = GU(32);
  std::unique_ptr<swtParsys> system = Load({left, right});
  system->setPosition(64, 64, 0);
  system->reset();

  // The first particle's start is the engine generator's first word.
  QL51::TRandom reference;
  const float u = float(double(reference.Rand32()) / 4294967296.0);
  EXPECT_NEAR(system->emitter(0).particle(0).startTransform.translate[0], -12 + u * 24, 1e-3);

  std::vector<uint32_t> screen;
  for (int frame = 0; frame < 40; ++frame) {
    system->update(16);
    screen = Draw(*system);
    for (int i = 0; i < 12; ++i) {
      const swtParticle& a = system->emitter(0).particle(i);
      const swtParticle& b = system->emitter(1).particle(i);
      ASSERT_EQ(a.state, b.state) << frame << "/" << i;
      ASSERT_EQ(a.current.translate[0], b.current.translate[0]) << frame << "/" << i;
      ASSERT_EQ(a.current.translate[1], b.current.translate[1]) << frame << "/" << i;
      ASSERT_EQ(a.quad[0].mColor, b.quad[0].mColor) << frame << "/" << i;
    }
  }
  int lit = 0, differing = 0;
  for (int y = 0; y < kScreen; ++y) {
    for (int x = 0; x < 64; ++x) {
      const int l = Red(At(screen, x, y)), r = Red(At(screen, x + 64, y));
      lit += l > 0;
      differing += std::abs(l - r) > 16;
    }
  }
  EXPECT_GT(lit, 20) << "the particles are on the screen";
  EXPECT_LE(differing, 2) << "the right half repeats the left";
}

TEST_F(ParticleSystemTest, TheDestinationFactorChoosesTheBlend) {
  struct Case {
    const char* dst;
    QL51::TEffect::EBlendMode before;
    int red;
  } cases[] = {
      {"one", QL51::TEffect::kBlendAlpha, 204},
      {"OneMinusSrcAlpha", QL51::TEffect::kBlendAdditive, 102},
      {"dstcolor", QL51::TEffect::kBlendAdditive, 204},
      {"dstcolor", QL51::TEffect::kBlendAlpha, 102},
  };
  for (const Case& c : cases) {
    // Two equal squares over each other, 40 % red.
    zvanim::EmitterModel e = Emitter(2, 1000, 10);
    e.dst = c.dst;
    e.startInferior = e.startSuperior = e.finishInferior = e.finishSuperior = {0.4f, 0, 0, 1};
    std::unique_ptr<swtParsys> system = Load({e});
    system->setPosition(64, 64, 0);
    system->reset();
    system->update(10);
    const std::vector<uint32_t> screen = DrawAndRead([&] {
      QL51::TRenderer::GetInstance()->GetDefault2dEffect()->SetBlendMode(c.before);
      system->draw();
    });
    EXPECT_NEAR(Red(At(screen, 64, 64)), c.red, 2) << c.dst;
    EXPECT_EQ(QL51::TRenderer::GetInstance()->GetDefault2dEffect()->GetBlendMode(), QL51::TEffect::kBlendAlpha);
  }
}

TEST_F(ParticleSystemTest, ColoursAndTimesAreCutToTheirBytes) {
  zvanim::EmitterModel e = Emitter(1, 70000);
  e.startInferior = e.startSuperior = {0.5f, 1.0f, 2.0f, 255.0f};
  std::unique_ptr<swtParsys> system = Load({e});
  system->reset();
  const swtParticle& p = system->emitter(0).particle(0);
  EXPECT_EQ(p.startColor[0], 127);
  EXPECT_EQ(p.startColor[1], 255);
  EXPECT_EQ(p.startColor[2], 254) << "2.0 x 255 = 510, whose low byte is 254";
  EXPECT_EQ(p.startColor[3], 1) << "255.0 x 255 = 65025, whose low byte is 1";
  EXPECT_EQ(p.life, 70000u - 65536u);
}

// An emitter gets the count its file gives, bounded by what the system may
// still hold (two thousand sparks: what an effect may draw without slowing
// the frames), with a line naming the count written; a negative
// count gives none, with a line. Each line is said once per file read.
TEST_F(ParticleSystemTest, CountsAreBoundedByTheSystemsRoomAndANegativeOneIsSaid) {
  ASSERT_EQ(uint32_t(swtParsys::kMaxParticles), 2048u);
  const struct {
    std::vector<int> written;
    std::vector<int> got;
    const char* said;
  } cases[] = {
      {{100000000}, {2048}, "100000000 particles are more than the system may hold; it gets 2048"},
      {{65535}, {2048}, "65535 particles are more than the system may hold; it gets 2048"},
      {{2049}, {2048}, "2049 particles are more than the system may hold; it gets 2048"},
      {{2048}, {2048}, nullptr},
      {{2044, 5}, {2044, 4}, "5 particles are more than the system may hold; it gets 4"},
      {{-1, 3}, {0, 3}, "a count of -1 particles cannot be; it gets none"},
      {{0, 3}, {0, 3}, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.written[0]);
    std::vector<zvanim::EmitterModel> emitters;
    for (int count : c.written) emitters.push_back(Emitter(count, 1000));
    zvtest::DebugCapture capture;
    std::unique_ptr<swtParsys> system = Load(emitters);
    ASSERT_EQ(system->emitterCount(), int(c.got.size()));
    for (size_t i = 0; i < c.got.size(); ++i) EXPECT_EQ(int(system->emitter(int(i)).getCount()), c.got[i]);
    EXPECT_EQ(capture.Count("particles are more than") + capture.Count("particles cannot be"), c.said ? 1u : 0u)
        << capture.Text();
    if (c.said) {
      EXPECT_EQ(capture.Count(c.said), 1u) << capture.Text();
    }
    // Its frames say nothing more.
    system->active = true;
    system->reset();
    for (int frame = 0; frame < 5; ++frame) system->update(16);
    EXPECT_EQ(capture.Count("particle"), c.said ? 1u : 0u) << capture.Text();
  }
}

TEST_F(ParticleSystemTest, NamesAndPathsOfAnyLengthFindTheirTexture) {
  // A folder in the emitter's name and a texture name far longer than a
  // 33-byte name or a 127-character path.
  const std::string folder(90, 'f');
  const std::string texture(140, 't');
  mkdir(UserPath("fx/" + folder).c_str(), 0755);
  Save("fx/" + folder + "/" + texture + ".png", 8, 8, std::vector<uint32_t>(64, 0xFFFFFFFFu));
  zvanim::EmitterModel e = Emitter(1, 1000);
  e.name = folder + "/" + std::string(60, 'n');
  e.texture = texture + ".tga";
  std::unique_ptr<swtParsys> system = Load({e});
  ASSERT_EQ(system->emitterCount(), 1);
  EXPECT_EQ(system->emitter(0).getName(), e.name);
  EXPECT_EQ(system->emitter(0).getTextureName(), e.texture);
  system->setPosition(64, 64, 0);
  system->reset();
  system->update(10);
  EXPECT_EQ(Lit(Draw(*system), 64, 64), 255);
}

TEST_F(ParticleSystemTest, AFileThatCannotBeReadKeepsTheEmittersAndAMissingTextureDrawsNothing) {
  std::unique_ptr<swtParsys> system = Load({Emitter(1, 1000)});
  {
    zvtest::DebugCapture capture;
    EXPECT_FALSE(system->loadFromXMLFile(Put("fx/broken.xml", "<parsys><emitter name='x'>").c_str()));
    EXPECT_EQ(capture.Lines().size(), 1u) << capture.Text();
  }
  ASSERT_EQ(system->emitterCount(), 1);
  EXPECT_EQ(system->emitter(0).getTextureName(), "dot.png");

  zvanim::EmitterModel e = Emitter(1, 1000);
  e.texture = "nowhere.png";
  zvtest::DebugCapture capture;
  std::unique_ptr<swtParsys> blind = Load({e}, "fx/blind.xml");
  EXPECT_EQ(capture.Count("texture user:fx/nowhere not found"), 1u) << capture.Text();
  blind->setPosition(64, 64, 0);
  blind->reset();
  blind->update(10);
  EXPECT_EQ(Lit(Draw(*blind), 64, 64), 0);
  EXPECT_TRUE(blind->active) << "its particles still live";
}

// Loading turns the file's y up into the screen's y down, for the start,
// speed and acceleration ranges of translate and centre alike.
TEST_F(ParticleSystemTest, LoadingTurnsTheRangesYDownwards) {
  zvanim::EmitterModel e = Emitter(1, 1000);
  e.position.translate = {{GU(10), GU(20), 0}, {GU(10), GU(30), 0}};
  e.position.center = {{GU(3), GU(4), 0}, {GU(3), GU(4), 0}};
  e.speed.translate = {{GU(-7), GU(-8), 0}, {GU(-7), GU(-8), 0}};
  e.acceleration.center = {{0, GU(5), 0}, {0, GU(5), 0}};
  std::unique_ptr<swtParsys> system = Load({e});
  const swtEmitter& emitter = system->emitter(0);
  EXPECT_NEAR(emitter.range(swtEmitter::RANGE_POSITION, 0).translate[0], 10, 1e-3);
  EXPECT_NEAR(emitter.range(swtEmitter::RANGE_POSITION, 0).translate[1], -20, 1e-3);
  EXPECT_NEAR(emitter.range(swtEmitter::RANGE_POSITION, 1).translate[1], -30, 1e-3);
  EXPECT_NEAR(emitter.range(swtEmitter::RANGE_POSITION, 0).center[1], -4, 1e-3);
  EXPECT_NEAR(emitter.range(swtEmitter::RANGE_SPEED, 1).translate[1], 8, 1e-3);
  EXPECT_NEAR(emitter.range(swtEmitter::RANGE_ACCELERATION, 0).center[1], -5, 1e-3);
}

// The file's "initlinkstart" flags are crossed: "center" makes the speed's
// translate the start's translate, "translate" makes the speed's centre the
// start's centre; an unlinked speed is drawn from its own range.
TEST_F(ParticleSystemTest, TheStartLinksOfCentreAndTranslateAreCrossed) {
  zvanim::EmitterModel e = Emitter(1, 1000);
  e.position.translate = {{GU(10), GU(20), 0}, {GU(10), GU(20), 0}};
  e.position.center = {{GU(3), GU(4), 0}, {GU(3), GU(4), 0}};
  e.speed.translate = {{GU(-7), GU(-8), 0}, {GU(-7), GU(-8), 0}};
  e.speed.center = {{GU(-9), GU(-6), 0}, {GU(-9), GU(-6), 0}};
  for (bool centreFlag : {true, false}) {
    e.linkCenter = centreFlag;
    e.linkTranslate = !centreFlag;
    std::unique_ptr<swtParsys> system = Load({e});
    system->reset();
    const swtParticle& p = system->emitter(0).particle(0);
    const float* translateSpeed = centreFlag ? p.startTransform.translate : system->emitter(0).range(1, 0).translate;
    const float* centreSpeed = centreFlag ? system->emitter(0).range(1, 0).center : p.startTransform.center;
    for (int i = 0; i < 2; ++i) {
      EXPECT_FLOAT_EQ(p.speed.translate[i], translateSpeed[i]) << "centre flag " << centreFlag << " axis " << i;
      EXPECT_FLOAT_EQ(p.speed.center[i], centreSpeed[i]) << "centre flag " << centreFlag << " axis " << i;
    }
    EXPECT_NEAR(centreFlag ? p.speed.translate[1] : p.speed.center[1], centreFlag ? -20 : -4, 1e-3);
  }
}

// start + (speed + acceleration / 2 * t) * t, t in seconds.
TEST_F(ParticleSystemTest, AParticleMovesByItsSpeedAndHalfItsAccelerationTimesTheTime) {
  zvanim::EmitterModel e = Emitter(1, 5000);
  e.position.translate = {{GU(4), 0, 0}, {GU(4), 0, 0}};
  e.speed.translate = {{GU(10), 0, 0}, {GU(10), 0, 0}};
  e.acceleration.translate = {{GU(40), 0, 0}, {GU(40), 0, 0}};
  std::unique_ptr<swtParsys> system = Load({e});
  system->reset();
  system->update(2000);
  const swtParticle& p = system->emitter(0).particle(0);
  ASSERT_TRUE(p.isAlive());
  EXPECT_NEAR(p.current.translate[0], 4 + 10 * 2 + 0.5f * 40 * 4, 1e-2);
}

// A particle that follows its path turns to point from its start towards
// where it is, moving left as well as right: a long thin bar lies along
// the line it travelled.
TEST_F(ParticleSystemTest, APathFollowingParticlePointsAlongItsPathWhicheverWayItGoes) {
  for (float sx : {1.0f, -1.0f}) {
    zvanim::EmitterModel e = Emitter(1, 10000);
    e.folltray = true;
    e.position.scale = {{GU(24), GU(4), 1}, {GU(24), GU(4), 1}};
    e.speed.translate = {{GU(100 * sx), GU(50), 0}, {GU(100 * sx), GU(50), 0}};
    std::unique_ptr<swtParsys> system = Load({e});
    system->setPosition(64, 64, 0);
    system->reset();
    system->update(300);
    const swtParticle& p = system->emitter(0).particle(0);
    const float dx = p.current.translate[0] - p.startTransform.translate[0];
    const float dy = p.current.translate[1] - p.startTransform.translate[1];
    ASSERT_NEAR(dx, 30 * sx, 1e-3);
    // The lit pixels' long axis, as a line (modulo 180 degrees), against
    // the line travelled.
    const std::vector<uint32_t> screen = Draw(*system);
    double n = 0, mx = 0, my = 0, xx = 0, yy = 0, xy = 0;
    for (int y = 0; y < kScreen; ++y) {
      for (int x = 0; x < kScreen; ++x) {
        if (!Lit(screen, x, y)) continue;
        n += 1, mx += x, my += y, xx += double(x) * x, yy += double(y) * y, xy += double(x) * y;
      }
    }
    ASSERT_GT(n, 40) << sx;
    mx /= n, my /= n;
    const double axis = 0.5 * std::atan2(2 * (xy / n - mx * my), (xx / n - mx * mx) - (yy / n - my * my));
    double apart = std::fmod(std::fabs(axis - std::atan(double(dy) / double(dx))), 3.14159265);
    apart = std::min(apart, 3.14159265 - apart);
    EXPECT_LT(apart * 180 / 3.14159265, 8) << "moving " << (sx > 0 ? "right" : "left");
  }
}
}  // namespace
