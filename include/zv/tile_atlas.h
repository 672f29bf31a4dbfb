// Tile atlases: many small images (tiles) packed onto a few page images.
// An atlas lives in a folder holding its table "coords.tal" and its pages;
// loading it registers one tile texture per table entry under the entry's
// name, so that the texture look-up finds the tile. Each tile is cut into a
// grid of pieces, each stored on a page as a trimmed rectangle with its
// offset inside its grid cell; a tile draws piece by piece through the
// renderer's default 2D effect.
#pragma once

#include <list>
#include <memory>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "zv/asset.h"
#include "zv/texture.h"

namespace QL51 {

struct AtlasCoords;
class TTileTexture;

namespace TTileData {
// One piece of a tile.
struct SplitData {
  boost::shared_ptr<TTexture> page;
  float leftU = 0;
  float rightU = 0;
  float topV = 0;
  float bottomV = 0;
  int16_t kept[2] = {0, 0};
  int16_t width = 0;
  int16_t height = 0;
  int16_t offsetX = 0;
  int16_t offsetY = 0;
};
}  // namespace TTileData

class TTileAtlas : public TAsset {
  ZV_CLASS_IDENTITY(TTileAtlas)

 public:
  ~TTileAtlas() override;

  // The atlas of the folder: registered, or made and loaded; empty when its
  // table or a page cannot be had.
  static boost::shared_ptr<TTileAtlas> Get(const str& folder, bool unused = false);
  static boost::shared_ptr<TTileAtlas> InternalGet(const str& name);
  static boost::shared_ptr<TTileAtlas> InternalNew(const str& name, bool unregistered);
  // Always empty: tiles are found through the texture look-up.
  static boost::shared_ptr<TTexture> GetTextureRef(const str& name);

  void Release() override {}
  void Restore() override {}
  bool Process() override { return LoadAtlas(); }
  bool LoadAtlas();

  boost::shared_ptr<TTexture> GetPage(int index) const;
  int GetPageCount() const { return int(mPages.size()); }
  boost::shared_ptr<TTileAtlas> GetRef() { return GetSharedCast<TTileAtlas>(); }
  const std::list<boost::shared_ptr<TTileTexture>>& GetTiles() const { return mTiles; }
  const str& GetFolder() const { return mFolder; }

  void FreeCoords();
  void FreePages();
  void FreeAtlas();
  // A loaded atlas and its tiles hold each other, which keeps them for the
  // rest of the run; this lets every loaded atlas go (at process exit, or
  // when a test ends).
  static void FreeLoadedAtlases();

 private:
  TTileAtlas() = default;
  bool LoadCoords();
  bool LoadPages();
  void CreateTextures();

  std::vector<boost::shared_ptr<TTexture>> mPages;
  std::list<boost::shared_ptr<TTileTexture>> mTiles;
  str mFolder;
  std::unique_ptr<AtlasCoords> mCoords;
};

class TTileTexture : public TTexture {
  ZV_CLASS_IDENTITY(TTileTexture)

 public:
  // The tile registered under the name up to its last ".", or empty.
  static boost::shared_ptr<TTileTexture> Get(str name, bool unused = false);
  // That tile, or a new one registered under the name up to its last ".".
  static boost::shared_ptr<TTileTexture> Create(str name, bool unused = false);

  // Attaches the tile to its atlas and builds its pieces from the table's
  // entry.
  void SetAtlas(boost::shared_ptr<TTileAtlas> atlas, AtlasCoords* table, int entry);

  using TTexture::DrawSprite;
  void DrawSprite(const TDrawSpec& spec) override;
  void CopyPixels(int, int, const TRect*, boost::shared_ptr<TTexture>) override {}
  // Gives no pixels; succeeds only for reading.
  bool Lock(TColor32**, unsigned*, ELockModes mode) override { return mode == kLockReadOnly; }
  void Unlock() override {}
  unsigned GetWidth() const override { return unsigned(mWidth); }
  unsigned GetHeight() const override { return unsigned(mHeight); }
  str GetName() const override { return mName; }
  bool IsSlow() const override { return false; }
  bool IsRenderTarget() const override { return false; }
  bool HasAlpha() const override { return true; }
  void Clear() override {}
  bool Save(const str&, float) override { return false; }
  // The pieces carry page coordinates already.
  bool GetUV(float*, bool*) override { return false; }
  TPoint GetInternalSize() const { return TPoint(0, 0); }

  const std::vector<TTileData::SplitData>& GetPieces() const { return mPieces; }
  int GetRows() const { return mRows; }
  int GetColumns() const { return mColumns; }

 private:
  TTileTexture() = default;
  void DrawSplit(const TDrawSpec& spec, const TTileData::SplitData& piece, const TVec2* cell, float xSign,
                 float ySign);

  boost::shared_ptr<TTileAtlas> mAtlas;
  str mName;
  std::vector<TTileData::SplitData> mPieces;
  int mWidth = 0;
  int mHeight = 0;
  // Kept at their full 16-bit range.
  int mRows = 0;
  int mColumns = 0;
};

// The four UV bounds of a record on a page of the given size.
void getUVs(const int16_t* record, float* leftU, float* rightU, float* topV, float* bottomV, float pageWidth,
            float pageHeight);

}  // namespace QL51
