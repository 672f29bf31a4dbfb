/*
 * Draws cartoon looks with two effects: one shades a mesh through a luminance texture, the other
 * draws its outline. In both, Commit pushes the effect's fields to the renderer implementation.
 * The outline effect also has its own Draw, which builds a band of triangles from the mesh and
 * sends it to the draw cache in pixel coordinates, swapping the renderer's matrices for that draw
 * and putting them back.
 */
#include "zv/toon_effects.h"

#include "core/render/draw_cache.h"
#include "core/render/effect_lights.h"
#include "core/render/renderer_data.h"
#include "zv/renderer_impl.h"
#include "zv/silhouette.h"
#include "zv/vertex_set.h"

namespace QL51 {

ZV_IMPLEMENT_IDENTITY(TToonShadingEffect, TEffect, ZV_OWN_CLASS_ID(TToonShadingEffect))
ZV_IMPLEMENT_IDENTITY(TInkingEffect, T3dEffect, ZV_OWN_CLASS_ID(TInkingEffect))

TToonShadingEffect::TToonShadingEffect() {
  for (TLight& light : mLights) light.enabled = false;
  TEffect::Set3dDefaults();
}

boost::shared_ptr<TToonShadingEffect> TToonShadingEffect::Create() {
  return boost::shared_ptr<TToonShadingEffect>(new TToonShadingEffect());
}

boost::shared_ptr<TEffect> TToonShadingEffect::Clone() const {
  boost::shared_ptr<TToonShadingEffect> copy(new TToonShadingEffect());
  copy->CopyEffectFields(*this);
  copy->mTexture = mTexture;
  copy->mLuminanceTexture = mLuminanceTexture;
  for (int i = 0; i < kLightCount; ++i) copy->mLights[i] = mLights[i];
  copy->mMaterial = mMaterial;
  // Copied directly, because SetAmbientColor would turn the flag on even when the source never set
  // a colour.
  copy->mOwnAmbient = mOwnAmbient;
  copy->mAmbientColor = mAmbientColor;
  return copy;
}

void TToonShadingEffect::SetAmbientColor(const TColor& color) {
  Update(mAmbientColor, color);
  mOwnAmbient = true;
}

bool TToonShadingEffect::Commit(TRendererImpl* impl, TRendererData* data) {
  impl->SetToonEffectTexture(mLuminanceTexture);
  // Without renderer data the texture goes straight through, with no animation frame lookup.
  impl->SetTexture(data ? data->SetTexture(mTexture) : mTexture);
  CommitLights(impl, data, mLights, kLightCount, 3);
  // Until SetAmbientColor has been called, the effect does not send its own colour.
  if (mOwnAmbient) impl->SetAmbientColor(mAmbientColor);
  impl->SetMaterial(mMaterial);
  impl->SetShadeMode(3);
  return TEffect::Commit(impl, data);
}

TInkingEffect::TInkingEffect() { TBasicEffect::Set3dDefaults(); }

boost::shared_ptr<TInkingEffect> TInkingEffect::Create() { return boost::shared_ptr<TInkingEffect>(new TInkingEffect()); }

boost::shared_ptr<TEffect> TInkingEffect::Clone() const {
  boost::shared_ptr<TInkingEffect> copy(new TInkingEffect());
  copy->Copy3dFields(*this);
  copy->mOutlineColor = mOutlineColor;
  copy->mOutlineWidth = mOutlineWidth;
  return copy;
}

// The outline colour overwrites the effect's material and ambient colour at each commit, so values
// a caller set there do not last. Shade and cull modes follow the base commit so that they have
// the last word.
bool TInkingEffect::Commit(TRendererImpl* impl, TRendererData* data) {
  TMaterial material;
  material.diffuse = material.ambient = material.specular = material.emissive = mOutlineColor;
  material.power = 0;
  SetMaterial(material);
  T3dEffect::SetAmbientColor(mOutlineColor);
  T3dEffect::Commit(impl, data);
  impl->SetShadeMode(1);
  impl->SetCullMode(kCullNone);
  return true;
}

void TInkingEffect::Draw(TRendererData* data, TRenderer::EDrawType, const TVertexSet& verts, const unsigned short* indices,
                         unsigned int count) {
  // The cast to TVert below holds only for this type; other sets draw nothing.
  if (verts.GetType() != TVertexSet::kVert) return;
  TRenderer* renderer = TRenderer::GetInstance();
  TSilhouette silhouette(mOutlineWidth, mOutlineColor);
  unsigned int built = 0;
  TTransformedLitVert* band =
      silhouette.Build(static_cast<TVert*>(verts.GetData()), verts.GetCount(), indices, count, &built);
  if (built == 0) return;
  // Saved after Build, which still ran with the scene's matrices in force.
  const TMat4 world = renderer->GetWorldMatrix();
  const TMat4 view = renderer->GetViewMatrix();
  const TMat4 projection = renderer->GetProjectionMatrix();
  const TRect viewport = renderer->GetViewport();
  renderer->SetWorldMatrix(TMat4());
  renderer->SetViewMatrix(TMat4());
  TMat4 pixels;
  // The origin is the viewport's own corner: a viewport from 100,50 to 740,530 gives a rectangle
  // from 0,0 to 640,480.
  pixels.Orthogonal(TRect(0, 0, viewport.right - viewport.left, viewport.bottom - viewport.top), 0, 1);
  renderer->SetProjectionMatrix(pixels);
  data->mDrawCache->DrawVertices(TRenderer::kTriangleList, TVertexSet(band, built));
  renderer->SetWorldMatrix(world);
  renderer->SetViewMatrix(view);
  renderer->SetProjectionMatrix(projection);
}

}  // namespace QL51
