// Tile atlases: tables written by our own writer load into registered tile
// textures whose pieces land in their grid cells (mirrored too), batch with
// proxy textures into one GL draw, and damaged tables are refused with a
// diagnostic line.
#include "core/texture/atlas_coords.h"
#include "render_fixture.h"
#include "support/debug_capture.h"
#include "texture/texture_writers.h"
#include "texture_fixture.h"
#include "zv/effect.h"
#include "zv/proxy_texture.h"
#include "zv/tile_atlas.h"

using QL51::TTexture;
using QL51::TTileAtlas;
using QL51::TTileTexture;

namespace {

// Alpha, red, green, blue from the top byte down, the order in which ReadScreen packs its words,
// so page colours compare directly with screen pixels.
const uint32_t kRedPixel = 0xFFFF0000u, kGreenPixel = 0xFF00FF00u, kBluePixel = 0xFF0000FFu;

// Fills a record's fourteen 16-bit fields: 2 and 3 are the piece's place on the page, 4 and 5 the
// size of the whole tile, 8 and 9 the piece's offset in its cell, 10 and 11 its size, and 12 the
// page index. The others stay 0.
zvtools::TAtlasRecord AtlasRecord(int x, int y, int tileW, int tileH, int offX, int offY, int w, int h, int page = 0) {
  zvtools::TAtlasRecord r;
  const int values[14] = {0, 0, x, y, tileW, tileH, 0, 0, offX, offY, w, h, page, 0};
  for (int i = 0; i < 14; ++i) r.field[i] = int16_t(values[i]);
  return r;
}

class TileAtlasTest : public zvtest::TextureTest {
 protected:
  // Atlases are let go first, while the asset manager, the renderer and the GL context still
  // exist; the base class then takes those down.
  void TearDown() override {
    TTileAtlas::FreeLoadedAtlases();
    zvtest::TextureTest::TearDown();
  }
  // A 64 x 64 page: red at (0..19, 0..9), green at (20..39, 0..9), blue
  // elsewhere.
  void WritePage(const std::string& folder) {
    std::vector<uint32_t> page(64 * 64, kBluePixel);
    for (int y = 0; y < 10; ++y) {
      for (int x = 0; x < 40; ++x) page[y * 64 + x] = x < 20 ? kRedPixel : kGreenPixel;
    }
    // The result is not checked because the folder may already exist: the damaged-table test
    // writes the same page again for each case.
    mkdir(UserPath(folder).c_str(), 0777);
    Save(folder + "/page0.png", 64, 64, page);
  }
  // Two tiles of one piece each ("button.png" and "hero"), and a tile
  // "wide" of one row of two pieces.
  zvtools::TAtlasTable Table() {
    // Each entry lists rows x columns indices into the records, and each record names its page. So
    // "hero" leads to piece 1, the record at (20, 0), and the green part of page0.png, while
    // "button.png" is a 30 x 20 tile whose red 20 x 10 piece sits at offset (5, 7).
    zvtools::TAtlasTable table;
    table.rows = 1;
    table.columns = 1;
    table.entries = {"button.png", "hero"};
    table.pieces = {{0}, {1}};
    table.pages = {"page0.png"};
    table.records = {AtlasRecord(0, 0, 30, 20, 5, 7, 20, 10), AtlasRecord(20, 0, 20, 10, 0, 0, 20, 10)};
    return table;
  }
  // Writes the page and the table into one folder and returns the folder's virtual name, which is
  // what TTileAtlas::Get takes.
  std::string WriteAtlas(const std::string& folder, const zvtools::TAtlasTable& table) {
    WritePage(folder);
    Put(folder + "/coords.tal", zvtools::WriteAtlasCoords(table));
    return "user:" + folder;
  }
  template <class Draw>
  std::vector<uint32_t> DrawNearest(Draw draw) {
    // Nearest filtering keeps the page's neighbouring colours from mixing at a piece's edge, so
    // the tests can compare exact pixels on both sides of it. It is set inside the 2D block,
    // before the draw.
    return DrawAndRead([&] {
      QL51::TRenderer::GetInstance()->GetDefault2dEffect()->GetCast<QL51::TBasicEffect>()->SetFilteringMode(
          QL51::TBasicEffect::kFilterNearest);
      draw();
    });
  }
  // Puts the tile's top-left corner at (x, y), by a registration point of (0, 0). This overload
  // hides the fixture's At that reads a pixel, so the tests call that one by its full name.
  static QL51::TDrawSpec At(float x, float y, uint32_t flags = 0) {
    QL51::TDrawSpec spec(QL51::TVec2(x, y), 1, 1, flags | QL51::TDrawSpec::kUseCenter);
    spec.mCenter = QL51::TVec2(0, 0);
    return spec;
  }
};

TEST_F(TileAtlasTest, EntriesBecomeRegisteredTiles) {
  boost::shared_ptr<TTileAtlas> atlas = TTileAtlas::Get(WriteAtlas("ui", Table()).c_str());
  ASSERT_TRUE(atlas);
  EXPECT_EQ(atlas->GetTiles().size(), 2u);
  // A second request returns the atlas already loaded.
  EXPECT_EQ(TTileAtlas::Get("user:ui"), atlas);
  // The table's entry is "button.png", yet the tile is found without the extension; "hero" below
  // is found with one added.
  boost::shared_ptr<TTexture> button = TTexture::Get("button");
  ASSERT_TRUE(button);
  EXPECT_EQ(button->GetTypeName(), "TTileTexture");
  EXPECT_EQ(button->GetWidth(), 30u);
  EXPECT_EQ(button->GetHeight(), 20u);
  EXPECT_EQ(TTileTexture::Get("hero.png"), TTexture::Get("hero"));
  // A name registered by an ordinary texture is no tile.
  Save("plain.png", 4, 4, std::vector<uint32_t>(16, kRedPixel));
  ASSERT_TRUE(TTexture::Get("user:plain.png"));
  EXPECT_FALSE(TTileTexture::Get("user:plain.png.x"));
  const TTileTexture& tile = *button->GetCast<TTileTexture>();
  // The right edge of the button's piece, 0 + 20 pixels, over the page's width of 64.
  EXPECT_FLOAT_EQ(tile.GetPieces()[0].rightU, 20.0f / 64);
  float l, r, t, b;
  // On a 512 x 512 page, x 256 with width 128 gives 256 / 512 and 384 / 512, and y 128 with height
  // 64 gives 128 / 512 and 192 / 512.
  const int16_t record[14] = {0, 0, 256, 128, 0, 0, 0, 0, 0, 0, 128, 64, 0, 0};
  QL51::getUVs(record, &l, &r, &t, &b, 512, 512);
  EXPECT_EQ(l, 0.5f);
  EXPECT_EQ(r, 0.75f);
  EXPECT_EQ(t, 0.25f);
  EXPECT_EQ(b, 0.375f);
}

TEST_F(TileAtlasTest, PiecesLandInTheirCellsMirroredToo) {
  ASSERT_TRUE(TTileAtlas::Get(WriteAtlas("ui", Table()).c_str()));
  boost::shared_ptr<TTexture> button = TTexture::Get("button");
  // Offset (5, 7), size (20, 10), cell at (40, 50): covers (45, 57) to (65, 67).
  const std::vector<uint32_t> plain = DrawNearest([&] { button->DrawSprite(At(40, 50)); });
  EXPECT_EQ(zvtest::TextureTest::At(plain, 45, 57), kRedPixel);
  // The far edges are exclusive, so (64, 66) is the last covered pixel, and the checks after it
  // step just outside the piece.
  EXPECT_EQ(zvtest::TextureTest::At(plain, 64, 66), kRedPixel);
  EXPECT_EQ(zvtest::TextureTest::At(plain, 44, 57), 0xFF000000u);
  EXPECT_EQ(zvtest::TextureTest::At(plain, 65, 57), 0xFF000000u);
  EXPECT_EQ(zvtest::TextureTest::At(plain, 45, 67), 0xFF000000u);
  // Mirrored about the registration point: x runs from 35 down to 15.
  const std::vector<uint32_t> mirrored =
      DrawNearest([&] { button->DrawSprite(At(40, 50, QL51::TDrawSpec::kFlipH)); });
  // The piece's 5..25 from the tile's left becomes -5..-25 from x 40, so the covered pixels are 15
  // to 34.
  EXPECT_EQ(zvtest::TextureTest::At(mirrored, 34, 57), kRedPixel);
  EXPECT_EQ(zvtest::TextureTest::At(mirrored, 15, 66), kRedPixel);
  EXPECT_EQ(zvtest::TextureTest::At(mirrored, 35, 57), 0xFF000000u);
  EXPECT_EQ(zvtest::TextureTest::At(mirrored, 14, 57), 0xFF000000u);
  // Outside a 2D block nothing is drawn.
  button->DrawSprite(At(40, 50));
}

TEST_F(TileAtlasTest, CellsSplitTheTileWidthByTheColumns) {
  zvtools::TAtlasTable table = Table();
  table.columns = 3;
  table.entries = {"row"};
  // Piece 0 is used twice: a record may be shared by several cells.
  table.pieces = {{0, 1, 0}};
  table.records = {AtlasRecord(0, 0, 100, 10, 0, 0, 20, 10), AtlasRecord(20, 0, 100, 10, 0, 0, 20, 10)};
  ASSERT_TRUE(TTileAtlas::Get(WriteAtlas("row", table).c_str()));
  boost::shared_ptr<TTexture> row = TTexture::Get("row");
  const std::vector<uint32_t> screen = DrawNearest([&] { row->DrawSprite(At(10, 20)); });
  // Cells 33 wide: pieces start at 10, 43 and 76.
  EXPECT_EQ(zvtest::TextureTest::At(screen, 10, 20), kRedPixel);
  // 100 / 3 is cut to 33, so the second piece starts at 10 + 33.
  EXPECT_EQ(zvtest::TextureTest::At(screen, 43, 20), kGreenPixel);
  EXPECT_EQ(zvtest::TextureTest::At(screen, 76, 20), kRedPixel);
  // The first piece ends at 30 and the second starts at 43, so the gap keeps the cleared
  // background.
  EXPECT_EQ(zvtest::TextureTest::At(screen, 30, 20), 0xFF000000u);
}

TEST_F(TileAtlasTest, TilesAndProxiesOfOnePageDrawInOneBatch) {
  boost::shared_ptr<TTileAtlas> atlas = TTileAtlas::Get(WriteAtlas("ui", Table()).c_str());
  ASSERT_TRUE(atlas);
  // Cut from the atlas's own page, so that it shares a GL texture with the tiles; one GL draw can
  // use only one.
  boost::shared_ptr<TTexture> proxy =
      QL51::TProxyTexture::Create("greenpart", QL51::TRect(20, 0, 40, 10), atlas->GetPage(0), false);
  boost::shared_ptr<TTexture> button = TTexture::Get("button"), hero = TTexture::Get("hero");
  zvtest::GlCallCounter calls;
  const std::vector<uint32_t> screen = DrawNearest([&] {
    // Reset inside the block, so that draws made while clearing and setting up are not counted.
    // The count is read after the block has ended, when the batch has gone to GL.
    calls.Reset();
    button->DrawSprite(At(0, 0));
    hero->DrawSprite(At(40, 0));
    proxy->DrawSprite(At(70, 0));
  });
  EXPECT_EQ(calls.Draws(), 1);
  // Each probe lies 5 pixels inside its sprite: the button's piece starts at (5, 7), the hero at x
  // 40 and the proxy at x 70.
  EXPECT_EQ(zvtest::TextureTest::At(screen, 5, 7), kRedPixel);
  EXPECT_EQ(zvtest::TextureTest::At(screen, 45, 5), kGreenPixel);
  EXPECT_EQ(zvtest::TextureTest::At(screen, 75, 5), kGreenPixel);
}

TEST_F(TileAtlasTest, BlendModeOfTheDrawIsPutBack) {
  ASSERT_TRUE(TTileAtlas::Get(WriteAtlas("ui", Table()).c_str()));
  boost::shared_ptr<TTexture> hero = TTexture::Get("hero");
  const boost::shared_ptr<QL51::TEffect> effect = QL51::TRenderer::GetInstance()->GetDefault2dEffect();
  // The default effect is shared by the 2D draws, so a blend mode left behind by one sprite would
  // change whatever is drawn next.
  const QL51::TEffect::EBlendMode before = effect->GetBlendMode();
  const std::vector<uint32_t> screen = DrawNearest([&] {
    QL51::TRenderer::GetInstance()->FillRect(QL51::TURect(0, 0, 60, 20), QL51::TColor(1, 0, 0, 1));
    QL51::TDrawSpec spec = At(0, 0);
    spec.mBlendMode = 2;  // additive: green over red is yellow
    hero->DrawSprite(spec);
  });
  EXPECT_EQ(zvtest::TextureTest::At(screen, 5, 5), 0xFFFFFF00u);
  EXPECT_EQ(effect->GetBlendMode(), before);
}

TEST_F(TileAtlasTest, DamagedTablesAreRefused) {
  // Only the row count changes; the piece lists stay as they were, so the count itself has to be
  // refused.
  auto withRows = [this](int16_t rows) {
    zvtools::TAtlasTable t = Table();
    t.rows = rows;
    return zvtools::WriteAtlasCoords(t);
  };
  zvtools::TAtlasTable badPiece = Table();
  // The table has two records, so 2 is the first index past the end. In the same way page 1 is the
  // first past its single page.
  badPiece.pieces = {{0}, {2}};
  zvtools::TAtlasTable badPage = Table();
  badPage.records[1].field[12] = 1;
  zvtools::TAtlasTable negativePage = Table();
  negativePage.records[0].field[12] = -1;
  zvtools::TAtlasTable noColumns = Table();
  noColumns.columns = 0;
  // With no columns an entry has 1 x 0 pieces, so the lists are emptied to match and the column
  // count is the only damage.
  noColumns.pieces = {{}, {}};
  const std::string good = zvtools::WriteAtlasCoords(Table());
  std::string hugeCount = good;
  // Overwrites the entry count at the start of the table: FF 7F, low byte first, is 32767 entries,
  // far more than the bytes that follow can hold.
  hugeCount[0] = char(0xFF);
  hugeCount[1] = char(0x7F);
  const struct {
    const char* what;
    std::string bytes;
    const char* reason;
  } cases[] = {
      {"zero rows", withRows(0), "no rows or no columns"},
      {"zero columns", zvtools::WriteAtlasCoords(noColumns), "no rows or no columns"},
      {"negative rows", withRows(-2), "no rows or no columns"},
      {"piece index past the records", zvtools::WriteAtlasCoords(badPiece), "piece index"},
      {"page index past the pages", zvtools::WriteAtlasCoords(badPage), "page index"},
      {"negative page index", zvtools::WriteAtlasCoords(negativePage), "page index"},
      {"entry count beyond the file", hugeCount, "cut short"},
      {"cut short", good.substr(0, good.size() - 70), "cut short"},
      {"empty", "", "cut short"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The page is good in every case, so a refusal can come only from the table.
    WritePage("bad");
    Put("bad/coords.tal", c.bytes);
    zvtest::DebugCapture capture;
    // Every case uses the same name. A refused atlas is not remembered, so each call reads the new
    // table and gives its own reason.
    EXPECT_FALSE(TTileAtlas::Get("user:bad"));
    EXPECT_TRUE(capture.Contains(c.reason)) << capture.Text();
  }
  // A missing page refuses the atlas; once it exists a new attempt loads.
  mkdir(UserPath("late").c_str(), 0777);
  // The table is good and only its page is missing, so writing the page is all that the second
  // attempt needs.
  Put("late/coords.tal", good);
  EXPECT_FALSE(TTileAtlas::Get("user:late"));
  WritePage("late");
  EXPECT_TRUE(TTileAtlas::Get("user:late"));
  EXPECT_FALSE(TTileAtlas::Get("user:nothing"));
}

TEST_F(TileAtlasTest, CountsKeepTheirSixteenBits) {
  zvtools::TAtlasTable table = Table();
  // 300 does not fit in 8 bits, where it would turn into 44. With one column the entry needs 300
  // piece indices, all of them naming record 1.
  table.rows = 300;
  table.entries = {"tall"};
  table.pieces = {std::vector<int32_t>(300, 1)};
  ASSERT_TRUE(TTileAtlas::Get(WriteAtlas("tall", table).c_str()));
  boost::shared_ptr<TTexture> tall = TTexture::Get("tall");
  ASSERT_TRUE(tall);
  EXPECT_EQ(tall->GetCast<TTileTexture>()->GetRows(), 300);
  EXPECT_EQ(tall->GetCast<TTileTexture>()->GetPieces().size(), 300u);
}

}  // namespace
