// Texts on the studio floor: the scenery text drawn from a texture font and
// changed in place, and the floating score text: its outlined windows, its
// rise of 25 pixels at 1000 ms and 50 at 2000 ms, finished on the next
// update, read back as pixels; freed whether a host window took it or not.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "floor_fixture.h"
#include "floor_level_double.h"
#include "game/base/cls_object_text.h"
#include "game/base/cls_text.h"
#include "razu5/display/swt_texture_font.h"
#include "razu5/game/swt_game.h"
#include "razu5/math/units.h"
#include "support/mvec_fixture.h"
#include "zv/text_window.h"

namespace {

// Checks two kinds of on-screen text by reading window geometry, timing flags and drawn pixels.
// The fixture installs a bare game object and, only when a test calls Host(), a window on which
// floating texts hang themselves through the game's hostWindow pointer. Floating texts are then
// advanced with update() and, where the look matters, drawn through the window tree and searched
// by colour. The scenery text needs no host window: it is rendered directly with a font built in
// memory.
class HostGame : public swtGame {
 public:
  void onCreateLevel() override {}
};

class FloorTextTest : public zvtest::FloorTest {
 protected:
  // The base set-up has to run first, because the application instance must exist before it can be
  // given the game. The fixture keeps a plain pointer to the game and never deletes it itself.
  void SetUp() override {
    FloorTest::SetUp();
    game = new HostGame();
    swtApplication::mInstance->setGame(game);
  }
  void TearDown() override {
    // The host goes before the base fixture is taken down. It is null when a test never called
    // Host() or deleted the window itself, and deleting null does nothing.
    delete host;
    FloorTest::TearDown();
  }
  // Kept out of SetUp so that a test can also build a text while no host exists. A text is not
  // passed its host; it finds it through the game, so call this before constructing one.
  void Host() {
    host = new QL51::TWindow();
    host->SetWindowSize(kScreen, kScreen);
    game->hostWindow = host;
  }
  // The host's window tree drawn as the window system draws it, onto a
  // cleared screen.
  std::vector<uint32_t> DrawWindows() {
    QL51::TRenderer* renderer = QL51::TRenderer::GetInstance();
    ClearScreen();
    EXPECT_TRUE(renderer->BeginDraw());
    host->DoDraw(QL51::TWindow::kDrawNormal);
    renderer->EndDraw(false);
    return ReadScreen();
  }
  // The top row holding a pixel of that colour, -1 for none.
  static int TopOf(const std::vector<uint32_t>& screen, uint32_t colour) {
    // Rows are scanned from y = 0 downwards, so the first match is the topmost. The comparison is
    // exact: a pixel blended with its background does not count.
    for (int y = 0; y < kScreen; ++y) {
      for (int x = 0; x < kScreen; ++x) {
        if (At(screen, x, y) == colour) return y;
      }
    }
    return -1;
  }
  HostGame* game = nullptr;
  QL51::TWindow* host = nullptr;
};

TEST_F(FloorTextTest, AFloatingTextIsCentredAndOutlinedByEightCopies) {
  Host();
  const struct {
    int outline;
  } cases[] = {{2}, {0}};
  for (const auto& c : cases) {
    clsText text(400, 300, swtString("250"), 20, QL51::TColor(1, 1, 0, 1), c.outline, QL51::TColor(0, 0, 1, 1));
    QL51::TText* root = text.getWindow();
    ASSERT_TRUE(root);
    EXPECT_EQ(text.getHost(), host);
    EXPECT_EQ(root->GetParent(), host);
    EXPECT_EQ(root->GetWindowWidth(), int(TUnit(500)));
    EXPECT_EQ(root->GetWindowHeight(), 26);
    QL51::TRect bounds;
    root->GetTextBounds(&bounds);
    EXPECT_GT(bounds.bottom - bounds.top, 0);
    EXPECT_EQ(root->GetRect().left, 400 - int(TUnit(500)) / 2);
    // Vertically the measured text is centred, not the 26-pixel box: text 20 pixels high would put
    // the top at 290.
    EXPECT_EQ(root->GetRect().top, 300 - (bounds.bottom - bounds.top) / 2);
    EXPECT_FLOAT_EQ(text.getX(), 400);
    EXPECT_FLOAT_EQ(text.getY(), float(root->GetRect().top));
    std::vector<std::pair<int, int>> offsets;
    for (QL51::TWindow* child : root->GetChildren()) offsets.push_back({child->GetRect().left, child->GetRect().top});
    std::sort(offsets.begin(), offsets.end());
    const int o = c.outline;
    // Eight outline copies surround the text itself at (0, 0). With outline 0 all nine pairs are
    // (0, 0), so nine children are still expected. Both lists are sorted because child order is
    // not under test.
    std::vector<std::pair<int, int>> expected = {{-o, -o}, {0, -o}, {o, -o}, {-o, 0}, {o, 0},
                                                 {-o, o},  {0, o},  {o, o},  {0, 0}};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(offsets, expected) << "outline " << o;
  }
  EXPECT_TRUE(host->GetChildren().empty()) << "each text left its host when it went";
}

TEST_F(FloorTextTest, AFloatingTextTooWideForItsBoxWidensItAndStaysOnOneLine) {
  Host();
  const clsText narrow(400, 300, swtString("250"), 20, QL51::TColor(1, 1, 0, 1), 2, QL51::TColor(0, 0, 1, 1));
  QL51::TRect line;
  narrow.getWindow()->GetTextBounds(&line);
  // As many letters as take twice the box's width at this size.
  const int letters = 2 * int(TUnit(500)) / std::max(1, line.right - line.left) * 3;
  const clsText wide(400, 300, swtString(std::string(size_t(letters), '8').c_str()), 20, QL51::TColor(1, 1, 0, 1), 2,
                     QL51::TColor(0, 0, 1, 1));
  QL51::TText* root = wide.getWindow();
  QL51::TRect bounds;
  root->GetTextBounds(&bounds);
  EXPECT_GT(root->GetWindowWidth(), 2 * int(TUnit(500))) << "widened";
  EXPECT_GE(bounds.left, 0) << "the whole line inside the box";
  EXPECT_LE(bounds.right, root->GetWindowWidth());
  EXPECT_EQ(bounds.bottom - bounds.top, line.bottom - line.top) << "one line";
  EXPECT_EQ(root->GetWindowHeight(), 26);
  EXPECT_EQ(root->GetRect().left, 400 - root->GetWindowWidth() / 2) << "still centred on its point";
  for (QL51::TWindow* child : root->GetChildren()) EXPECT_EQ(child->GetWindowWidth(), root->GetWindowWidth());
}

TEST_F(FloorTextTest, AFloatingTextRises25PixelsAt1000MsAnd50At2000ThenFinishes) {
  Host();
  clsText text(400, 300, swtString("250"), 20, QL51::TColor(1, 1, 0, 1), 2, QL51::TColor(0, 0, 0, 1));
  const float top = text.getY();
  text.update(500);
  EXPECT_EQ(text.getY(), top) << "not started";
  text.started = true;
  const struct {
    int ms;
    float risen;
    bool finished;
  } frames[] = {{400, 10, false}, {600, 25, false}, {-300, 25, false}, {999, 50, false},
                {1, 50, false},   {0, 50, false},   {1, 50, true},     {500, 50, true}};
  for (const auto& f : frames) {
    text.update(f.ms);
    EXPECT_FLOAT_EQ(top - text.getY(), f.risen) << f.ms;
    EXPECT_EQ(text.finished, f.finished) << f.ms;
  }
}

TEST_F(FloorTextTest, TheLevelKeepsScoreTextsUntilTheyFinish) {
  Host();
  zvtest::FloorLevelDouble level;
  level.addScoreText(64, 64, 250, 20, swtString(), 13);
  ASSERT_EQ(level.texts.size(), 1u);
  EXPECT_TRUE(level.texts.front()->started);
  // 125 updates of 16 ms make exactly 2000 ms, the last moment at which the text must still be
  // kept. The next update reaches 2016; a second one allows the level to drop a text it finds
  // finished.
  for (int i = 0; i < 125; ++i) level.update(16);
  EXPECT_EQ(level.texts.size(), 1u) << "2000 ms";
  level.update(16);
  level.update(16);
  EXPECT_TRUE(level.texts.empty());
  EXPECT_TRUE(host->GetChildren().empty());
}

TEST_F(FloorTextTest, TextsWithoutAHostOrOutlivingItAreFreedOnce) {
  {
    clsText loose(10, 10, swtString("5"), 12, QL51::TColor(1, 1, 1, 1), 1, QL51::TColor(0, 0, 0, 1));
    EXPECT_EQ(loose.getHost(), nullptr);
    EXPECT_EQ(loose.getWindow()->GetParent(), nullptr);
    loose.started = true;
    loose.update(100);
  }
  Host();
  clsText* text = new clsText(10, 10, swtString("5"), 12, QL51::TColor(1, 1, 1, 1), 1, QL51::TColor(0, 0, 0, 1));
  // The level screen goes first and takes its children with it.
  delete host;
  // Cleared so that TearDown does not delete the window a second time.
  host = nullptr;
  game->hostWindow = nullptr;
  // The host has already freed the text's windows, so this destructor must not touch or free them
  // again.
  delete text;
}

TEST_F(FloorTextTest, AFloatingScoreDrawsOutlinedAndRisesOnScreen) {
  Host();
  clsText text(64, 80, swtString("88"), 24, QL51::TColor(1, 0, 0, 1), 2, QL51::TColor(0, 0, 1, 1));
  text.started = true;
  std::vector<uint32_t> screen = DrawWindows();
  const int redTop = TopOf(screen, kRed), blueTop = TopOf(screen, kBlue);
  ASSERT_GE(redTop, 0) << "the text";
  ASSERT_GE(blueTop, 0) << "its outline";
  EXPECT_EQ(blueTop, redTop - 2) << "the outline reaches 2 pixels above the text";
  text.update(1000);
  screen = DrawWindows();
  // DrawWindows clears the screen first, so no red pixel of the earlier position can be found.
  EXPECT_EQ(TopOf(screen, kRed), redTop - 25);
}

TEST_F(FloorTextTest, ASceneryTextIsDrawnAndChangedInPlace) {
  const std::vector<uint8_t> font = zvtest::BuildMvec(zvtest::LayoutFontGlyphs());
  mFiles.Add("fonts/layout.mvec", std::string(font.begin(), font.end()));
  clsObjectText board(swtString("fonts/layout.mvec"), 10, 64, 20, QL51::TColor32(0xFF00FF00u));
  ASSERT_TRUE(board.getFont()->hasFontData());
  board.setPosition(64, 64);
  board.setDepth(3);
  EXPECT_FLOAT_EQ(board.getHalfWidth(), 32);
  EXPECT_FLOAT_EQ(board.getHalfHeight(), 10);
  std::vector<uint32_t> screen = DrawAndRead([&] { board.render(); });
  EXPECT_EQ(Drawn(screen), 0) << "no text yet";
  board.setText(swtString("AB"));
  screen = DrawAndRead([&] { board.render(); });
  // Two 10-pixel letters centred in the box around (64, 64).
  EXPECT_TRUE(Near(At(screen, 60, 63), kGreen)) << std::hex << At(screen, 60, 63);
  EXPECT_TRUE(Near(At(screen, 68, 63), kGreen));
  EXPECT_EQ(At(screen, 50, 63), kBlack);
  EXPECT_EQ(At(screen, 78, 63), kBlack);
  board.setText(swtString("ABCD"));
  screen = DrawAndRead([&] { board.render(); });
  // Four letters take 40 pixels, from 44 to 84, so the column at 50 that was black before is now
  // covered.
  EXPECT_TRUE(Near(At(screen, 50, 63), kGreen)) << "wider text, same box";
  EXPECT_FLOAT_EQ(board.getHalfWidth(), 32);
  EXPECT_EQ(board.getX(), 64);
  EXPECT_EQ(board.getDepth(), 3);
}

}  // namespace
