/*
 * Runs one particle emitter from its definition to the renderer. mapFrom copies the definition
 * into compact ranges and makes the particles, start draws each particle's values from those
 * ranges, and update and draw then carry the lives on: update passes the time to the particles,
 * draw shows the living and renews the dead. Rebirth therefore depends on draw being called, even
 * when nothing can be shown. Changes to the ranges, such as invertY, belong after mapFrom and
 * before start, because a particle reads them only when it is set up.
 */
#include "razu5/particles/swt_emitter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "razu5/particles/particle_paths.h"
#include "razu5/particles/st_parsys.h"
#include "zv/diagnostic.h"
#include "zv/effect.h"
#include "zv/renderer.h"
#include "zv/str_format.h"

namespace {

void copy3(float out[3], const stVector3D& v) {
  out[0] = v.x;
  out[1] = v.y;
  out[2] = v.z;
}

}  // namespace

swtEmitter::swtEmitter() {
  swtTransform::reset(mPlacement);
  for (auto& pair : mRanges) {
    swtTransform::reset(pair[0]);
    swtTransform::reset(pair[1]);
  }
  // The four RGBA bounds lie together in memory, so one fill of 16 bytes makes them all opaque
  // white. Neither array has an initialiser in the class, so both must be filled here.
  std::fill(&mColors[0][0], &mColors[0][0] + 16, uint8_t(255));
  std::fill(mTimes, mTimes + 6, uint16_t(0));
}

swtEmitter::~swtEmitter() { deleteParticles(); }

void swtEmitter::mapFrom(const stEmitter& definition, const std::string& path, uint32_t maxParticles) {
  mName = definition.name.get_utf8();
  mTextureName = definition.texture.get_utf8();
  mEqu = definition.blend.equ;
  mSrc = definition.blend.src;
  mDst = definition.blend.dst;
  const stParticle& particle = definition.particle;
  // The count as written, bounded by what the system may still hold and by
  // what an emitter's count holds (16 bits); a negative one gives none. Each
  // is said once, as the file is read.
  const uint32_t limit = std::min<uint32_t>(maxParticles, UINT16_MAX);
  const uint32_t count = particle.count > 0 ? uint32_t(particle.count) : 0;
  if (particle.count < 0) {
    QL51::zvWriteWarning(QL51::str::getFormatted(
        "particle emitter %s: a count of %d particles cannot be; it gets none", mName.c_str(), int(particle.count)));
  } else if (count > limit) {
    QL51::zvWriteWarning(
        QL51::str::getFormatted("particle emitter %s: %u particles are more than the system may hold; it gets %u",
                                mName.c_str(), count, limit));
  }
  // The cast loses nothing because limit is at most 65535. A count of 80 with room for 50 gives
  // 50.
  mCount = uint16_t(std::min(count, limit));
  mFolltray = particle.folltray;
  mElinked = particle.elinked;
  mCycles = uint8_t(particle.cycles);
  mLinks =
      uint8_t((particle.initlinkstart.center ? LINK_TRANSLATE : 0) | (particle.initlinkstart.rotate ? LINK_ROTATE : 0) |
              (particle.initlinkstart.translate ? LINK_CENTER : 0) | (particle.initlinkstart.scale ? LINK_SCALE : 0));
  particle.color.start.inferior.writeToArrayc(mColors[START_INF]);
  particle.color.start.superior.writeToArrayc(mColors[START_SUP]);
  particle.color.finish.inferior.writeToArrayc(mColors[FINISH_INF]);
  particle.color.finish.superior.writeToArrayc(mColors[FINISH_SUP]);
  const stTimeRange* times[3] = {&particle.time.wait, &particle.time.life, &particle.time.fade};
  for (int i = 0; i < 3; ++i) {
    // The order wait, life, fade, each as lower then upper bound, has to match WAIT_INF to
    // FADE_SUP. Only 16 bits are kept: bounds up to 65535 ms hold as written, while 70000 becomes
    // 4464.
    mTimes[2 * i] = uint16_t(times[i]->inferior);
    mTimes[2 * i + 1] = uint16_t(times[i]->superior);
  }

  deleteParticles();
  // The new particles hold only default values until start sets them up from the ranges.
  createParticles(mCount);

  swtTransform::setTranslate(mPlacement, definition.translate.x, definition.translate.y, definition.translate.z);
  swtTransform::setRotate(mPlacement, definition.rotate.x, definition.rotate.y, definition.rotate.z);
  swtTransform::setScale(mPlacement, definition.scale.x, definition.scale.y, definition.scale.z);
  swtTransform::setCenter(mPlacement, definition.center.x, definition.center.y, definition.center.z);

  mapTransform(mRanges[RANGE_POSITION], particle.transform.position);
  mapTransform(mRanges[RANGE_SPEED], particle.transform.initialspeed);
  mapTransform(mRanges[RANGE_ACCELERATION], particle.transform.acceleration);

  // The texture lies in the definition's folder, extended by any folder
  // part of the emitter's name; the engine picks the file's extension.
  const std::string texture = extractFilePath(path) + extractFileNameOnly(mTextureName);
  // With path "fx/rain" and texture "drop.png" the name asked for is "fx/drop". Without a texture
  // the emitter still works, but draw leaves mDrawing false.
  mTexture = QL51::TTexture::Get(texture.c_str());
  if (!mTexture) {
    QL51::zvWriteWarning(QL51::str::getFormatted(
        "particle emitter %s: texture %s not found; its particles are not drawn", mName.c_str(), texture.c_str()));
  }
}

void swtEmitter::createParticles(uint16_t count) {
  mParticles.assign(count, swtParticle());
  // Each particle is handed the address of this emitter's own mTool, one reason the emitter must
  // not be copied or moved.
  for (swtParticle& particle : mParticles) particle.setClsTransform(&mTool);
}

void swtEmitter::deleteParticles() { mParticles.clear(); }

void swtEmitter::mapTransform(sTransform pair[2], const stPosition& position) {
  // Rows are the lower and upper bound; the columns must keep the order in which the loop below
  // copies them.
  const stVector3D* bounds[2][4] = {
      {&position.translate.inferior, &position.rotate.inferior, &position.scale.inferior, &position.center.inferior},
      {&position.translate.superior, &position.rotate.superior, &position.scale.superior, &position.center.superior}};
  for (int b = 0; b < 2; ++b) {
    copy3(pair[b].translate, *bounds[b][0]);
    copy3(pair[b].rotate, *bounds[b][1]);
    copy3(pair[b].scale, *bounds[b][2]);
    copy3(pair[b].center, *bounds[b][3]);
  }
}

void swtEmitter::invertY() {
  for (auto& pair : mRanges) {
    for (sTransform& bound : pair) {
      // Both bounds change sign, so a range of -10 to 20 becomes 10 to -20 with its lower bound
      // now the larger. setParticle interpolates between them and copes with either order. A
      // second call undoes the first, and mPlacement is not touched.
      bound.translate[1] = -bound.translate[1];
      bound.center[1] = -bound.center[1];
    }
  }
}

void swtEmitter::start() {
  for (size_t i = 0; i < mParticles.size(); ++i) {
    mParticles[i].reset();
    setParticle(int(i));
  }
  mFade = false;
  // Holds until a draw meets a living particle.
  mFinished = true;
}

void swtEmitter::setParticle(int index) {
  swtParticle& p = mParticles[size_t(index)];
  // Each component is drawn uniformly between its bounds, x, y and z in turn.
  auto draw3 = [this](float out[3], const float inf[3], const float sup[3]) {
    for (int i = 0; i < 3; ++i) {
      // A 32-bit number divided by 2^32 gives u from 0 up to but not including 1. A draw of
      // 2147483648 gives u = 0.5, so bounds 10 and 20 yield 15. Equal bounds return that value but
      // still use up a number.
      const double u = double(mRandom.Rand32()) * (1.0 / 4294967296.0);
      out[i] = float(double(inf[i]) + u * (double(sup[i]) - double(inf[i])));
    }
  };
  // A linked speed repeats the start value instead of being drawn: a start translate of (3, 4, 0)
  // also becomes the speed. It uses up no random numbers, so setting a link shifts every later
  // draw.
  auto drawOrCopy = [&draw3](bool linked, float out[3], const float inf[3], const float sup[3], const float from[3]) {
    if (linked) {
      std::copy(from, from + 3, out);
    } else {
      draw3(out, inf, sup);
    }
  };
  const sTransform* pos = mRanges[RANGE_POSITION];
  const sTransform* spd = mRanges[RANGE_SPEED];
  const sTransform* acc = mRanges[RANGE_ACCELERATION];
  sTransform& s = p.startTransform;
  // The start values must come first, since the linked speeds below copy them. The sequence of
  // draws is also part of the result: the generator is default-seeded, and reordering these lines
  // would change how every emitter looks.
  draw3(s.translate, pos[0].translate, pos[1].translate);
  draw3(s.rotate, pos[0].rotate, pos[1].rotate);
  draw3(s.center, pos[0].center, pos[1].center);
  draw3(s.scale, pos[0].scale, pos[1].scale);
  drawOrCopy(mLinks & LINK_TRANSLATE, p.speed.translate, spd[0].translate, spd[1].translate, s.translate);
  drawOrCopy(mLinks & LINK_ROTATE, p.speed.rotate, spd[0].rotate, spd[1].rotate, s.rotate);
  drawOrCopy(mLinks & LINK_CENTER, p.speed.center, spd[0].center, spd[1].center, s.center);
  drawOrCopy(mLinks & LINK_SCALE, p.speed.scale, spd[0].scale, spd[1].scale, s.scale);
  draw3(p.acceleration.translate, acc[0].translate, acc[1].translate);
  draw3(p.acceleration.rotate, acc[0].rotate, acc[1].rotate);
  draw3(p.acceleration.center, acc[0].center, acc[1].center);
  draw3(p.acceleration.scale, acc[0].scale, acc[1].scale);
  for (int c = 0; c < 4; ++c)
    p.startColor[c] = uint8_t(mRandom.RandRange(mColors[START_INF][c], mColors[START_SUP][c]));
  // Channels are drawn independently, so the colour may be a mix that lies on no straight line
  // between its two bounds.
  for (int c = 0; c < 4; ++c) {
    p.finishColor[c] = uint8_t(mRandom.RandRange(mColors[FINISH_INF][c], mColors[FINISH_SUP][c]));
  }
  p.wait = uint16_t(mRandom.RandRange(mTimes[WAIT_INF], mTimes[WAIT_SUP]));
  p.life = uint16_t(mRandom.RandRange(mTimes[LIFE_INF], mTimes[LIFE_SUP]));
  p.fade = uint16_t(mRandom.RandRange(mTimes[FADE_INF], mTimes[FADE_SUP]));
  p.cycles = mCycles;
  // Comes last, once every value of the new life is in place.
  p.start();
}

void swtEmitter::update(uint32_t ms) {
  mCanReborn = false;
  for (swtParticle& p : mParticles) {
    // Kept from before the update so that the step into ALIVE can be told from already being
    // alive; otherwise the snapshot would be renewed every time and the particle would follow the
    // emitter. A placement meant for a new particle must be set before this call.
    const uint8_t before = p.state;
    p.update(ms);
    // A particle that has just come alive keeps the placement the emitter
    // has now, unless it follows the emitter.
    if (p.state == swtParticle::ALIVE && before != swtParticle::ALIVE && !mElinked) p.emitterSnapshot = mPlacement;
    mCanReborn = mCanReborn || p.canReborn();
  }
}

void swtEmitter::draw() {
  QL51::TRenderer* renderer = QL51::TRenderer::Exists() ? QL51::TRenderer::GetInstance() : nullptr;
  // False here only stops output; the loop below still tracks and renews the particles. A missing
  // or unsuitable effect clears it later.
  mDrawing = renderer && renderer->In2d() && mTexture;
  boost::shared_ptr<QL51::TEffect> effect;
  if (mDrawing) {
    renderer->SetOrthogonalProjection(100.0f, -100.0f);
    effect = renderer->GetDefault2dEffect();
    QL51::TBasicEffect* basic = effect ? effect->GetCast<QL51::TBasicEffect>() : nullptr;
    mDrawing = basic != nullptr;
    if (basic) {
      // Only the destination factor chooses the mode. Values other than 1 and 7 leave the effect's
      // mode as it is.
      if (mDst == 1) effect->SetBlendMode(QL51::TEffect::kBlendAdditive);
      if (mDst == 7) effect->SetBlendMode(QL51::TEffect::kBlendAlpha);
      basic->SetTexture(mTexture);
    }
  }
  // The corners are placed here, world matrix included, so that the
  // renderer can batch every particle under an identity world matrix.
  mWorld = mDrawing ? renderer->GetWorldMatrix() : QL51::TMat4();
  const bool ownWorld = mDrawing && mWorld != QL51::TMat4::IDENTITY;
  // The corners are already multiplied by mWorld in emitQuad, so leaving it set would apply it
  // twice.
  if (ownWorld) renderer->SetWorldMatrix(QL51::TMat4());
  // Assumed finished until a living particle is met, whether or not it can be drawn; isFinishFade
  // relies on this.
  mFinished = true;
  for (size_t i = 0; i < mParticles.size(); ++i) {
    swtParticle& p = mParticles[i];
    if (p.isAlive()) {
      drawParticle(int(i));
      mFinished = false;
    } else if (p.isDead() && p.canReborn() && !mFade) {
      // A renewed particle is not drawn in this pass; it is looked at again in the next one. While
      // fading nothing is renewed, so the living run out and isFinishFade can become true.
      setParticle(int(i));
    }
  }
  if (ownWorld) renderer->SetWorldMatrix(mWorld);
  // Puts the renderer's default effect back to alpha blending, so additive mode does not carry
  // over to whatever is drawn next.
  if (effect) effect->SetBlendMode(QL51::TEffect::kBlendAlpha);
  mDrawing = false;
}

void swtEmitter::drawParticle(int index) {
  // mDrawing is true only inside draw, so a call from elsewhere does nothing. It also vouches for
  // the renderer that emitQuad uses without a check.
  if (!mDrawing) return;
  const swtParticle& p = mParticles[size_t(index)];
  QL51::TMat4 m = mWorld;
  // The matrix steps from here on do not commute; changing their order would move or skew the
  // particles.
  mTool.set(m, p.current);
  if (mFolltray) {
    // The particle points from where it started towards where it is.
    const float dx = p.current.translate[0] - p.startTransform.translate[0];
    const float dy = p.current.translate[1] - p.startTransform.translate[1];
    const float length = std::sqrt(dx * dx + dy * dy);
    // A particle still at its start has length 0 and keeps angle 0, which avoids dividing by zero.
    // The clamp keeps a ratio rounded slightly past 1 from turning asin into NaN.
    float angle = length == 0 ? 0.0f : std::asin(std::max(-1.0f, std::min(1.0f, dy / length)));
    // asin covers only the right half-plane, so leftward paths are mirrored. For dx = -3 and dy =
    // 4, asin(0.8) is about 0.927 and the angle becomes about 2.214.
    if (dx < 0) angle = 3.14159265f - angle;
    m.RotateZ(angle);
  }
  m.Scale(mPlacement.scale[0], mPlacement.scale[1], mPlacement.scale[2]);
  // A linked emitter uses its placement of this moment, so moving it carries along particles
  // already alive.
  mTool.set(m, mElinked ? mPlacement : p.emitterSnapshot);
  emitQuad(p, m);
}

void swtEmitter::emitQuad(const swtParticle& p, const QL51::TMat4& m) {
  // The strip's corners in fan order.
  static const int kFan[4] = {0, 1, 3, 2};
  QL51::TTransformedLitVert corners[4];
  for (int i = 0; i < 4; ++i) {
    const QL51::TLitVert& v = p.quad[kFan[i]];
    // A strip zigzags across the quad while a fan goes round its edge, so the last two corners
    // swap places. Colour and texture coordinates are taken from the same source corner as the
    // position.
    corners[i].mPos = v.mPos * m;
    corners[i].mColor = v.mColor;
    corners[i].mUV = v.mUV;
  }
  QL51::TRenderer::GetInstance()->DrawVertices(QL51::TRenderer::kTriangleFan, QL51::TVertexSet(corners, 4));
}
