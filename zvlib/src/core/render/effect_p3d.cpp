// Effects read from and written to the model container's effect messages.
// The message mirrors the class tree layer by layer; each class reads and
// writes its own layer and has its base do the layers above it.
#include <string>

#include "core/p3d/p3d_conversions.h"
#include "effect.pb.h"
#include "zv/debug.h"
#include "zv/effect.h"
#include "zv/texture.h"
#include "zv/toon_effects.h"

namespace QL51 {

namespace {

// The format numbers every mode from 1, and 1 means that none is given. A
// format value in [first, last] is the engine's value + offset; any other
// reads as -1, the engine's "no mode".
int FromFormat(int value, int first, int last, int offset) {
  return value >= first && value <= last ? value - offset : -1;
}

// An engine value in [first, last] written as value + offset; any other as
// 1, "not given".
int ToFormat(int value, int first, int last, int offset) {
  return value >= first && value <= last ? value + offset : 1;
}

// Set while one call walks an effect chain link by link: the links it reads
// or writes then handle only their own layers. A chain from a file is as deep
// as the parser lets it be, so it is never followed by recursion.
thread_local bool tWalkingChain = false;

class ChainWalk {
 public:
  ChainWalk() : mOuter(tWalkingChain) { tWalkingChain = true; }
  ~ChainWalk() { tWalkingChain = mOuter; }
  ChainWalk(const ChainWalk&) = delete;
  ChainWalk& operator=(const ChainWalk&) = delete;

 private:
  bool mOuter;
};

// A new default effect of the class the message's most derived layer names.
boost::shared_ptr<TEffect> NewEffectFor(const QlProtoBuf::Effect& message) {
  if (message.has_inkingeffect()) return TInkingEffect::Create();
  if (message.has_tooneffect()) return TToonShadingEffect::Create();
  if (message.has_effect3d()) return T3dEffect::Create();
  if (message.has_effect2d()) return T2dEffect::Create();
  if (message.has_basiceffect()) {
    zvWriteDbg("An un-subclassed TBasicEffect was found in the p3d file.  TBasicEffects cannot be instantiated.");
    return boost::shared_ptr<TEffect>();
  }
  if (message.has_abstracteffect()) return boost::shared_ptr<TEffect>(new TEffect());
  return boost::shared_ptr<TEffect>();
}

str EngineText(const std::string& text) { return str(text.data(), text.size()); }

// A texture named in the file: beside the container first, then by the bare
// name. Both go through the texture look-up, so a name reaches only what the
// file layer serves.
boost::shared_ptr<TTexture> FindTexture(const str& containerName, const std::string& name) {
  const std::string container = containerName.get_utf8();
  const size_t slash = container.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string() : container.substr(0, slash);
  if (boost::shared_ptr<TTexture> beside = TTexture::Get(EngineText(folder + "/" + name))) return beside;
  return TTexture::Get(EngineText(name));
}

}  // namespace

boost::shared_ptr<TEffect> TEffect::Create(const str& containerName, const QlProtoBuf::Effect& message) {
  boost::shared_ptr<TEffect> effect = NewEffectFor(message);
  if (effect) effect->SerializeFromP3d(containerName, message);
  return effect;
}

void TEffect::SerializeFromP3d(const str& containerName, const QlProtoBuf::Effect& message) {
  const QlProtoBuf::AbstractEffect& layer = message.abstracteffect();
  mZBufferWrite = layer.zbufferwrite();
  mZBufferTest = layer.zbuffertest();
  mColorWrite = layer.colorwrite();
  mBlendMode = static_cast<EBlendMode>(FromFormat(layer.blendmode(), 2, 6, 2));
  mCullMode = static_cast<ECullMode>(FromFormat(layer.cullmode(), 2, 4, 1));
  if (tWalkingChain || !message.has_nexteffect()) return;

  ChainWalk walk;
  TEffect* link = this;
  const QlProtoBuf::Effect* from = &message;
  while (link && from->has_nexteffect()) {
    from = &from->nexteffect();
    boost::shared_ptr<TEffect> next = NewEffectFor(*from);
    if (next) next->SerializeFromP3d(containerName, *from);
    link->SetNextEffect(next);
    link = next.get();
  }
}

void TEffect::CopyToP3dEffect(QlProtoBuf::Effect& message) const {
  QlProtoBuf::AbstractEffect& layer = *message.mutable_abstracteffect();
  layer.set_zbufferwrite(mZBufferWrite);
  layer.set_zbuffertest(mZBufferTest);
  layer.set_colorwrite(mColorWrite);
  layer.set_blendmode(static_cast<QlProtoBuf::AbstractEffect_BlendMode>(ToFormat(mBlendMode, 0, 4, 2)));
  layer.set_cullmode(static_cast<QlProtoBuf::AbstractEffect_CullMode>(
      mCullMode >= kCullCwFront ? QlProtoBuf::AbstractEffect::CULL_FRONT_CW : ToFormat(mCullMode, 1, 2, 1)));
  if (tWalkingChain) return;

  ChainWalk walk;
  QlProtoBuf::Effect* into = &message;
  for (const TEffect* next = mNextEffect.get(); next; next = next->mNextEffect.get()) {
    into = into->mutable_nexteffect();
    next->CopyToP3dEffect(*into);
  }
}

void TBasicEffect::SerializeFromP3d(const str& containerName, const QlProtoBuf::Effect& message) {
  const QlProtoBuf::BasicEffect& layer = message.basiceffect();
  mFilteringMode = static_cast<EFilteringMode>(FromFormat(layer.filteringmode(), 2, 3, 2));
  mMapModeU = static_cast<ETextureMapMode>(FromFormat(layer.texturemapmodeu(), 2, 4, 2));
  mMapModeV = static_cast<ETextureMapMode>(FromFormat(layer.texturemapmodev(), 2, 4, 2));
  if (layer.has_texturename()) mTexture = FindTexture(containerName, layer.texturename());
  TEffect::SerializeFromP3d(containerName, message);
}

void TBasicEffect::CopyToP3dEffect(QlProtoBuf::Effect& message) const {
  QlProtoBuf::BasicEffect& layer = *message.mutable_basiceffect();
  layer.set_filteringmode(static_cast<QlProtoBuf::BasicEffect_FilteringMode>(ToFormat(mFilteringMode, 0, 1, 2)));
  layer.set_texturemapmodeu(static_cast<QlProtoBuf::BasicEffect_TextureMapMode>(ToFormat(mMapModeU, 0, 2, 2)));
  layer.set_texturemapmodev(static_cast<QlProtoBuf::BasicEffect_TextureMapMode>(ToFormat(mMapModeV, 0, 2, 2)));
  if (mTexture) layer.set_texturename(mTexture->GetName().get_utf8());
  TEffect::CopyToP3dEffect(message);
}

void T2dEffect::CopyToP3dEffect(QlProtoBuf::Effect& message) const {
  message.mutable_effect2d();
  TBasicEffect::CopyToP3dEffect(message);
}

void T3dEffect::SerializeFromP3d(const str& containerName, const QlProtoBuf::Effect& message) {
  TBasicEffect::SerializeFromP3d(containerName, message);
  const QlProtoBuf::Effect3d& layer = message.effect3d();
  ReadMaterialFromProto(layer.material(), mMaterial);
  mOwnAmbient = layer.useambientcolor();
  mShadeMode = static_cast<EShadeMode>(FromFormat(layer.shademode(), 2, 3, 1));
  ReadColorFromProto(layer.ambientcolor(), mAmbientColor);
}

void T3dEffect::CopyToP3dEffect(QlProtoBuf::Effect& message) const {
  QlProtoBuf::Effect3d& layer = *message.mutable_effect3d();
  WriteMaterialToProto(mMaterial, *layer.mutable_material());
  layer.set_useambientcolor(mOwnAmbient);
  layer.set_shademode(static_cast<QlProtoBuf::Effect3d_ShadeMode>(ToFormat(mShadeMode, 1, 2, 1)));
  WriteColorToProto(mAmbientColor, *layer.mutable_ambientcolor());
  TBasicEffect::CopyToP3dEffect(message);
}

void TInkingEffect::SerializeFromP3d(const str& containerName, const QlProtoBuf::Effect& message) {
  T3dEffect::SerializeFromP3d(containerName, message);
  const QlProtoBuf::InkingEffect& layer = message.inkingeffect();
  mOutlineWidth = layer.outlinewidth();
  ReadColorFromProto(layer.outlinecolor(), mOutlineColor);
}

void TInkingEffect::CopyToP3dEffect(QlProtoBuf::Effect& message) const {
  QlProtoBuf::InkingEffect& layer = *message.mutable_inkingeffect();
  layer.set_outlinewidth(mOutlineWidth);
  WriteColorToProto(mOutlineColor, *layer.mutable_outlinecolor());
  T3dEffect::CopyToP3dEffect(message);
}

void TToonShadingEffect::SerializeFromP3d(const str& containerName, const QlProtoBuf::Effect& message) {
  const QlProtoBuf::ToonShadingEffect& layer = message.tooneffect();
  if (layer.has_texturename()) mTexture = TTexture::Get(EngineText(layer.texturename()));
  if (layer.has_luminancetexturename()) mLuminanceTexture = TTexture::Get(EngineText(layer.luminancetexturename()));
  mOwnAmbient = layer.useambientcolor();
  ReadColorFromProto(layer.ambientcolor(), mAmbientColor);
  ReadMaterialFromProto(layer.material(), mMaterial);
  TEffect::SerializeFromP3d(containerName, message);
}

void TToonShadingEffect::CopyToP3dEffect(QlProtoBuf::Effect& message) const {
  QlProtoBuf::ToonShadingEffect& layer = *message.mutable_tooneffect();
  if (mTexture) layer.set_texturename(mTexture->GetName().get_utf8());
  if (mLuminanceTexture) layer.set_luminancetexturename(mLuminanceTexture->GetName().get_utf8());
  layer.set_useambientcolor(mOwnAmbient);
  WriteColorToProto(mAmbientColor, *layer.mutable_ambientcolor());
  WriteMaterialToProto(mMaterial, *layer.mutable_material());
  TEffect::CopyToP3dEffect(message);
}

}  // namespace QL51
