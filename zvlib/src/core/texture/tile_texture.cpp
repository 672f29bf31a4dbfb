/*
 * Draws a picture stored as a grid of pieces on atlas pages. SetAtlas copies an entry's records
 * into one piece per cell, row by row; DrawSprite walks the cells, and DrawSplit draws each piece
 * as a quad at its offset in the cell. Get finds a tile by name and makes none, while Create makes
 * and registers a missing one, which draws nothing until SetAtlas has given it an atlas.
 */
#include <string>

#include "core/texture/atlas_coords.h"
#include "zv/asset_manager.h"
#include "zv/effect.h"
#include "zv/renderer.h"
#include "zv/tile_atlas.h"
#include "zv/vertex_set.h"

namespace QL51 {

ZV_IMPLEMENT_IDENTITY(TTileTexture, TTexture, ZV_OWN_CLASS_ID(TTileTexture))

namespace {

// "a.b.png" becomes "a.b"; a name without a dot stays whole, as rfind then gives npos. Get and
// Create both cut names this way, so their keys agree.
str UpToLastDot(const str& name) {
  const std::string text = name.get_utf8();
  return str(text.substr(0, text.rfind('.')).c_str());
}

}  // namespace

// Fields 2 and 3 are the piece's corner on the page, 10 and 11 its size, in pixels; the results
// are fractions of the page. A piece at 64, 32 wide, on a page 256 wide runs from 0.25 to 0.375.
void getUVs(const int16_t* record, float* leftU, float* rightU, float* topV, float* bottomV, float pageWidth,
            float pageHeight) {
  *leftU = float(record[2]) / pageWidth;
  *rightU = float(record[2] + record[10]) / pageWidth;
  *topV = float(record[3]) / pageHeight;
  *bottomV = float(record[3] + record[11]) / pageHeight;
}

boost::shared_ptr<TTileTexture> TTileTexture::Get(str name, bool) {
  const boost::shared_ptr<TTexture> registered = TTexture::InternalGet(UpToLastDot(name));
  return registered ? registered->GetCast<TTileTexture>() : boost::shared_ptr<TTileTexture>();
}

boost::shared_ptr<TTileTexture> TTileTexture::Create(str name, bool) {
  if (boost::shared_ptr<TTileTexture> existing = Get(name)) return existing;
  boost::shared_ptr<TTileTexture> tile(new TTileTexture());
  if (TAssetManager* manager = TAssetManager::GetInstance()) manager->AddAsset(UpToLastDot(name), tile, false);
  tile->mLoadState = kLoaded;
  return tile;
}

void TTileTexture::SetAtlas(boost::shared_ptr<TTileAtlas> atlas, AtlasCoords* table, int entry) {
  mAtlas = atlas;
  mRows = table->rows;
  mColumns = table->columns;
  mName = str(table->names[size_t(entry)].c_str());
  mPieces.assign(size_t(mRows) * size_t(mColumns), TTileData::SplitData());
  for (int r = 0; r < mRows; ++r) {
    for (int c = 0; c < mColumns; ++c) {
      const size_t cell = size_t(r) * size_t(mColumns) + size_t(c);
      const int16_t* record = table->records[size_t(table->pieceIndices[size_t(entry)][cell])].field;
      TTileData::SplitData& piece = mPieces[cell];
      piece.page = atlas->GetPage(record[12]);
      // A missing page, or one of size 0, counts as 1 by 1, so getUVs has no zero divisor.
      const float pageWidth = piece.page ? float(piece.page->GetWidth()) : 1.0f;
      const float pageHeight = piece.page ? float(piece.page->GetHeight()) : 1.0f;
      getUVs(record, &piece.leftU, &piece.rightU, &piece.topV, &piece.bottomV, pageWidth ? pageWidth : 1.0f,
             pageHeight ? pageHeight : 1.0f);
      piece.kept[0] = record[6];
      piece.kept[1] = record[7];
      piece.width = record[10];
      piece.height = record[11];
      piece.offsetX = record[8];
      piece.offsetY = record[9];
      mWidth = record[4];
      mHeight = record[5];
    }
  }
}

void TTileTexture::DrawSprite(const TDrawSpec& spec) {
  if (!mAtlas || !TRenderer::Exists() || !TRenderer::GetInstance()->In2d()) return;
  if (mRows <= 0 || mColumns <= 0) return;
  TVec2 c[4];
  GetRenderVerts(spec, c, nullptr);
  // Only the first corner and the direction of the edges come from the vertices; a cell's size is
  // the tile's own. For a mirrored tile 128 wide in 2 columns, starting at x 200, cellW is -64 and
  // the columns start at 200 and 136.
  const bool mirrorX = c[1].x < c[0].x;
  const bool mirrorY = c[2].y < c[1].y;
  const int cellW = (mWidth / mColumns) * (mirrorX ? -1 : 1);
  const int cellH = (mHeight / mRows) * (mirrorY ? -1 : 1);
  const float xSign = mirrorX ? -1.0f : 1.0f;
  const float ySign = mirrorY ? -1.0f : 1.0f;
  const int startX = int(c[0].x);
  int y = int(c[0].y);
  for (int r = 0; r < mRows; ++r) {
    int x = startX;
    for (int col = 0; col < mColumns; ++col) {
      const TVec2 cell[4] = {TVec2(float(x), float(y)), TVec2(float(x + cellW), float(y)),
                             TVec2(float(x + cellW), float(y + cellH)), TVec2(float(x), float(y + cellH))};
      DrawSplit(spec, mPieces[size_t(r) * size_t(mColumns) + size_t(col)], cell, xSign, ySign);
      x += cellW;
    }
    y += cellH;
  }
}

void TTileTexture::DrawSplit(const TDrawSpec& spec, const TTileData::SplitData& piece, const TVec2* cell,
                             float xSign, float ySign) {
  TVec2 quad[4];
  // Offsets and sizes take the sign too, so a mirrored piece runs back from its cell's start
  // corner while its texture coordinates keep their order, which flips the picture. With the cell
  // at 200, offset 4 and width 20, it spans 196 to 176.
  quad[0] = TVec2(cell[0].x + piece.offsetX * xSign, cell[0].y + piece.offsetY * ySign);
  quad[1] = TVec2(quad[0].x + piece.width * xSign, cell[1].y + piece.offsetY * ySign);
  quad[2] = TVec2(quad[0].x + piece.width * xSign, quad[0].y + piece.height * ySign);
  quad[3] = TVec2(cell[3].x + piece.offsetX * xSign, quad[0].y + piece.height * ySign);
  const TVec2 uv[2] = {TVec2(piece.leftU, piece.topV), TVec2(piece.rightU, piece.bottomV)};
  TTransformedLitVert vertices[4];
  CreateVertsFromRect(vertices, quad, uv, spec.mAlpha, spec.mTint);
  TRenderer* renderer = TRenderer::GetInstance();
  const boost::shared_ptr<TEffect> effect = renderer->GetDefault2dEffect();
  TBasicEffect* basic = effect ? effect->GetCast<TBasicEffect>() : nullptr;
  if (!basic) return;
  basic->SetTexture(piece.page);
  const TEffect::EBlendMode previous = effect->GetBlendMode();
  // A blend mode of -1 keeps the effect's own. Another is set for this draw and put back, since
  // the effect is the renderer's default and not the tile's.
  if (spec.mBlendMode != -1) effect->SetBlendMode(TEffect::EBlendMode(spec.mBlendMode));
  renderer->DrawVertices(TRenderer::kTriangleFan, TVertexSet(vertices, 4));
  if (spec.mBlendMode != -1) effect->SetBlendMode(previous);
}

}  // namespace QL51
