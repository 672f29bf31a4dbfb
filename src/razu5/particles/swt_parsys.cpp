/*
 * Turns a parsed particle definition into emitters and runs them as one system. Each frame, update
 * advances the emitters and notes whether one can still be reborn, then draw renders them and
 * switches the system off once all have faded. Position and fade reach only the emitters present
 * at the call, so set both after loading.
 */
#include "razu5/particles/swt_parsys.h"

#include "razu5/particles/particle_paths.h"

swtParsys::swtParsys() = default;

swtParsys::~swtParsys() { deleteAll(); }

bool swtParsys::loadFromXMLFile(const QL51::str& path) {
  stParsys definition;
  if (!definition.loadFromFile(path)) return false;
  // Without this the new emitters would join the old ones, as mapFrom only appends.
  deleteAll();
  mapFrom(definition, path.get_utf8());
  invertY();
  return true;
}

void swtParsys::mapFrom(const stParsys& definition, const std::string& path) {
  mProjection = definition.projection;
  const std::string folder = extractFilePath(path);
  uint32_t budget = kMaxParticles;
  for (const stEmitter& e : definition.emitters) {
    std::unique_ptr<swtEmitter> emitter(new swtEmitter());
    emitter->mapFrom(e, folder + e.name.get_utf8(), budget);
    // Emitters share one allowance in the definition's order: if the first holds 1500 of the 2048,
    // the second is offered 548.
    budget -= emitter->getCount();
    mEmitters.push_back(std::move(emitter));
  }
}

void swtParsys::invertY() {
  for (auto& emitter : mEmitters) emitter->invertY();
}

void swtParsys::reset() {
  mCanReborn = true;
  mAllFaded = false;
  for (auto& emitter : mEmitters) emitter->start();
}

void swtParsys::setPosition(float x, float y, float z) {
  mPosition[0] = x;
  mPosition[1] = y;
  mPosition[2] = z;
  for (auto& emitter : mEmitters) swtTransform::setCenter(emitter->placement(), x, y, z);
}

void swtParsys::setFade(bool on) {
  mFade = on;
  for (auto& emitter : mEmitters) emitter->setFade(on);
}

void swtParsys::update(uint32_t ms) {
  if (!active) return;
  mCanReborn = false;
  for (auto& emitter : mEmitters) {
    emitter->update(ms);
    mCanReborn = mCanReborn || emitter->canReborn();
  }
}

void swtParsys::draw() {
  if (!active || !visible) return;
  // Starts true, so a system without emitters goes inactive at its first draw.
  mAllFaded = true;
  for (auto& emitter : mEmitters) {
    emitter->draw();
    mAllFaded = mAllFaded && emitter->isFinishFade();
  }
  active = !mAllFaded;
}

void swtParsys::deleteAll() { mEmitters.clear(); }
