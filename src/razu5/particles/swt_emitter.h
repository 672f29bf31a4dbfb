#pragma once
// One emitter of a particle system: its particles, texture, blend, placement
// and the ranges every new particle is drawn from with the emitter's own
// random generator (default-seeded, so emitters built alike draw alike).

#include <boost/shared_ptr.hpp>
#include <cstdint>
#include <string>
#include <vector>

#include "razu5/particles/swt_particle.h"
#include "razu5/particles/swt_transform.h"
#include "zv/random.h"
#include "zv/texture.h"

struct stEmitter;
struct stPosition;

class swtEmitter {
 public:
  enum eLink : uint8_t { LINK_TRANSLATE = 1, LINK_ROTATE = 2, LINK_CENTER = 4, LINK_SCALE = 8 };
  enum eRange { RANGE_POSITION = 0, RANGE_SPEED = 1, RANGE_ACCELERATION = 2 };
  // Indexes of the colour and time bounds.
  enum { START_INF = 0, START_SUP = 1, FINISH_INF = 2, FINISH_SUP = 3 };
  enum { WAIT_INF = 0, WAIT_SUP = 1, LIFE_INF = 2, LIFE_SUP = 3, FADE_INF = 4, FADE_SUP = 5 };

  swtEmitter();
  ~swtEmitter();
  swtEmitter(const swtEmitter&) = delete;
  swtEmitter& operator=(const swtEmitter&) = delete;

  // Builds the emitter from its definition; `path` is the definition file's
  // folder followed by the emitter's name, and the texture is looked for in
  // that folder. At most `maxParticles` particles are made.
  void mapFrom(const stEmitter& definition, const std::string& path, uint32_t maxParticles);
  // Every particle restarts its lives and begins its wait; fading stops.
  void start();
  void update(uint32_t ms);
  // Draws the living particles in the renderer's 2D block (the caller's)
  // and gives dead ones that have lives left a new life, unless fading.
  // Without a 2D block nothing reaches the renderer; the lives go on.
  void draw();
  // One particle under the world matrix the current draw began with.
  void drawParticle(int index);
  // Draws particle `index` anew from the ranges and starts it.
  void setParticle(int index);
  void createParticles(uint16_t count);
  void deleteParticles();
  // The definition's inferior and superior bounds into the range pair.
  static void mapTransform(sTransform pair[2], const stPosition& position);
  void setFade(bool on) { mFade = on; }
  // Fading and nothing drawn in the last draw.
  bool isFinishFade() const { return mFade && mFinished; }
  bool canReborn() const { return mCanReborn; }
  // Screen y grows downwards: the y of every translate and centre range.
  void invertY();

  const std::string& getName() const { return mName; }
  const std::string& getTextureName() const { return mTextureName; }
  uint16_t getCount() const { return mCount; }
  swtParticle& particle(int index) { return mParticles[size_t(index)]; }
  const swtParticle& particle(int index) const { return mParticles[size_t(index)]; }
  sTransform& placement() { return mPlacement; }
  const sTransform& range(int which, int bound) const { return mRanges[which][bound]; }
  // RGBA bytes of START_INF ... FINISH_SUP.
  const uint8_t* colorBound(int which) const { return mColors[which]; }
  // Milliseconds of WAIT_INF ... FADE_SUP.
  uint16_t timeBound(int which) const { return mTimes[which]; }
  uint8_t getCycles() const { return mCycles; }
  int32_t getDst() const { return mDst; }
  QL51::TRandom& random() { return mRandom; }

 private:
  // The particle's corners under `matrix`, handed to the renderer.
  void emitQuad(const swtParticle& particle, const QL51::TMat4& matrix);

  std::vector<swtParticle> mParticles;
  boost::shared_ptr<QL51::TTexture> mTexture;
  // The renderer's world matrix when the current draw began.
  QL51::TMat4 mWorld;
  bool mDrawing = false;
  swtTransform mTool;
  bool mFade = false;
  bool mFinished = true;
  bool mCanReborn = false;
  QL51::TRandom mRandom;
  std::string mName;
  std::string mTextureName;
  uint16_t mCount = 0;
  int32_t mEqu = 0, mSrc = 6, mDst = 7;
  sTransform mPlacement;
  bool mFolltray = false;
  bool mElinked = false;
  uint8_t mLinks = 0;
  uint8_t mCycles = 0;
  uint8_t mColors[4][4];
  uint16_t mTimes[6];
  sTransform mRanges[3][2];
};
