// The pictures a frame hands the renderer, kept so that the engine can draw
// them again without whatever decided them: each draw's vertices (already on
// the screen, as 2D drawing makes them), its texture, the 2D effect's state
// it was drawn with (blend mode, alpha test, filtering, wrapping), the
// viewport and the clipping rectangle. Drawn again, in the same order, through the renderer,
// they give the same pixels: the reference of a benchmark whose other side
// is the game's own drawing of those pictures.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "zv/effect.h"
#include "zv/renderer.h"
#include "zv/vertex_set.h"

namespace zvbench {

class FramePictures {
 public:
  // Keeps the draws made by `draw` (a frame's drawing, inside a 2D block).
  template <class Draw>
  void Keep(Draw draw) {
    mDraws.clear();
    sKeeping = this;
    QL51::TRenderer::SetDrawWatcher(&FramePictures::Watch);
    draw();
    QL51::TRenderer::SetDrawWatcher(nullptr);
    sKeeping = nullptr;
  }

  // Draws the pictures kept, as they were drawn; inside a 2D block. The
  // effect's state is put back afterwards.
  void Draw() const {
    QL51::TRenderer* renderer = QL51::TRenderer::GetInstance();
    const boost::shared_ptr<QL51::TEffect> effect = renderer->GetEffect();
    QL51::TBasicEffect* basic = effect ? effect->GetCast<QL51::TBasicEffect>() : nullptr;
    if (!basic) return;
    const QL51::TEffect::EBlendMode blend = basic->GetBlendMode();
    const unsigned char alphaTest = basic->GetAlphaTest();
    const QL51::TBasicEffect::EFilteringMode filtering = basic->GetFilteringMode();
    const QL51::TBasicEffect::ETextureMapMode mapU = basic->GetTextureMapModeU();
    const QL51::TBasicEffect::ETextureMapMode mapV = basic->GetTextureMapModeV();
    const boost::shared_ptr<QL51::TTexture> texture = basic->GetTexture();
    const QL51::TURect outerClip = renderer->GetClippingRectangle();
    const QL51::TRect outerViewport = renderer->GetViewport();
    QL51::TURect clip = outerClip;
    QL51::TRect viewport = outerViewport;
    bool pushed = false;
    for (const Picture& picture : mDraws) {
      if (!(picture.clip == clip) || !(picture.viewport == viewport)) {
        if (pushed) Pop(renderer);
        pushed = !(picture.clip == outerClip) || !(picture.viewport == outerViewport);
        if (pushed) {
          renderer->PushViewport(picture.viewport);
          renderer->PushClippingRectangle(picture.clip);
        }
        clip = picture.clip;
        viewport = picture.viewport;
        // The 2D projection follows the viewport, as a window's Begin2d
        // sets it.
        renderer->SetOrthogonalProjection(0.0f, 1.0f);
      }
      basic->SetTexture(picture.texture);
      basic->SetBlendMode(picture.blend);
      basic->SetAlphaTest(picture.alphaTest);
      basic->SetFilteringMode(picture.filtering);
      basic->SetTextureMapMode(picture.mapU, picture.mapV);
      QL51::TVertexSet set(picture.set);
      set.SetData(const_cast<uint8_t*>(picture.vertices.data()));
      renderer->DrawIndexedVertices(picture.type, set, picture.indices.empty() ? nullptr : picture.indices.data(),
                                    unsigned(picture.indices.size()));
    }
    if (pushed) {
      Pop(renderer);
      renderer->SetOrthogonalProjection(0.0f, 1.0f);
    }
    basic->SetTexture(texture);
    basic->SetBlendMode(blend);
    basic->SetAlphaTest(alphaTest);
    basic->SetFilteringMode(filtering);
    basic->SetTextureMapMode(mapU, mapV);
  }

  size_t Count() const { return mDraws.size(); }
  // The draw `k` alone, as another list.
  FramePictures One(size_t k) const { return Part(k, 1); }
  // The pixels the draw `k` covers on the screen: the area of its quad (a
  // four-vertex fan), 0 for other draws.
  double Area(size_t k) const {
    const Picture& picture = mDraws[k];
    if (picture.indices.size() || picture.set.GetCount() != 4) return 0;
    const size_t stride = QL51::TVertexSet::Stride(picture.set.GetType());
    double twice = 0;
    for (size_t i = 0; i < 4; ++i) {
      float a[2], b[2];
      std::memcpy(a, picture.vertices.data() + i * stride, sizeof a);
      std::memcpy(b, picture.vertices.data() + (i + 1) % 4 * stride, sizeof b);
      twice += double(a[0]) * b[1] - double(b[0]) * a[1];
    }
    return twice < 0 ? -twice / 2 : twice / 2;
  }
  // Every draw kept was of vertices this can keep (in memory, not in a
  // vertex buffer) under a textured 2D effect.
  bool Complete() const { return mComplete; }
  // The draws from `first`, `count` of them, as another list.
  FramePictures Part(size_t first, size_t count) const {
    FramePictures part;
    part.mComplete = mComplete;
    for (size_t i = first; i < first + count && i < mDraws.size(); ++i) part.mDraws.push_back(mDraws[i]);
    return part;
  }
  // Where `inner`'s draws lie, in order and all together, in these; -1 when
  // they do not. The viewport and clipping rectangle they were drawn under
  // are not compared.
  long Find(const FramePictures& inner) const {
    if (inner.mDraws.empty() || inner.mDraws.size() > mDraws.size()) return -1;
    for (size_t at = 0; at + inner.mDraws.size() <= mDraws.size(); ++at) {
      bool same = true;
      for (size_t i = 0; same && i < inner.mDraws.size(); ++i) same = mDraws[at + i].SamePicture(inner.mDraws[i]);
      if (same) return long(at);
    }
    return -1;
  }

 private:
  struct Picture {
    QL51::TRenderer::EDrawType type;
    QL51::TVertexSet set;
    std::vector<uint8_t> vertices;
    std::vector<unsigned short> indices;
    boost::shared_ptr<QL51::TTexture> texture;
    QL51::TEffect::EBlendMode blend;
    unsigned char alphaTest;
    QL51::TBasicEffect::EFilteringMode filtering;
    QL51::TBasicEffect::ETextureMapMode mapU;
    QL51::TBasicEffect::ETextureMapMode mapV;
    QL51::TURect clip;
    QL51::TRect viewport;

    bool SamePicture(const Picture& o) const {
      return type == o.type && vertices == o.vertices && indices == o.indices && texture == o.texture &&
             blend == o.blend;
    }
  };

  static void Pop(QL51::TRenderer* renderer) {
    renderer->PopClippingRectangle();
    renderer->PopViewport();
  }

  static void Watch(QL51::TRenderer::EDrawType type, const QL51::TVertexSet& set, const unsigned short* indices,
                    unsigned int count) {
    FramePictures* self = sKeeping;
    if (!self) return;
    QL51::TRenderer* renderer = QL51::TRenderer::GetInstance();
    const boost::shared_ptr<QL51::TEffect> effect = renderer->GetEffect();
    QL51::TBasicEffect* basic = effect ? effect->GetCast<QL51::TBasicEffect>() : nullptr;
    if (!basic || effect->GetNextEffect() || set.GetVbo() || !set.GetData()) {
      self->mComplete = false;
      return;
    }
    Picture picture{type,
                    set,
                    {},
                    {},
                    basic->GetTexture(),
                    basic->GetBlendMode(),
                    basic->GetAlphaTest(),
                    basic->GetFilteringMode(),
                    basic->GetTextureMapModeU(),
                    basic->GetTextureMapModeV(),
                    renderer->GetClippingRectangle(),
                    renderer->GetViewport()};
    const uint8_t* data = static_cast<const uint8_t*>(set.GetData());
    picture.vertices.assign(data, data + size_t(QL51::TVertexSet::Stride(set.GetType())) * set.GetCount());
    if (indices) picture.indices.assign(indices, indices + count);
    self->mDraws.push_back(std::move(picture));
  }

  static inline FramePictures* sKeeping = nullptr;
  std::vector<Picture> mDraws;
  bool mComplete = true;
};

}  // namespace zvbench
