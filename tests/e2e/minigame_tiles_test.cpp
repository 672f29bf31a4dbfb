// The hair and make-up game's option tiles in the real program, drawn, as a
// player meets them: opened over the front end as the level opens it, its
// lesson closed, each tile of a column tapped in turn where the screen put
// it, and the face read after each tap. A hair dye, an eye or a lipstick
// gives the face the very colour its tile shows, and a hair style tile
// gives the face the hair whose outline its small head shows. The choices
// of a column read apart: colours far apart to the eye, hair styles of
// plainly different shapes. The frames stay in the build's
// "game_screen_shots".
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "e2e/frame_search.h"
#include "e2e/game_probe_run.h"
#include "e2e/game_run.h"

namespace {

using e2e::FramePixels;
using e2e::RunResult;
using e2e::Tap;

// The mini-game lesson's "Got it", in screen points.
constexpr int kLessonGotItX = 240, kLessonGotItY = 290;
// The columns' five places (minigame_common.lua), pixels: a tile's top-left
// corner, and where the game puts its icon's top-left corner in it.
constexpr int kLeftX = 40, kRightX = 820, kTileY = 40, kTileStep = 110;
// A tile's face (tools/sample_art.txt, "minigame_option_button").
constexpr unsigned kTileFace = 0xE8DCC8;
constexpr float kIconDx = 18.8f, kIconDy = 12.8f;
// The face's top-left corner ("female_face"), and the head's middle and
// scale in its picture (tools/anim/art_minigame.cpp): 240 x 300.
constexpr int kFaceX = 330, kFaceY = 160;
constexpr float kFaceCx = 120, kFaceTop = 129 - 1.2f * 88.08f, kFaceU = 88.08f;
// The same for a small head on a tile (56 x 56).
constexpr float kIconCx = 28, kIconTop = 29.12f - 1.2f * 20.16f, kIconU = 20.16f;

const char kOpenGame[] = R"(
local init = onInitFinished
function onInitFinished()
  init()
  minigame = %MODE%
  PushModal('scripts/minigame_female.lua')
  ReadFile('scripts/minigame_female.lua')
  DoFitToChildren()
end
)";

// A run of one mode: the lesson closed, the tiles' frame, then each of the
// five places of the first column tapped and its frame, then the other's.
struct TileRun {
  std::vector<std::string> first, second;
  std::string tiles;
  RunResult result;
};

TileRun PlayTiles(int mode, bool leftFirst, const std::string& frames) {
  e2e::GameRun run;
  e2e::PreloadGameProbe(run);
  run.DrawFrames();
  run.env["HOSTKIT_VIRTUAL_CLOCK"] = "50";
  std::string lua = kOpenGame;
  lua.replace(lua.find("%MODE%"), 6, std::to_string(mode));
  run.AfterMain(lua);
  std::string input = Tap(1000, kLessonGotItX, kLessonGotItY) + "1400 screenshot tiles\n";
  for (int column = 0; column < 2; ++column) {
    const bool left = (column == 0) == leftFirst;
    for (int k = 0; k < 5; ++k) {
      const int ms = 1800 + column * 2000 + k * 400;
      input += Tap(ms, (left ? kLeftX : kRightX) / 2 + 25, (kTileY + k * kTileStep) / 2 + 25);
      input += std::to_string(ms + 200) + " screenshot " + (column ? "second" : "first") + std::to_string(k) + "\n";
    }
  }
  run.Input(input);
  TileRun out;
  out.result = run.StartGame(6000 / 50);
  const std::filesystem::path dir = std::filesystem::path(run.Screenshot()).parent_path();
  const std::filesystem::path keep = std::filesystem::current_path() / "game_screen_shots";
  // The run's folder goes with it: the frames are read from the kept copies.
  auto kept = [&](const std::string& shot, const std::string& name) {
    e2e::KeepFrame((dir / (shot + ".png")).string(), keep, name);
    return (keep / (name + ".png")).string();
  };
  out.tiles = kept("tiles", frames + "_tiles");
  for (int k = 0; k < 5; ++k) {
    const std::string n = std::to_string(k);
    out.first.push_back(kept("first" + n, frames + "_" + (leftFirst ? "left" : "right") + n));
    out.second.push_back(kept("second" + n, frames + "_" + (leftFirst ? "right" : "left") + n));
  }
  return out;
}

// The colour a tile's tool shows, read at a point of its icon.
unsigned ToolColour(const FramePixels& tiles, bool left, int k, float dx, float dy) {
  return tiles.At(int((left ? kLeftX : kRightX) + kIconDx + dx), int(kTileY + k * kTileStep + kIconDy + dy));
}

// Of the five tiles' colours, the one the face's box shows most; -1 when
// it shows none.
int ColourShown(const FramePixels& face, const std::vector<unsigned>& colours, int x0, int y0, int x1, int y1) {
  int best = -1, most = 10;
  for (size_t i = 0; i < colours.size(); ++i) {
    const int n = face.Count(x0, y0, x1, y1, colours[i]);
    if (n > most) {
      most = n;
      best = int(i);
    }
  }
  return best;
}

std::string Hex(unsigned c) {
  char text[8];
  std::snprintf(text, sizeof text, "%06X", c);
  return text;
}

TEST(MinigameTiles, EachDyeEyeAndLipstickGivesTheFaceTheColourItsTileShows) {
  struct Case {
    int mode;
    bool left;
    // Where the tool's colour is read in its icon, and the face's box that
    // takes it (in the face's picture).
    float toolX, toolY;
    int x0, y0, x1, y1;
    const char* frames;
  };
  // The dye bottle's body; the hair over the brow. The eye's iris beside
  // its pupil; the irises. The lipstick's tip (its icon is half as wide,
  // 14 pixels further in); the mouth.
  const std::vector<Case> cases = {
      {0, false, 28, 20, 80, 28, 160, 60, "minigame_tiles_hair"},
      {1, true, 35, 31, 86, 114, 154, 136, "minigame_tiles_makeup"},
      {1, false, 31, 14, 90, 145, 150, 185, "minigame_tiles_makeup"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.frames) + (c.left ? " left" : " right"));
    const TileRun run = PlayTiles(c.mode, c.left, c.frames);
    ASSERT_EQ(run.result.status, 0) << run.result.output;
    const FramePixels tiles(run.tiles);
    ASSERT_TRUE(tiles.ok());
    // The wished look's bubble rests clear of the right column: each of its
    // tiles shows as much of its face as the lowest one.
    const int lowest = tiles.Count(kRightX, kTileY + 4 * kTileStep, kRightX + 100, kTileY + 4 * kTileStep + 100, kTileFace);
    for (int k = 0; k < 4; ++k) {
      EXPECT_GE(tiles.Count(kRightX, kTileY + k * kTileStep, kRightX + 100, kTileY + k * kTileStep + 100, kTileFace),
                lowest * 95 / 100)
          << "right tile " << k;
    }
    std::vector<unsigned> colours;
    for (int k = 0; k < 5; ++k) colours.push_back(ToolColour(tiles, c.left, k, c.toolX, c.toolY));
    // The five colours read apart: any two at least this far apart in the
    // eye's measure (CIE 1976 distance in L*a*b*).
    for (size_t i = 0; i < colours.size(); ++i) {
      for (size_t j = i + 1; j < colours.size(); ++j) {
        EXPECT_GT(e2e::ColourDistance(colours[i], colours[j]), 25.0) << Hex(colours[i]) << " and " << Hex(colours[j]);
      }
    }
    for (int k = 0; k < 5; ++k) {
      const FramePixels face(run.first[size_t(k)]);
      ASSERT_TRUE(face.ok());
      EXPECT_EQ(ColourShown(face, colours, kFaceX + c.x0, kFaceY + c.y0, kFaceX + c.x1, kFaceY + c.y1), k)
          << "place " << k << " shows " << Hex(colours[size_t(k)]);
    }
  }
}

// The outline of hair: the points of a grid over the head (in the floor
// painter's lengths from its middle and its top) that hold hair.
std::vector<bool> HairOutline(const FramePixels& frame, float x0, float y0, float cx, float top, float u,
                              const std::vector<unsigned>& hair) {
  std::vector<bool> outline;
  for (float dv = 0.1f; dv < 2.9f; dv += 0.2f) {
    for (float du = -1.1f; du <= 1.11f; du += 0.2f) {
      const unsigned c = frame.At(int(x0 + cx + du * u), int(y0 + top + dv * u));
      bool isHair = false;
      for (unsigned h : hair) isHair = isHair || FramePixels::Alike(c, h);
      outline.push_back(isHair);
    }
  }
  return outline;
}

int Differences(const std::vector<bool>& a, const std::vector<bool>& b) {
  int n = 0;
  for (size_t i = 0; i < a.size(); ++i) n += a[i] != b[i];
  return n;
}

// The hair styles after a dye: each small head's hair outline matches the
// face's hair after its tap better than any other tile's does.
TEST(MinigameTiles, EachHairStyleTileGivesTheFaceTheHairItsSmallHeadShows) {
  const TileRun run = PlayTiles(0, false, "minigame_tiles_styles");
  ASSERT_EQ(run.result.status, 0) << run.result.output;
  const FramePixels tiles(run.tiles);
  ASSERT_TRUE(tiles.ok());
  // The last dye tapped gives the face's hair its colour (the fold of the
  // hair behind a little darker); the small heads' hair is brown.
  const unsigned dye = ToolColour(tiles, false, 4, 28, 20);
  auto shade = [](unsigned c, float f) {
    return (unsigned(((c >> 16) & 0xFF) * f) << 16) | (unsigned(((c >> 8) & 0xFF) * f) << 8) | unsigned((c & 0xFF) * f);
  };
  const std::vector<unsigned> faceHair = {dye, shade(dye, 0.9f), shade(dye, 0.82f)};
  const std::vector<unsigned> iconHair = {0x7A4A2A, shade(0x7A4A2A, 0.9f), shade(0x7A4A2A, 0.8f)};
  std::vector<std::vector<bool>> icons;
  for (int k = 0; k < 5; ++k) {
    icons.push_back(HairOutline(tiles, kLeftX + kIconDx, kTileY + k * kTileStep + kIconDy, kIconCx, kIconTop, kIconU,
                                iconHair));
  }
  // Any two styles read apart: a good share of the hair either small head
  // shows, the other does not.
  const std::shared_ptr<hostkit::Image> drawn = e2e::DrawnFrame(run.tiles);
  ASSERT_TRUE(drawn);
  std::vector<std::vector<unsigned>> styles;
  for (int k = 0; k < 5; ++k) {
    const int top = kTileY + k * kTileStep;
    styles.push_back(e2e::PixelsIn(*drawn, {kLeftX + 8, top + 4, kLeftX + 92, top + 92}));
  }
  auto isIconHair = [&iconHair](unsigned c) {
    return std::any_of(iconHair.begin(), iconHair.end(), [c](unsigned h) { return e2e::Near(c, h, 8); });
  };
  for (size_t i = 0; i < styles.size(); ++i) {
    for (size_t j = i + 1; j < styles.size(); ++j) {
      EXPECT_GT(e2e::LookDistance(styles[i], styles[j], isIconHair), 0.25) << "styles " << i << " and " << j;
    }
  }
  for (int k = 0; k < 5; ++k) {
    const FramePixels face(run.second[size_t(k)]);
    ASSERT_TRUE(face.ok());
    const std::vector<bool> hair = HairOutline(face, kFaceX, kFaceY, kFaceCx, kFaceTop, kFaceU, faceHair);
    int best = -1, fewest = 1 << 30;
    for (int i = 0; i < 5; ++i) {
      const int d = Differences(hair, icons[size_t(i)]);
      if (d < fewest) {
        fewest = d;
        best = i;
      }
    }
    EXPECT_EQ(best, k) << "place " << k << " differs from its tile in " << Differences(hair, icons[size_t(k)]);
  }
}

}  // namespace
