#pragma once
// A particle system read from an XML particle file: its emitters, a
// position that moves them, an on/off flag owners may set directly and a
// fade request that lets every particle run out. Owners call update(ms) and
// draw() once per frame, draw inside the renderer's 2D block.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "razu5/particles/st_parsys.h"
#include "razu5/particles/swt_emitter.h"

class swtParsys {
 public:
  // The most particles one system holds, over all its emitters: far more
  // than any effect of the game draws at once (a few dozen sparks), few
  // enough that a file asking for tens of thousands cannot slow the frames.
  static const uint32_t kMaxParticles = 2048;

  swtParsys();
  ~swtParsys();
  swtParsys(const swtParsys&) = delete;
  swtParsys& operator=(const swtParsys&) = delete;

  // Replaces the emitters by the file's; false, with the emitters kept, when
  // the file cannot be read.
  bool loadFromXMLFile(const QL51::str& path);
  void mapFrom(const stParsys& definition, const std::string& path);
  // Screen y grows downwards: flips the particles' ranges of every emitter.
  void invertY();
  // Every emitter starts again from its beginning; the active flag is left.
  void reset();
  // Stores the position and makes it every emitter's centre.
  void setPosition(float x, float y, float z);
  // While on, dead particles stay dead, so the system runs out.
  void setFade(bool on);
  void update(uint32_t ms);
  // Switches the system off when every emitter is fading and none drew.
  void draw();
  // Whether any particle had a life left at the last update.
  bool canReborn() const { return mCanReborn; }
  void deleteAll();

  int emitterCount() const { return int(mEmitters.size()); }
  swtEmitter& emitter(int index) { return *mEmitters[size_t(index)]; }
  const stProjection& getProjection() const { return mProjection; }
  bool getFade() const { return mFade; }
  const float* getPosition() const { return mPosition; }

  // update and draw do nothing while off.
  bool active = true;
  // draw draws only while visible.
  bool visible = true;

 private:
  std::vector<std::unique_ptr<swtEmitter>> mEmitters;
  bool mFade = false;
  bool mAllFaded = false;
  bool mCanReborn = false;
  float mPosition[3] = {0, 0, 0};
  stProjection mProjection;
};
