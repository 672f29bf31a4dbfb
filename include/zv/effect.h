// Render-state effects: what the renderer applies before each draw (blend
// mode, face culling, depth test and write, colour and alpha writes, alpha
// test; a texture with filtering and wrap modes; for 3D a material, lights,
// an ambient colour and a shade mode). An effect may name a next effect, so
// that one draw runs several passes over the same vertices.
#pragma once

#include <boost/enable_shared_from_this.hpp>
#include <boost/shared_ptr.hpp>

#include "zv/class_identity.h"
#include "zv/renderer.h"

namespace QlProtoBuf {
class Effect;
}  // namespace QlProtoBuf

namespace QL51 {

class TRendererData;
class TRendererImpl;
class TTexture;
class TVertexSet;

class TEffect : public boost::enable_shared_from_this<TEffect> {
  ZV_ROOT_CLASS_IDENTITY(TEffect)

 public:
  enum EBlendMode : int32_t {
    kBlendAlpha = 0,
    kBlendNone = 1,
    kBlendAdditive = 2,
    kBlendSubtractColor = 3,
    kBlendMultiply = 4,
    kBlendCopy = 5,
    kBlendOneOne = 6,
  };
  enum ECullMode : int32_t { kCullNone = 1, kCullCcwFront = 2, kCullCwFront = 3 };

  // The number of blend modes; a mode outside 0..kBlendModeCount-1 draws
  // with the state last set.
  static constexpr int kBlendModeCount = 7;

  TEffect();
  virtual ~TEffect();

  virtual boost::shared_ptr<TEffect> Clone() const;
  // Applies the effect to the back end; true when this pass is to be drawn.
  virtual bool Commit(TRendererImpl* impl, TRendererData* data);
  // Hands the vertices to the draw cache of the renderer data.
  virtual void Draw(TRendererData* data, TRenderer::EDrawType type, const TVertexSet& verts,
                    const unsigned short* indices, unsigned int count);
  // Clears and reports the first dirty flag along the chain.
  virtual bool CheckDirty();
  virtual void Set3dDefaults();
  virtual boost::shared_ptr<TTexture> GetTexture() const;

  // The effect a model container's message describes, with the rest of its
  // chain. The most derived layer present picks the class (inking, toon, 3D,
  // 2D, then the plain render states); a message without layers, or whose
  // most derived layer is the basic one, gives none. Texture names are
  // sought first in the folder of `containerName`, the container's base name.
  static boost::shared_ptr<TEffect> Create(const str& containerName, const QlProtoBuf::Effect& message);
  // Reads the layers of this class and its bases, every field through its
  // getter (an absent one reads as -1 or its default), then builds the rest
  // of the chain from the message's next effect.
  virtual void SerializeFromP3d(const str& containerName, const QlProtoBuf::Effect& message);
  // Writes the layers of this class and its bases, and the rest of the chain
  // into the message's next effect. Modes the format has no value for are
  // written as "not given".
  virtual void CopyToP3dEffect(QlProtoBuf::Effect& message) const;

  const boost::shared_ptr<TEffect>& GetNextEffect() const { return mNextEffect; }
  void SetNextEffect(const boost::shared_ptr<TEffect>& next);

  EBlendMode GetBlendMode() const { return mBlendMode; }
  void SetBlendMode(EBlendMode mode);
  ECullMode GetCullMode() const { return mCullMode; }
  void SetCullMode(ECullMode mode) { Update(mCullMode, mode); }
  bool GetColorWrite() const { return mColorWrite; }
  void SetColorWrite(bool on) { Update(mColorWrite, on); }
  bool GetAlphaWrite() const { return mAlphaWrite; }
  void SetAlphaWrite(bool on) { Update(mAlphaWrite, on); }
  bool GetZBufferTest() const { return mZBufferTest; }
  void SetZBufferTest(bool on) { Update(mZBufferTest, on); }
  bool GetZBufferWrite() const { return mZBufferWrite; }
  void SetZBufferWrite(bool on) { Update(mZBufferWrite, on); }
  unsigned char GetAlphaTest() const { return mAlphaTest; }
  void SetAlphaTest(unsigned char reference) { Update(mAlphaTest, reference); }
  bool IsDirty() const { return mDirty; }

 protected:
  // Stores the value, marking the effect dirty when it changed.
  template <class T>
  void Update(T& field, const T& value) {
    if (field == value) return;
    field = value;
    mDirty = true;
  }
  void CopyEffectFields(const TEffect& other);

  boost::shared_ptr<TEffect> mNextEffect;
  EBlendMode mBlendMode;
  ECullMode mCullMode;
  bool mColorWrite;
  bool mAlphaWrite;
  bool mZBufferTest;
  bool mZBufferWrite;
  unsigned char mAlphaTest;
  bool mDirty;
};

// A textured effect; only a base of the concrete kinds.
class TBasicEffect : public TEffect {
  ZV_CLASS_IDENTITY(TBasicEffect)

 public:
  enum EFilteringMode : int32_t { kFilterNearest = 0, kFilterLinear = 1 };
  enum ETextureMapMode : int32_t { kMapClamp = 0, kMapRepeat = 1, kMapMirror = 2 };

  boost::shared_ptr<TEffect> Clone() const override;
  bool Commit(TRendererImpl* impl, TRendererData* data) override;
  void Set3dDefaults() override;
  boost::shared_ptr<TTexture> GetTexture() const override { return mTexture; }
  void SerializeFromP3d(const str& containerName, const QlProtoBuf::Effect& message) override;
  void CopyToP3dEffect(QlProtoBuf::Effect& message) const override;

  // Does not mark the effect dirty: the renderer binds the texture each pass.
  void SetTexture(const boost::shared_ptr<TTexture>& texture) { mTexture = texture; }
  EFilteringMode GetFilteringMode() const { return mFilteringMode; }
  void SetFilteringMode(EFilteringMode mode) { Update(mFilteringMode, mode); }
  ETextureMapMode GetTextureMapModeU() const { return mMapModeU; }
  ETextureMapMode GetTextureMapModeV() const { return mMapModeV; }
  void SetTextureMapMode(ETextureMapMode u, ETextureMapMode v) {
    Update(mMapModeU, u);
    Update(mMapModeV, v);
  }

 protected:
  TBasicEffect();
  void CopyBasicFields(const TBasicEffect& other);

  boost::shared_ptr<TTexture> mTexture;
  EFilteringMode mFilteringMode;
  ETextureMapMode mMapModeU;
  ETextureMapMode mMapModeV;
};

// The renderer's default effect for all 2D drawing.
class T2dEffect : public TBasicEffect {
  ZV_CLASS_IDENTITY(T2dEffect)

 public:
  static boost::shared_ptr<T2dEffect> Create();
  boost::shared_ptr<TEffect> Clone() const override;
  void CopyToP3dEffect(QlProtoBuf::Effect& message) const override;
};

class T3dEffect : public TBasicEffect {
  ZV_CLASS_IDENTITY(T3dEffect)

 public:
  enum EShadeMode : int32_t { kShadeFlat = 1, kShadeSmooth = 2 };
  static constexpr int kLightCount = 4;

  static boost::shared_ptr<T3dEffect> Create();
  boost::shared_ptr<TEffect> Clone() const override;
  bool Commit(TRendererImpl* impl, TRendererData* data) override;
  void SerializeFromP3d(const str& containerName, const QlProtoBuf::Effect& message) override;
  void CopyToP3dEffect(QlProtoBuf::Effect& message) const override;

  const TMaterial& GetMaterial() const { return mMaterial; }
  void SetMaterial(const TMaterial& material) { Update(mMaterial, material); }
  TLight& GetLight(int index) { return mLights[index]; }
  void SetLight(int index, const TLight& light);
  const TColor& GetAmbientColor() const { return mAmbientColor; }
  // Also makes the effect use its own ambient colour from now on.
  void SetAmbientColor(const TColor& color);
  bool HasOwnAmbient() const { return mOwnAmbient; }
  EShadeMode GetShadeMode() const { return mShadeMode; }
  void SetShadeMode(EShadeMode mode) { mShadeMode = mode; }

 protected:
  T3dEffect();
  // Copies every field of `other` a 3D effect holds, for the Clone of this
  // class and of those built on it.
  void Copy3dFields(const T3dEffect& other);

  TMaterial mMaterial;
  TLight mLights[kLightCount];
  TColor mAmbientColor;
  bool mOwnAmbient;
  EShadeMode mShadeMode;
};

}  // namespace QL51
