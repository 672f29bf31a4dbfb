// Two effects that give 3D models a drawn look. TToonShadingEffect lights a
// mesh with its own material, at most three lights and a luminance ramp
// texture. TInkingEffect draws no mesh: placed after a shading effect in an
// effect chain, it draws the mesh's silhouette lines as screen-space bands
// of its outline width and colour.
#pragma once

#include <boost/shared_ptr.hpp>

#include "zv/effect.h"

namespace QL51 {

class TToonShadingEffect : public TEffect {
  ZV_CLASS_IDENTITY(TToonShadingEffect)

 public:
  static constexpr int kLightCount = 3;

  static boost::shared_ptr<TToonShadingEffect> Create();
  boost::shared_ptr<TEffect> Clone() const override;
  // The ramp to the back end, the texture bound, the own lights first and
  // then the renderer's (three at most), the own ambient colour when set,
  // the material and smooth shading.
  bool Commit(TRendererImpl* impl, TRendererData* data) override;
  boost::shared_ptr<TTexture> GetTexture() const override { return mTexture; }
  // Texture names are sought by the bare name, in no folder.
  void SerializeFromP3d(const str& containerName, const QlProtoBuf::Effect& message) override;
  void CopyToP3dEffect(QlProtoBuf::Effect& message) const override;

  void SetTexture(const boost::shared_ptr<TTexture>& texture) { mTexture = texture; }
  const boost::shared_ptr<TTexture>& GetLuminanceTexture() const { return mLuminanceTexture; }
  void SetLuminanceTexture(const boost::shared_ptr<TTexture>& texture) { mLuminanceTexture = texture; }
  TLight& GetLight(int index) { return mLights[index]; }
  const TMaterial& GetMaterial() const { return mMaterial; }
  void SetMaterial(const TMaterial& material) { Update(mMaterial, material); }
  // Also makes the effect use its own ambient colour.
  void SetAmbientColor(const TColor& color);
  bool HasOwnAmbient() const { return mOwnAmbient; }
  const TColor& GetAmbientColor() const { return mAmbientColor; }

 private:
  TToonShadingEffect();

  boost::shared_ptr<TTexture> mTexture;
  boost::shared_ptr<TTexture> mLuminanceTexture;
  TLight mLights[kLightCount];
  TMaterial mMaterial;
  bool mOwnAmbient = false;
  TColor mAmbientColor;
};

class TInkingEffect : public T3dEffect {
  ZV_CLASS_IDENTITY(TInkingEffect)

 public:
  static boost::shared_ptr<TInkingEffect> Create();
  boost::shared_ptr<TEffect> Clone() const override;
  // The outline colour as material and ambient colour, flat shading and no
  // culling.
  bool Commit(TRendererImpl* impl, TRendererData* data) override;
  // Draws the silhouette of the mesh (read as a triangle list of TVert)
  // under a pixel projection of the viewport.
  void Draw(TRendererData* data, TRenderer::EDrawType type, const TVertexSet& verts, const unsigned short* indices,
            unsigned int count) override;
  void SerializeFromP3d(const str& containerName, const QlProtoBuf::Effect& message) override;
  void CopyToP3dEffect(QlProtoBuf::Effect& message) const override;

  const TColor& GetOutlineColor() const { return mOutlineColor; }
  void SetOutlineColor(const TColor& color) { Update(mOutlineColor, color); }
  float GetOutlineWidth() const { return mOutlineWidth; }
  void SetOutlineWidth(float width) { Update(mOutlineWidth, width); }

 private:
  TInkingEffect();

  TColor mOutlineColor{0, 0, 0, 1};
  float mOutlineWidth = 3.0f;
};

}  // namespace QL51
