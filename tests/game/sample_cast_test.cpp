// The sample game's nine actors as the built bundle shows them: each has a
// name, a face, hair and a portrait of their own (the casting row, the
// floor's figures, the monitor's notes, the finale's caption and the
// credits), and no actress wears a beard or hair over her chin whatever the
// hair station gives her.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "anim/art_people.h"
#include "anim/art_description.h"
#include "anim/art_rigs.h"
#include "anim/figure_sheets.h"
#include "game/data/dt_game_records.h"
#include "game/data/dt_location_records.h"
#include "game_data_fixture.h"
#include "hostkit/image.h"
#include "support/str_text.h"

namespace {

using zvtest::S;

std::string BundleFile(const std::string& name) { return std::string(ZV_BUNDLE_DIR) + "/assets/" + name; }

const zvanim::ArtEntry* FindEntry(const zvanim::ArtDescription& description, const std::string& name) {
  for (const zvanim::ArtEntry& entry : description.entries) {
    if (entry.name == name) return &entry;
  }
  return nullptr;
}

// A picture as the bundle holds it, with the point it is drawn at (a
// figure's part is registered at the figure's point; a picture of its own
// at its corner), in pixels.
struct Picture {
  std::shared_ptr<hostkit::Image> sheet;
  int x = 0, y = 0, w = 0, h = 0, cx = 0, cy = 0;
  // The colour the game tints the picture with (white: as drawn).
  QL51::TColor tint = QL51::TColor(1, 1, 1, 1);
  bool Found() const { return sheet != nullptr; }
  // The pixel at (fx, fy) from the point, as 0xAARRGGBB; clear outside.
  uint32_t At(int fx, int fy) const {
    const int px = fx + cx, py = fy + cy;
    if (!sheet || px < 0 || py < 0 || px >= w || py >= h) return 0;
    const uint8_t* p = &sheet->Rgba()[(size_t(y + py) * sheet->Width() + size_t(x + px)) * 4];
    auto tinted = [](uint8_t c, float by) { return uint32_t(float(c) * by + 0.5f); };
    return uint32_t(p[3]) << 24 | tinted(p[0], tint.r) << 16 | tinted(p[1], tint.g) << 8 | tinted(p[2], tint.b);
  }
  bool Opaque(int fx, int fy) const { return (At(fx, fy) >> 24) >= 128; }
};

Picture ImageFile(const std::string& name) {
  Picture p;
  p.sheet = hostkit::Image::FromFile(BundleFile("gpx/art/" + name + ".png"));
  if (p.sheet) {
    p.w = p.sheet->Width();
    p.h = p.sheet->Height();
  }
  return p;
}

Picture Tinted(Picture picture, const QL51::TColor& tint) {
  picture.tint = tint;
  return picture;
}

// A picture of a group of a figure's list (its first, or its `index`th),
// cut from its sheet.
Picture FigurePart(const zvanim::ArtEntry& figure, const std::string& list, const std::string& group, size_t index = 0) {
  const zvanim::LayeredAnimModel model = zvanim::FigureModel(figure);
  const float pixels = zvanim::AnibinPixelsPerLength(figure.name);
  const std::string folder = std::filesystem::path(figure.name).parent_path().string();
  for (const zvanim::LayeredAssetList& l : model.lists) {
    if (l.name != list) continue;
    for (const zvanim::LayeredGroup& g : l.groups) {
      if (g.name != group || g.images.images.size() <= index) continue;
      const zvanim::TextureGroupImage& image = g.images.images[index];
      Picture p;
      p.sheet = hostkit::Image::FromFile(BundleFile(folder + "/" + g.images.texture + ".png"));
      p.x = int(image.x * pixels);
      p.y = int(image.y * pixels);
      p.w = int(image.w * pixels);
      p.h = int(image.h * pixels);
      p.cx = int(image.cx * pixels);
      p.cy = int(image.cy * pixels);
      return p;
    }
  }
  return {};
}

// Pictures laid one over the other at their points, the first at the
// bottom, as a figure's layers are drawn.
struct Layers {
  std::vector<Picture> pictures;
  uint32_t At(int fx, int fy) const {
    uint32_t shown = 0;
    for (const Picture& p : pictures) {
      if (p.Opaque(fx, fy)) shown = p.At(fx, fy);
    }
    return shown;
  }
  int Left() const { return Extent([](const Picture& p) { return -p.cx; }, true); }
  int Top() const { return Extent([](const Picture& p) { return -p.cy; }, true); }
  int Right() const { return Extent([](const Picture& p) { return p.w - p.cx; }, false); }
  int Bottom() const { return Extent([](const Picture& p) { return p.h - p.cy; }, false); }
  template <class Edge>
  int Extent(Edge edge, bool least) const {
    int out = 0;
    for (const Picture& p : pictures) out = least ? std::min(out, edge(p)) : std::max(out, edge(p));
    return out;
  }
};

// The share of the pixels either one covers where the two differ.
// Rows from `below` down are left out (what every picture shares there).
double Difference(const Layers& a, const Layers& b, int below = 1 << 20) {
  int covered = 0, different = 0;
  const int left = std::min(a.Left(), b.Left()), top = std::min(a.Top(), b.Top());
  const int right = std::max(a.Right(), b.Right());
  const int bottom = std::min(below, std::max(a.Bottom(), b.Bottom()));
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x) {
      const uint32_t p = a.At(x, y), q = b.At(x, y);
      if ((p >> 24) < 128 && (q >> 24) < 128) continue;
      ++covered;
      int apart = std::abs(int(p >> 24) - int(q >> 24));
      for (int shift = 0; shift <= 16; shift += 8) apart += std::abs(int((p >> shift) & 255) - int((q >> shift) & 255));
      different += apart > 48;
    }
  }
  return covered ? double(different) / covered : 0.0;
}

// The box around the mouth and below it, over the chin and the jaw, in the
// picture's own pixels from its point: the pixels that `isMouth` marks give
// the mouth.
struct Box {
  int left = 0, top = 0, right = -1, bottom = -1;
};
template <class IsMouth>
Box ChinOf(const Picture& face, IsMouth isMouth) {
  Box mouth{1 << 20, 1 << 20, -(1 << 20), -(1 << 20)};
  for (int y = -face.cy; y < face.h - face.cy; ++y) {
    for (int x = -face.cx; x < face.w - face.cx; ++x) {
      if (!isMouth(face.At(x, y))) continue;
      mouth = {std::min(mouth.left, x), std::min(mouth.top, y), std::max(mouth.right, x), std::max(mouth.bottom, y)};
    }
  }
  if (mouth.right < mouth.left) return {};
  const int height = mouth.bottom - mouth.top + 1;
  return {mouth.left, mouth.top, mouth.right, mouth.bottom + 3 * height};
}

// How many pixels of the box the picture covers.
int CoveredIn(const Picture& picture, const Box& box) {
  int n = 0;
  for (int y = box.top; y <= box.bottom; ++y) {
    for (int x = box.left; x <= box.right; ++x) n += picture.Opaque(x, y);
  }
  return n;
}

int CoveredAnywhere(const Picture& picture) {
  return CoveredIn(picture, {-picture.cx, -picture.cy, picture.w - picture.cx - 1, picture.h - picture.cy - 1});
}

// The look games' mirror of an actor in its own look: the hair behind the
// head where the actor has such a picture, the head, the hair over it; the
// hair is drawn white and shown in the actor's own colour.
Layers Mirror(const std::string& name, const QL51::TColor& hair) {
  Layers mirror;
  if (std::filesystem::exists(BundleFile("gpx/art/minigame_backhair_" + name + ".png"))) {
    mirror.pictures.push_back(Tinted(ImageFile("minigame_backhair_" + name), hair));
  }
  mirror.pictures.push_back(ImageFile("minigame_head_" + name));
  mirror.pictures.push_back(Tinted(ImageFile("minigame_hair_" + name), hair));
  return mirror;
}

class SampleCastTest : public zvtest::GameDataFixture {
 protected:
  void SetUp() override {
    bundle = ZV_BUNDLE_DIR;
    GameDataFixture::SetUp();
    Game().loadGameSettings("config.xml");
    std::ifstream in(ZV_ART_DESCRIPTION, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    ASSERT_TRUE(zvanim::ReadArtDescription(text.str(), &art, &error)) << error;
    for (int i = 0;; ++i) {
      const dtActors* actor = Game().getDataActor(i);
      if (!actor) break;
      actors.push_back(actor);
    }
  }

  const zvanim::ArtEntry& Entry(const std::string& name) {
    const zvanim::ArtEntry* entry = FindEntry(art, name);
    EXPECT_TRUE(entry) << name;
    static const zvanim::ArtEntry kNone;
    return entry ? *entry : kNone;
  }
  static std::string Name(const dtActors* actor) { return S(actor->name); }
  const zvanim::ArtEntry& GenreSet(const dtActors* actor) {
    return Entry(actor->genre == 0 ? "gpx/characters/actors/rure_female_animations.anibin"
                                   : "gpx/characters/actors/rure_male_animations.anibin");
  }

  zvanim::ArtDescription art;
  std::vector<const dtActors*> actors;
};

TEST_F(SampleCastTest, TheNineActorsHaveANameAFaceAndAFigureOfTheirOwn) {
  ASSERT_EQ(actors.size(), 9u);
  std::set<std::string> names, assets, wardrobes, captions;
  std::ifstream credits(BundleFile("credits.txt"));
  std::vector<std::string> creditLines;
  for (std::string line; std::getline(credits, line);) creditLines.push_back(line);
  for (size_t i = 0; i < actors.size(); ++i) {
    const std::string name = Name(actors[i]);
    names.insert(name);
    assets.insert(S(actors[i]->asset));
    wardrobes.insert(S(actors[i]->assetWardrobe));
    // The art draws the cast in the game data's order.
    ASSERT_LT(i, zvanim::Cast().size());
    EXPECT_EQ(zvanim::Cast()[i].name, name);
    EXPECT_EQ(zvanim::Cast()[i].woman, actors[i]->genre == 0) << name;
    const std::string caption = S(swtApplication::mInstance->getStringFromTable(swtString(("lblEndGame_" + name).c_str())));
    captions.insert(caption);
    EXPECT_EQ(std::count(creditLines.begin(), creditLines.end(), caption), 1) << caption << " in the credits' cast";
    for (const std::string& file : {S(actors[i]->asset), S(actors[i]->assetWardrobe)}) {
      EXPECT_TRUE(std::filesystem::exists(BundleFile(file))) << file;
    }
  }
  EXPECT_EQ(names.size(), 9u);
  EXPECT_EQ(assets.size(), 9u);
  EXPECT_EQ(wardrobes.size(), 9u);
  EXPECT_EQ(captions.size(), 9u);

  // The pictures, pair by pair: the casting's portraits, the faces on the
  // monitor's notes, the head and hair of the look games' mirror, and the
  // face and hair the floor's figure of that genre shows (its clothes take
  // the role's colour there).
  const zvanim::ArtEntry& notes = Entry("gpx/hud/monitor/rure_postit.anibin");
  for (size_t i = 0; i < actors.size(); ++i) {
    for (size_t j = i + 1; j < actors.size(); ++j) {
      const std::string a = Name(actors[i]), b = Name(actors[j]);
      const Layers portraitA{{ImageFile("rure_button_casting_" + a + "_n")}};
      const Layers portraitB{{ImageFile("rure_button_casting_" + b + "_n")}};
      ASSERT_TRUE(portraitA.pictures[0].Found() && portraitB.pictures[0].Found()) << a << ", " << b;
      EXPECT_GT(Difference(portraitA, portraitB), 0.2) << a << "'s and " << b << "'s portraits";
      const Layers noteA{{FigurePart(notes, "icon", a)}}, noteB{{FigurePart(notes, "icon", b)}};
      ASSERT_TRUE(noteA.pictures[0].Found() && noteB.pictures[0].Found()) << a << ", " << b;
      EXPECT_GT(Difference(noteA, noteB), 0.2) << a << "'s and " << b << "'s notes";
      const Layers mirrorA = Mirror(a, actors[i]->hairColor), mirrorB = Mirror(b, actors[j]->hairColor);
      for (const Layers* mirror : {&mirrorA, &mirrorB}) {
        for (const Picture& part : mirror->pictures) ASSERT_TRUE(part.Found()) << a << ", " << b;
      }
      // Above the chairs' cape, which every actor wears alike.
      const int cape = mirrorA.pictures[0].h * 7 / 10;
      EXPECT_GT(Difference(mirrorA, mirrorB, cape), 0.2) << a << "'s and " << b << "'s head and hair in the look games";
      if (actors[i]->genre != actors[j]->genre) continue;
      const zvanim::ArtEntry& set = GenreSet(actors[i]);
      const Layers figureA{{FigurePart(set, "head", a), FigurePart(set, "hair", a)}};
      const Layers figureB{{FigurePart(set, "head", b), FigurePart(set, "hair", b)}};
      for (const Layers* figure : {&figureA, &figureB}) {
        for (const Picture& part : figure->pictures) ASSERT_TRUE(part.Found()) << a << ", " << b;
      }
      EXPECT_GT(Difference(figureA, figureB), 0.2) << a << "'s and " << b << "'s face and hair on the floor";
    }
  }
}

// An actor's own hair on the floor is the colour the game data gives it:
// the colour the hair station and the look games dye every other style
// with, so that a new style keeps the actor's colour.
TEST_F(SampleCastTest, TheFloorDrawsEachActorsOwnHairInTheColourOfTheGameData) {
  for (const dtActors* actor : actors) {
    const std::string name = Name(actor);
    const Picture hair = FigurePart(GenreSet(actor), "hair", name);
    ASSERT_TRUE(hair.Found()) << name;
    std::map<uint32_t, int> counts;
    for (int y = -hair.cy; y < hair.h - hair.cy; ++y) {
      for (int x = -hair.cx; x < hair.w - hair.cx; ++x) {
        const uint32_t c = hair.At(x, y);
        if ((c >> 24) == 255) ++counts[c & 0xFFFFFFu];
      }
    }
    ASSERT_FALSE(counts.empty()) << name;
    const uint32_t drawn =
        std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
    const QL51::TColor& data = actor->hairColor;
    const int wanted[] = {int(data.r * 255 + 0.5f), int(data.g * 255 + 0.5f), int(data.b * 255 + 0.5f)};
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(int((drawn >> (16 - 8 * k)) & 255), wanted[k], 6) << name << "'s hair drawn " << std::hex << drawn;
    }
  }
}

// A note on the monitor tells its actor's state by its mark (one for each
// look): a green tick once the actor is on the set, a red cross once he has
// left it, neither while he is on his way; the star role's looks carry the
// star, the others none.
TEST_F(SampleCastTest, TheNotesMarkTheStateOfTheirActorAndTheStarRole) {
  constexpr uint32_t kTick = 0x2FA84A, kCross = 0xD03030, kStar = 0xF2C12E;
  const zvanim::ArtEntry& notes = Entry("gpx/hud/monitor/rure_postit.anibin");
  ASSERT_GE(notes.animations.size(), 9u);
  for (size_t a = 0; a < notes.animations.size(); ++a) {
    const std::string& look = notes.animations[a].first;
    if (look == "postit_rest") continue;
    const Picture mark = FigurePart(notes, "marks", "look", a);
    ASSERT_TRUE(mark.Found()) << look;
    // The pin sits at the top middle in the same red as the cross: the
    // marks are counted in the note's lower half and its upper right corner.
    int tick = 0, cross = 0, star = 0;
    for (int y = -mark.cy; y < mark.h - mark.cy; ++y) {
      for (int x = -mark.cx; x < mark.w - mark.cx; ++x) {
        const uint32_t c = mark.At(x, y);
        if ((c >> 24) < 200) continue;
        const bool lower = y + mark.cy > mark.h / 2, upperRight = !lower && x > mark.w / 8;
        tick += lower && (c & 0xFFFFFFu) == kTick;
        cross += lower && (c & 0xFFFFFFu) == kCross;
        star += upperRight && (c & 0xFFFFFFu) == kStar;
      }
    }
    const bool on = look.find("_ok") != std::string::npos, off = look.find("_off") != std::string::npos;
    EXPECT_EQ(tick > 20, on) << look << ": " << tick << " pixels of a tick";
    EXPECT_EQ(cross > 20, off) << look << ": " << cross << " pixels of a cross";
    EXPECT_EQ(star > 10, look.find("star") != std::string::npos) << look << ": " << star << " pixels of a star";
  }
}

// The hair station gives every actor one of five hair styles and one of
// five beards (the beard group "<actor>_id<n>"): an actress's beard draws
// nothing, and none of the styles, nor her own hair, covers her mouth and
// chin, on the floor, at the wardrobe or in the hair game's mirror.
TEST_F(SampleCastTest, NoActressWearsABeardOrHairOverHerChinAfterAnyStyle) {
  int actresses = 0;
  const std::vector<std::string> styles = {"id0", "id1", "id2", "id3", "id4"};
  for (const dtActors* actor : actors) {
    if (actor->genre != 0) continue;
    ++actresses;
    const std::string name = Name(actor);
    for (const zvanim::ArtEntry* figure :
         {&GenreSet(actor), &Entry("gpx/characters/actors/rure_" + name + "_wardrobe.anibin")}) {
      const Picture head = FigurePart(*figure, "head", name);
      ASSERT_TRUE(head.Found()) << figure->name;
      const Box chin = ChinOf(head, [](uint32_t c) { return (c & 0xFFFFFFu) == 0x8A3030u && (c >> 24) > 200; });
      ASSERT_GT(chin.bottom, chin.top) << "no mouth on " << name << "'s face in " << figure->name;
      for (int beard = 0; beard < 5; ++beard) {
        const std::string group = name + "_id" + std::to_string(beard);
        const Picture picture = FigurePart(*figure, "beard", group);
        ASSERT_TRUE(picture.Found()) << group << " in " << figure->name;
        EXPECT_EQ(CoveredAnywhere(picture), 0) << name << " wears the beard " << group << " in " << figure->name;
      }
      std::vector<std::string> hairs = styles;
      hairs.push_back(name);
      for (const std::string& style : hairs) {
        const Picture hair = FigurePart(*figure, "hair", style);
        ASSERT_TRUE(hair.Found()) << style << " in " << figure->name;
        EXPECT_EQ(CoveredIn(hair, chin), 0) << "the hair " << style << " covers " << name << "'s chin in " << figure->name;
      }
    }
    // The mirror of the hair game: the chosen style, or her own hair, over
    // her face, whose lips show where her mouth is.
    const Picture lips = ImageFile("minigame_lips_" + name + "_mood0");
    ASSERT_TRUE(lips.Found()) << name;
    const Box chin = ChinOf(lips, [](uint32_t c) { return (c >> 24) > 200; });
    ASSERT_GT(chin.bottom, chin.top) << name;
    std::vector<std::string> hairs;
    for (const std::string& style : styles) hairs.push_back("minigame_hair_female_" + style);
    hairs.push_back("minigame_hair_" + name);
    for (const std::string& file : hairs) {
      const Picture hair = ImageFile(file);
      ASSERT_TRUE(hair.Found()) << file;
      EXPECT_EQ(CoveredIn(hair, chin), 0) << file << " covers " << name << "'s chin";
    }
  }
  EXPECT_EQ(actresses, 5);
}

// The painter of whole people (the help pages, the comics, the casting's
// portraits) draws an actress's own hair and every style of the hair
// station clear of her mouth and chin, seen from the front and from the
// side.
TEST_F(SampleCastTest, APaintedActressKeepsHerChinClearFacingAnyWay) {
  constexpr uint32_t kMarkedHair = 0xFF00FF00u;
  for (const dtActors* actor : actors) {
    if (actor->genre != 0) continue;
    const std::string name = Name(actor);
    std::vector<std::string> styles = {name, "id0", "id1", "id2", "id3", "id4"};
    for (const std::string& style : styles) {
      for (const zvanim::PersonPose::Facing facing : {zvanim::PersonPose::Front, zvanim::PersonPose::Side}) {
        zvanim::PersonLook look = zvanim::ActorLook(name, 0xFF808080u);
        look.hairStyle = zvanim::ActorHairStyle(style, true);
        look.hair = kMarkedHair;
        zvanim::PersonPose pose;
        pose.facing = facing;
        zvanim::Canvas canvas(120, 240);
        zvanim::PaintPersonFigure(canvas, 0, 0, 120, 240, look, pose);
        std::vector<uint8_t> rgba(canvas.argb.size() * 4);
        for (size_t i = 0; i < canvas.argb.size(); ++i) {
          const uint32_t c = canvas.argb[i];
          rgba[i * 4] = uint8_t(c >> 16);
          rgba[i * 4 + 1] = uint8_t(c >> 8);
          rgba[i * 4 + 2] = uint8_t(c);
          rgba[i * 4 + 3] = uint8_t(c >> 24);
        }
        Picture painted;
        painted.sheet = std::make_shared<hostkit::Image>(120, 240, std::move(rgba));
        painted.w = 120;
        painted.h = 240;
        const Box chin = ChinOf(painted, [](uint32_t c) { return (c & 0xFFFFFFu) == 0x8A3030u && (c >> 24) > 200; });
        ASSERT_GT(chin.bottom, chin.top) << name;
        int hair = 0;
        for (int y = chin.top; y <= chin.bottom; ++y) {
          for (int x = chin.left; x <= chin.right; ++x) hair += (painted.At(x, y) & 0xFFFFFFu) == (kMarkedHair & 0xFFFFFFu);
        }
        EXPECT_EQ(hair, 0) << name << " with the hair " << style << (facing == zvanim::PersonPose::Side ? " from the side" : "");
      }
    }
  }
}

// The wardrobe game dresses each actor in his own figure: it has every cloth
// the sets offer his genre, each drawn white for the role's colour and no
// two of a set alike; his hair and beard are white for his colour too.
TEST_F(SampleCastTest, EachActorsWardrobeFigureWearsEveryClothOfTheSetsApart) {
  std::vector<std::vector<std::string>> womens, mens;
  for (int location = 0; location < 5; ++location) {
    Game().loadLocationSettings(location);
    ASSERT_TRUE(Game().getLocationData()) << location;
    for (const dtSet& set : Game().getLocationData()->sets) {
      womens.emplace_back();
      mens.emplace_back();
      for (const swtString& cloth : set.clothesWoman) womens.back().push_back(S(cloth));
      for (const swtString& cloth : set.clothesMan) mens.back().push_back(S(cloth));
    }
  }
  for (const dtActors* actor : actors) {
    const std::string name = Name(actor);
    const zvanim::ArtEntry& figure = Entry(S(actor->assetWardrobe));
    for (const char* list : {"cloth", "hair", "beard"}) EXPECT_TRUE(zvanim::IsMaskList(figure, list)) << name << " " << list;
    for (const std::vector<std::string>& set : actor->genre == 0 ? womens : mens) {
      for (size_t i = 0; i < set.size(); ++i) {
        const Layers a{{FigurePart(figure, "cloth", set[i])}};
        ASSERT_TRUE(a.pictures[0].Found()) << name << " has no " << set[i];
        for (size_t j = i + 1; j < set.size(); ++j) {
          const Layers b{{FigurePart(figure, "cloth", set[j])}};
          ASSERT_TRUE(b.pictures[0].Found()) << name << " has no " << set[j];
          EXPECT_GT(Difference(a, b), 0.2) << name << "'s " << set[i] << " and " << set[j];
        }
      }
    }
  }
}

// The most common colour a picture covers with, as 0xRRGGBB.
uint32_t MostCommonColour(const Picture& picture) {
  std::map<uint32_t, int> counts;
  for (int y = -picture.cy; y < picture.h - picture.cy; ++y) {
    for (int x = -picture.cx; x < picture.w - picture.cx; ++x) {
      const uint32_t c = picture.At(x, y);
      if ((c >> 24) == 255) ++counts[c & 0xFFFFFFu];
    }
  }
  if (counts.empty()) return 0;
  return std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
}

// How many pixels of a picture a player sees in a colour (each channel
// within 32 of it).
int PixelsNear(const Picture& picture, uint32_t colour) {
  int n = 0;
  for (int y = -picture.cy; y < picture.h - picture.cy; ++y) {
    for (int x = -picture.cx; x < picture.w - picture.cx; ++x) {
      const uint32_t c = picture.At(x, y);
      bool near = (c >> 24) >= 200;
      for (int shift = 0; shift <= 16 && near; shift += 8) near = std::abs(int((c >> shift) & 255) - int((colour >> shift) & 255)) <= 32;
      n += near;
    }
  }
  return n;
}

// Arms, hands, legs and neck show the skin of the actor's face, on the floor
// (the frames of the body of his build) and at the wardrobe.
TEST_F(SampleCastTest, EachActorsLimbsShowTheSkinOfTheFace) {
  for (const dtActors* actor : actors) {
    const std::string name = Name(actor);
    const zvanim::ArtEntry& set = GenreSet(actor);
    const uint32_t skin = MostCommonColour(FigurePart(set, "head", name));
    ASSERT_NE(skin, 0u) << name;
    const zvanim::ArtEntry& wardrobe = Entry(S(actor->assetWardrobe));
    for (const Picture& body : {FigurePart(set, "body", S(actor->body)), FigurePart(wardrobe, "body", "look")}) {
      ASSERT_TRUE(body.Found()) << name;
      EXPECT_GT(PixelsNear(body, skin), body.w * body.h / 40) << name << "'s limbs against the face's skin " << std::hex << skin;
    }
  }
}

// A full beard on the look games' close-up leaves the lips of each face
// showing and no skin around them; a chin strap lies along the jaw, never
// over the hair beside the face; what the barber's chair puts over hair and
// beard lies off the crown of the head, bald or not.
TEST_F(SampleCastTest, BeardsFrameTheMouthAndTheChairsToolsKeepOffTheCrown) {
  for (const dtActors* actor : actors) {
    if (actor->genre == 0) continue;
    const std::string name = Name(actor);
    const Picture head = ImageFile("minigame_head_" + name);
    ASSERT_TRUE(head.Found()) << name;
    const uint32_t skin = MostCommonColour(head);
    for (int mood = 0; mood < 4; ++mood) {
      const std::string suffix = "_mood" + std::to_string(mood);
      const Picture face = ImageFile("minigame_face_" + name + suffix);
      const Picture full = ImageFile("minigame_beard_" + name + "_id3" + suffix);
      ASSERT_TRUE(face.Found() && full.Found()) << name << suffix;
      const Box mouth = ChinOf(face, [](uint32_t c) { return (c & 0xFFFFFFu) == 0x8A3030u && (c >> 24) > 200; });
      ASSERT_GT(mouth.right, mouth.left) << name << suffix;
      const Layers shaved{{head, face, full}};
      const int grow = 6;
      auto lipsAt = [&](int x, int y) { return (shaved.At(x, y) & 0xFFFFFFu) == 0x8A3030u; };
      int lips = 0, bare = 0;
      for (int y = mouth.top - grow; y <= mouth.top + (mouth.bottom - mouth.top) / 4 + grow; ++y) {
        for (int x = mouth.left - grow; x <= mouth.right + grow; ++x) {
          lips += lipsAt(x, y);
          if ((shaved.At(x, y) & 0xFFFFFFu) != skin) continue;
          // (The beard's smoothed edge along the lips lets a pixel of them
          // through.)
          bool byTheLips = false;
          for (int dy = -2; dy <= 2 && !byTheLips; ++dy) {
            for (int dx = -2; dx <= 2 && !byTheLips; ++dx) byTheLips = lipsAt(x + dx, y + dy);
          }
          bare += !byTheLips;
        }
      }
      EXPECT_GT(lips, 20) << name << suffix << ": the lips behind the full beard";
      EXPECT_LT(bare, 20) << name << suffix << ": skin around the mouth in the full beard";
      // The chin strap: only where the head is (face, ears, neck).
      const Picture strap = ImageFile("minigame_beard_" + name + "_id2" + suffix);
      ASSERT_TRUE(strap.Found()) << name << suffix;
      int off = 0;
      for (int y = -strap.cy; y < strap.h - strap.cy; ++y) {
        for (int x = -strap.cx; x < strap.w - strap.cx; ++x) off += strap.Opaque(x, y) && !head.Opaque(x, y);
      }
      EXPECT_EQ(off, 0) << name << suffix << ": the chin strap beside the face";
    }
    const Picture top = ImageFile("minigame_face_" + name + "_top");
    if (!top.Found()) continue;
    // The crown: the top quarter of the head (from the top of the skull to
    // the foot of the neck).
    int headTop = 1 << 20, headBottom = -(1 << 20);
    for (int y = -head.cy; y < head.h - head.cy; ++y) {
      for (int x = -head.cx; x < head.w - head.cx; ++x) {
        if ((head.At(x, y) & 0xFFFFFFu) != skin || !head.Opaque(x, y)) continue;
        headTop = std::min(headTop, y);
        headBottom = std::max(headBottom, y);
      }
    }
    int overCrown = 0;
    for (int y = headTop - head.h / 10; y < headTop + (headBottom - headTop) / 4; ++y) {
      for (int x = -top.cx; x < top.w - top.cx; ++x) overCrown += top.Opaque(x, y);
    }
    EXPECT_EQ(overCrown, 0) << name << ": the chair's tool over the crown of his head";
  }
}

// The season finale's screen has Aunt Dodir give its lines, drawn as the
// floor draws her: her purple suit and her grey hair.
TEST_F(SampleCastTest, TheFinalesSpeakerIsAuntDodirAsOnTheFloor) {
  const zvanim::ArtEntry& screens = Entry("animfx/screens_dorov/rure_screens_dorov.anibin");
  const std::vector<zvanim::RigClip> clips =
      zvanim::MakeRig(screens.look, screens.colour, 1.0f, {{"climax_zozori", 2, 8}});
  ASSERT_EQ(clips.size(), 1u);
  int suit = 0, hair = 0;
  for (const zvanim::RigPicture& picture : clips[0].pictures) {
    zvanim::Canvas canvas(picture.w, picture.h);
    picture.paint(canvas, 0, 0, float(picture.w), float(picture.h));
    for (uint32_t c : canvas.argb) {
      if ((c >> 24) < 200) continue;
      suit += (c & 0xFFFFFFu) == 0x7030A0u;
      hair += (c & 0xFFFFFFu) == 0xB8B8C0u;
    }
  }
  EXPECT_GT(suit, 100) << "her purple suit";
  EXPECT_GT(hair, 30) << "her grey hair";
}

}  // namespace
