/*
 * Plays and draws layered key-frame animations. The reference-counted data holds the layers, key
 * frames and texture groups and can be shared; each object adds its play state, its chosen group
 * per list and its tint per layer. update turns milliseconds into elapsed time and that into a
 * frame number. render then finds the key frames around that number for each layer, and
 * renderAsset blends, places and tints one image. The group and tint maps are keyed by pointers
 * into the data, so they have a meaning only together with that data.
 */
#include "razu5/anim/swt_animation.h"

#include <cmath>
#include <cstdint>
#include <set>

#include "razu5/display/swt_catalogue_lookup.h"
#include "razu5/display/swt_matrix.h"
#include "razu5/display/swt_texture_group.h"
#include "zv/draw_spec.h"

namespace {

// A float truncated toward zero into 32 bits; out-of-range values saturate
// and NaN gives 0.
int32_t truncated(float v) {
  // NaN is the only value unequal to itself. The range is tested before the cast because
  // converting an out-of-range float to an integer is undefined in C++; 2147483520 is the largest
  // float below 2^31.
  if (!(v == v)) return 0;
  if (v >= 2147483520.0f) return INT32_MAX;
  if (v <= -2147483648.0f) return INT32_MIN;
  return int32_t(v);
}

// Lets callers add in 64 bits and store 32 without wrapping round: INT32_MAX + 16 stays INT32_MAX.
int32_t saturated(int64_t v) { return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : int32_t(v); }

// a at key frame p towards b at key frame q, at frame f.
float interpolate(float a, float b, int32_t p, int32_t q, int32_t f) {
  // Two keys on one frame would divide by zero. From 10 at frame 4 to 30 at frame 8, frame 5 gives
  // 10 + 1 * 20 / 4 = 15.
  if (q == p) return a;
  return a + float(int64_t(f) - p) * (b - a) / float(int64_t(q) - p);
}

swtMatrix translation(float x, float y) {
  swtMatrix m;
  m.setTranslation(x, y);
  return m;
}
swtMatrix rotation(float degrees) {
  swtMatrix m;
  m.setRotation(degrees);
  return m;
}
swtMatrix scaling(float x, float y) {
  swtMatrix m;
  m.setScale(x, y);
  return m;
}

// Names match by part: "hair" also finds a list called "back_hair".
bool contains(const swtString& text, const swtString& part) { return text.findString(part, 0) != -1; }

QL51::TDrawSpec plainRecord() { return QL51::TDrawSpec(QL51::TVec2(0, 0), 1.0f, 1.0f, 0); }

}  // namespace

// Null data is allowed and leaves an object that draws nothing. The data's default tints and
// groups are copied, so later choices change this object and not the shared data.
swtAnimation::swtAnimation(swtAnimationData* data) : mData(data) {
  mNode = QL51::TSprite::Create(0, boost::shared_ptr<QL51::TTexture>());
  mKind |= KIND_ANIMATION;
  if (!mData) return;
  mData->addReference();
  mLayerColors.insert(mData->layerColors().begin(), mData->layerColors().end());
  mCurrentGroups.insert(mData->currentGroups().begin(), mData->currentGroups().end());
  if (!mData->animations().empty()) {
    mCurrentAnimation = 0;
    mCurrentFrame = 0;
    mElapsed = 0;
    takeSize(*mData->animations()[0]);
  }
}

swtAnimation::swtAnimation(const swtString& path) : swtAnimation(new swtAnimationData(path)) {}

swtAnimation::~swtAnimation() {
  // The holder that gives back the last reference deletes the data.
  if (mData && mData->releaseReference() <= 0) delete mData;
}

boost::shared_ptr<QL51::TSprite> swtAnimation::getReference() { return mNode; }

void swtAnimation::setVisible(bool visible) { swtDisplayObject::setVisible(visible); }

// The common guard for data that is missing and for an index such as -1; callers must expect null.
const swtAnimationData::ANIMATION* swtAnimation::current() const {
  if (!mData || mCurrentAnimation < 0 || mCurrentAnimation >= int32_t(mData->animations().size())) return nullptr;
  return mData->animations()[size_t(mCurrentAnimation)];
}

void swtAnimation::takeSize(const swtAnimationData::ANIMATION& animation) {
  updateBoundary(float(animation.width), float(animation.height));
}

void swtAnimation::play(bool loop) {
  mPlaying = true;
  mLoop = loop;
  mBackward = false;
}

// Elapsed time still counts upwards; update mirrors the frame number afterwards.
void swtAnimation::playBackward(bool loop) {
  mPlaying = true;
  mLoop = loop;
  mBackward = true;
}

// Restarts the animation even when it is already the current one, and leaves the queue alone.
// takeNextFromQueue relies on that, as the rest of the queue would otherwise be lost.
void swtAnimation::setCurrentAnimation(int index) {
  if (!mData || index < 0 || index >= int(mData->animations().size())) return;
  mCurrentAnimation = index;
  mCurrentFrame = 0;
  mElapsed = 0;
  takeSize(*mData->animations()[size_t(index)]);
}

void swtAnimation::setCurrentAnimation(const swtString& name) {
  const int index = getAnimationIndex(name);
  // Unlike the overload by index, asking for the animation already shown changes nothing, so it
  // runs on without a restart. A real change also drops the queue.
  if (index < 0 || index == mCurrentAnimation) return;
  mCurrentFrame = 0;
  mNext.clear();
  mCurrentAnimation = index;
  takeSize(*mData->animations()[size_t(index)]);
  mElapsed = 0;
}

// Elapsed time is set along with the frame so that update goes on from there: frame 5 at 20 frames
// a second is 250 ms. A frame outside the animation is ignored.
void swtAnimation::setCurrentFrame(int frame) {
  const swtAnimationData::ANIMATION* animation = current();
  if (!animation || frame < 0 || frame >= animation->frames) return;
  mCurrentFrame = frame;
  // An animation without a frame rate stands still at its start.
  mElapsed = animation->fps > 0 ? truncated(float(frame) * 1000.0f / float(animation->fps)) : 0;
}

void swtAnimation::setNextAnimation(int index, bool loop) {
  if (!mData || index < 0 || index >= int(mData->animations().size())) return;
  // Compares with the last one in line, or with the current animation when none waits, so asking
  // twice in a row queues it once.
  const int last = mNext.empty() ? mCurrentAnimation : mNext.back().index;
  if (index != last) mNext.push_back({index, loop});
  // A standing animation has no end to wait for, so the first in the queue starts at once.
  if (!mPlaying && !mNext.empty()) {
    mPlaying = true;
    takeNextFromQueue();
  }
}

void swtAnimation::setNextAnimation(const swtString& name, bool loop) {
  const int index = getAnimationIndex(name);
  if (index >= 0) setNextAnimation(index, loop);
}

// The queue must not be empty. The entry is copied before the erase, which destroys the original.
void swtAnimation::takeNextFromQueue() {
  const NEXTANIMATION next = mNext.front();
  mNext.erase(mNext.begin());
  setCurrentAnimation(next.index);
  mLoop = next.loop;
}

int swtAnimation::frameCount() const {
  const swtAnimationData::ANIMATION* animation = current();
  return animation ? animation->frames : 0;
}

swtString swtAnimation::getCurrentAnimationName() const {
  const swtAnimationData::ANIMATION* animation = current();
  return animation ? animation->name : swtString();
}

int swtAnimation::getAnimationIndex(const swtString& name) const {
  if (!mData) return -1;
  const auto found = mData->animationIndex().find(name.get_utf8());
  return found == mData->animationIndex().end() ? -1 : found->second;
}

// A list without an entry uses group 0; a stored -1 means that nothing of the list is drawn.
int swtAnimation::getCurrentGroup(const swtAnimationData::ASSETLIST* list) const {
  const auto found = mCurrentGroups.find(list);
  return found == mCurrentGroups.end() ? 0 : found->second;
}

QL51::TColor swtAnimation::getLayerColor(const swtAnimationData::LAYER* layer) const {
  const auto found = mLayerColors.find(layer);
  return found == mLayerColors.end() ? QL51::TColor(1, 1, 1, 1) : found->second;
}

void swtAnimation::setColor(float r, float g, float b, float a, const swtString& layerName) {
  if (!mData) return;
  for (const swtAnimationData::ANIMATION* animation : mData->animations()) {
    for (const swtAnimationData::LAYER* layer : animation->layers) {
      // Layers without a mask are skipped, and an empty name reaches the mask layers of all
      // animations. Going through every animation keeps the tint when the current one changes.
      if (layer->mask && (layerName.empty() || contains(layer->name, layerName))) {
        mLayerColors[layer] = QL51::TColor(r, g, b, a);
      }
    }
  }
}

bool swtAnimation::copyLook(const swtAnimation& from) {
  // The maps hold pointers into the data as keys, so a look from other data would match nothing
  // here. The play state is not copied.
  if (!mData || from.mData != mData) return false;
  mCurrentGroups = from.mCurrentGroups;
  mLayerColors = from.mLayerColors;
  return true;
}

void swtAnimation::setCurrentGroup(const swtString& listText, const swtString& groupText) {
  if (!mData) return;
  for (const swtAnimationData::ASSETLIST* list : mData->assetLists()) {
    if (!contains(list->name, listText)) continue;
    // A matching list that has no such group ends up hidden instead of keeping its old one. The
    // first group containing the text wins, so "id1" also takes "id10" if that stands earlier.
    mCurrentGroups[list] = -1;
    for (size_t g = 0; g < list->textureGroups.size(); ++g) {
      if (contains(list->textureGroups[g]->getName(), groupText)) {
        mCurrentGroups[list] = int32_t(g);
        break;
      }
    }
  }
}

void swtAnimation::setCurrentGroup(const swtString& listText, int n) {
  if (!mData || n < 0) return;
  for (const swtAnimationData::ASSETLIST* list : mData->assetLists()) {
    // In contrast to the choice by name, a list with too few groups keeps its current one.
    if (contains(list->name, listText) && int(list->textureGroups.size()) > n) mCurrentGroups[list] = n;
  }
}

// Replaces the image inside the texture group, which belongs to the data, so other animations
// sharing that data show the text too. List and image names must match in full, and only the
// list's first group is searched.
void swtAnimation::setText(const swtString& listName, const swtString& imageName, const swtString& text,
                           const swtString& font, int size, const QL51::TColor& colour) {
  if (!mData) return;
  for (const swtAnimationData::ASSETLIST* list : mData->assetLists()) {
    if (list->name != listName || list->textureGroups.empty()) continue;
    swtTextureGroup* group = list->textureGroups[0];
    for (int i = 0; i < group->textureCount(); ++i) {
      if (group->textureName(i) == imageName) {
        group->replaceTextureWithText(i, text, font, size, colour);
        return;
      }
    }
    return;
  }
}

void swtAnimation::cleanTextureCache() {
  if (!mData) return;
  for (const swtAnimationData::ASSETLIST* list : mData->assetLists()) {
    for (swtTextureGroup* group : list->textureGroups) group->cleanTexture();
  }
}

void swtAnimation::updateTextureCache(int ms) {
  if (!mData) return;
  for (const swtAnimationData::ASSETLIST* list : mData->assetLists()) {
    for (swtTextureGroup* group : list->textureGroups) group->updateTexture(ms);
  }
}

void swtAnimation::update(int ms) {
  // Runs before the checks below, so the cache gets its time even while the animation stands
  // still.
  updateTextureCache(ms);
  if (!mPlaying || mCurrentAnimation == -1 || mCurrentFrame == -1) return;
  const swtAnimationData::ANIMATION* animation = current();
  if (!animation) return;
  mElapsed = saturated(int64_t(mElapsed) + truncated(float(ms) * mSpeed));
  // An animation without a frame rate is a still picture of no duration.
  const int64_t duration = animation->fps > 0 ? int64_t(animation->frames) * 1000 / animation->fps : 0;
  // Ten frames at 20 a second last 500 ms. When looping, 520 ms becomes 20; otherwise the time
  // stops at 499, which gives 499 * 20 * 0.001 = 9.98 and so the last frame, 9.
  if (mElapsed >= duration) {
    // A waiting animation comes before the loop, so a looping one ends with its current round. The
    // pointer is fetched again because the frame number below needs the new animation's rate.
    if (!mNext.empty()) {
      takeNextFromQueue();
      animation = current();
    } else if (mLoop) {
      mElapsed = duration > 0 && mElapsed >= 0 ? int32_t(mElapsed % duration) : 0;
    } else {
      mPlaying = false;
      mElapsed = duration > 0 ? saturated(duration - 1) : 0;
    }
  }
  mCurrentFrame = animation->fps > 0 ? truncated(float(int64_t(mElapsed) * animation->fps) * 0.001f) : 0;
  // Of ten frames, frame 3 becomes 10 - 3 - 1 = 6.
  if (mBackward) mCurrentFrame = saturated(int64_t(animation->frames) - mCurrentFrame - 1);
}

void swtAnimation::render() {
  const swtAnimationData::ANIMATION* animation = current();
  if (!animation || mCurrentFrame == -1 || !mVisible) return;
  // The object's own placement, shared by every frame asset.
  swtMatrix placement;
  placement.setIdentity();
  // The shifts to the centre and back surround the rotation and scale, so that the object turns
  // and grows about its centre and not its corner.
  placement = placement * translation(mX + mCenterX, mY + mCenterY);
  placement = placement * rotation(mAngle);
  placement = placement * scaling(mScaleX, mScaleY);
  placement = placement * translation(-mCenterX, -mCenterY);
  placement = placement * scaling(mFlipX ? -1.0f : 1.0f, mFlipY ? -1.0f : 1.0f);
  const int32_t c = mCurrentFrame;
  // Runs from the last layer to the first, so layer 0 is drawn last and lies on top; the assets of
  // a key frame follow the same rule.
  for (size_t l = animation->layers.size(); l-- > 0;) {
    const swtAnimationData::LAYER& layer = *animation->layers[l];
    if (!layer.visible) continue;
    // The key frame on or before the current frame, and the one after it.
    const std::vector<swtAnimationData::FRAME*>& keys = layer.frames;
    const swtAnimationData::FRAME* chosen = nullptr;
    const swtAnimationData::FRAME* next = nullptr;
    // Relies on key frames sorted by number. With keys at 0, 10 and 20, frame 12 stops at the
    // third key and takes 10 as chosen and 20 as next.
    for (size_t k = 0; k < keys.size(); ++k) {
      if (keys[k]->num == c) {
        chosen = keys[k];
        next = k + 1 < keys.size() ? keys[k + 1] : nullptr;
        break;
      }
      if (k > 0 && keys[k]->num > c) {
        chosen = keys[k - 1];
        next = keys[k];
        break;
      }
    }
    // Past the last key its picture stays, with no next key to blend towards.
    if (!chosen && !keys.empty() && keys.back()->num < c) chosen = keys.back();
    if (!chosen) continue;
    for (size_t a = chosen->assets.size(); a-- > 0;) renderAsset(placement, layer, *chosen, next, *chosen->assets[a]);
  }
}

void swtAnimation::renderAsset(const swtMatrix& placement, const swtAnimationData::LAYER& layer,
                               const swtAnimationData::FRAME& frame, const swtAnimationData::FRAME* next,
                               const swtAnimationData::FRAMEASSET& asset) {
  // A copy is blended, since the asset itself belongs to the shared data.
  swtAnimationData::FRAMEASSET A = asset;
  if (frame.interpolate && next) {
    for (const swtAnimationData::FRAMEASSET* B : next->assets) {
      // The partner in the next key is the asset with the same list and image; without one the
      // asset keeps the values of its own key. Angles blend as plain numbers, so 350 to 10 passes
      // through 180. The flips are not blended.
      if (B->assetList != asset.assetList || B->assetId != asset.assetId) continue;
      const int32_t p = frame.num, q = next->num, f = mCurrentFrame;
      A.x = interpolate(asset.x, B->x, p, q, f);
      A.y = interpolate(asset.y, B->y, p, q, f);
      A.cx = interpolate(asset.cx, B->cx, p, q, f);
      A.cy = interpolate(asset.cy, B->cy, p, q, f);
      A.sx = interpolate(asset.sx, B->sx, p, q, f);
      A.sy = interpolate(asset.sy, B->sy, p, q, f);
      A.angle = interpolate(asset.angle, B->angle, p, q, f);
      A.alpha = truncated(interpolate(float(asset.alpha), float(B->alpha), p, q, f));
      break;
    }
  }

  // A group the file's list does not have, or an image its group does not
  // have, is not drawn.
  const swtAnimationData::ASSETLIST* list = A.assetList;
  const int g = list ? getCurrentGroup(list) : -1;
  // The group's bounds are tested before the group is asked for its image count. Passing them also
  // proves that group 0, used below for reference, exists.
  if (g >= 0 && g < int(list->textureGroups.size()) && A.assetId >= 0 &&
      A.assetId < list->textureGroups[size_t(g)]->textureCount()) {
    swtTextureGroup& G = *list->textureGroups[size_t(g)];
    const swtTextureGroup& G0 = *list->textureGroups[0];
    const float w = float(G.textureWidth(A.assetId)), h = float(G.textureHeight(A.assetId));
    const float cx = float(G.textureCenterX(A.assetId)), cy = float(G.textureCenterY(A.assetId));
    const float w0 = float(G0.textureWidth(A.assetId)), h0 = float(G0.textureHeight(A.assetId));
    const float cx0 = float(G0.textureCenterX(A.assetId)), cy0 = float(G0.textureCenterY(A.assetId));
    // The registration point's offset from the image's middle, and the
    // pivot as the first group places it.
    const float a = cx - w * 0.5f, b = cy - h * 0.5f;
    // Groups may hold images of different sizes, so the first group's offset is swapped for this
    // group's. With A.cx 10, a first image 100 wide centred at 60 and this one 80 wide centred at
    // 45, a is 5 and ox is 10 - 10 + 5 = 5.
    const float ox = A.cx - (cx0 - w0 * 0.5f) + a, oy = A.cy - (cy0 - h0 * 0.5f) + b;

    // With A.x 200 and those numbers, without turn or scale, the shifts add up to 200 - 5 = 195
    // for the middle, which puts the registration point at 200.
    swtMatrix m = placement * translation(ox + A.x - a, oy + A.y - b);
    if (A.angle != 0) m = m * rotation(A.angle);
    m = m * scaling(A.sx, A.sy);
    m = m * translation(-ox, -oy);
    if (A.fx || A.fy) m = m * scaling(A.fx ? -1.0f : 1.0f, A.fy ? -1.0f : 1.0f);

    QL51::TDrawSpec record = plainRecord();
    // The elements are handed over with rows and columns swapped.
    record.mTransform = QL51::TMat3(m[0], m[3], m[6], m[1], m[4], m[7], m[2], m[5], m[8]);
    const QL51::TColor kept = G.getColor();
    // The group's colour is shared state, so it is set just before the draw; layers without a mask
    // draw in white, which leaves the image as it is.
    G.setColor(layer.mask ? getLayerColor(&layer) : QL51::TColor(1, 1, 1, 1));
    // The asset's alpha runs to 255 and is scaled by the object's: 255 * 0.5 = 127.5 is drawn as
    // 127. The clamp catches products outside the range.
    float alpha = float(A.alpha) * mAlpha;
    alpha = alpha < 0 ? 0 : alpha > 255 ? 255 : alpha;
    G.renderTexture(A.assetId, record, truncated(alpha));
    if (!layer.mask) G.setColor(kept);
  }
  // Display objects hung under the animation draw with it.
  mNode->Draw(plainRecord(), -1);
}

std::vector<swtString> swtAnimation::textureNames() const {
  std::vector<swtString> names;
  if (!mData) return names;
  // The set only filters out repeats, while the vector keeps the order in which names were first
  // met.
  std::set<swtString> seen;
  for (const swtAnimationData::ASSETLIST* list : mData->assetLists()) {
    if (!list) continue;
    for (const swtTextureGroup* group : list->textureGroups) {
      if (group && !group->getTextureName().empty() && seen.insert(group->getTextureName()).second) {
        names.push_back(group->getTextureName());
      }
    }
  }
  return names;
}

// Each texture is asked for once, however many groups use it; dropReadAheadTextures goes through
// the same names to undo it.
void swtAnimation::readAheadTextures() const {
  for (const swtString& name : textureNames()) swtCatalogueReadAhead(name);
}

void swtAnimation::dropReadAheadTextures() const {
  for (const swtString& name : textureNames()) swtCatalogueDropReadAhead(name);
}
