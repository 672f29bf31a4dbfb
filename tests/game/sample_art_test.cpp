// The art the build makes into the sample bundle, read back
// through the game's own readers: every layered animation, particle file and
// catalogue entry of the description; the art every name of the sample game
// data looks up; and the check that keeps names the game tells apart by part
// of a name from holding each other. (The catalogue's pictures and animated
// textures are also loaded one by one by the framework's bundle catalogue
// test.)
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "anim/art_casting.h"
#include "anim/art_finale.h"
#include "anim/art_labels.h"
#include "anim/art_names.h"
#include "anim/art_people.h"
#include "anim/art_rigs.h"
#include "anim/art_shapes.h"
#include "anim/figure_sheets.h"
#include "anim/sample_art.h"
#include "game/base/cls_furniture.h"
#include "game/base/cls_object.h"
#include "game/base/cls_person.h"
#include "game/scene/cls_object_maker.h"
#include "game/scene/cls_scene_actor.h"
#include "game/scene/cls_scene_hungryman.h"
#include "game/scene/cls_scene_set.h"
#include "game_data_fixture.h"
#include "minigame/minigame_window.h"
#include "hostkit/image.h"
#include "razu5/anim/swt_animation_data.h"
#include "razu5/data/swt_asset_manager.h"
#include "razu5/display/swt_texture_group.h"
#include "razu5/particles/st_parsys.h"
#include "support/debug_capture.h"

namespace {

zvanim::ArtDescription Description() {
  std::ifstream in(ZV_ART_DESCRIPTION, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  zvanim::ArtDescription description;
  std::string error;
  EXPECT_TRUE(zvanim::ReadArtDescription(text.str(), &description, &error)) << error;
  return description;
}

std::string Asset(const std::string& name) { return std::string(ZV_BUNDLE_DIR) + "/assets/" + name; }

std::string Stem(const std::string& file) { return file.substr(0, file.rfind('.')); }

std::vector<std::string> ListNames(const swtAnimationData& data) {
  std::vector<std::string> out;
  for (const swtAnimationData::ASSETLIST* list : data.assetLists()) out.push_back(list->name.get_utf8());
  return out;
}

std::set<std::string> GroupNames(const swtAnimationData& data, const std::string& list) {
  std::set<std::string> out;
  for (const swtAnimationData::ASSETLIST* l : data.assetLists()) {
    if (l->name != swtString(list.c_str())) continue;
    for (const swtTextureGroup* group : l->textureGroups) out.insert(group->getName().get_utf8());
  }
  return out;
}

class SampleArtTest : public zvtest::GameDataFixture {
 protected:
  void SetUp() override {
    bundle = ZV_BUNDLE_DIR;
    GameDataFixture::SetUp();
  }
};

TEST_F(SampleArtTest, EveryGeneratedFileReadsBackThroughItsReader) {
  const zvanim::ArtDescription description = Description();
  swtAssetManager catalogue;
  ASSERT_TRUE(catalogue.loadXml("assets.xml", false));
  catalogue.loadAssetForGame("Spindrell", false);
  catalogue.assignAssetForGame("Spindrell");
  int figures = 0, particles = 0, named = 0;
  for (const zvanim::ArtEntry& entry : description.entries) {
    zvtest::DebugCapture capture;
    switch (entry.kind) {
      case zvanim::ArtEntry::Figure: {
        ++figures;
        const swtAnimationData data(entry.name.c_str());
        EXPECT_TRUE(capture.Lines().empty()) << entry.name << ": " << capture.Text();
        // One list of frames, or one for each animation with a sheet of its
        // own; a painted figure has only the lists of its line.
        const size_t frameLists = zvanim::IsPaintedFigureLook(entry.look) ? 0
                                  : entry.sheetPerClip                    ? entry.animations.size()
                                                                          : 1;
        std::vector<std::string> animations, lists;
        // A rigged look drawn twice over keeps its frames under the look's
        // list, a texture group for each drawing.
        const zvanim::RigGroups drawings = entry.look.empty() ? zvanim::RigGroups() : zvanim::RigLookGroups(entry.look);
        for (size_t i = 0; i < frameLists; ++i) {
          lists.push_back(entry.sheetPerClip ? "body_0" + std::to_string(i + 1)
                          : drawings.list.empty() ? "body"
                                                  : drawings.list);
        }
        if (!drawings.list.empty()) {
          EXPECT_EQ(GroupNames(data, drawings.list),
                    std::set<std::string>(drawings.groups.begin(), drawings.groups.end()))
              << entry.name;
        }
        for (const swtAnimationData::ANIMATION* a : data.animations()) animations.push_back(a->name.get_utf8());
        std::vector<std::string> described;
        for (const auto& a : entry.animations) described.push_back(a.first);
        EXPECT_EQ(animations, described) << entry.name;
        for (const auto& l : entry.lists) lists.push_back(l.first);
        EXPECT_EQ(ListNames(data), lists) << entry.name;
        for (const auto& l : entry.lists) {
          const bool captions =
              std::find(entry.captionLists.begin(), entry.captionLists.end(), l.first) != entry.captionLists.end();
          if (!captions) {
            EXPECT_EQ(GroupNames(data, l.first), std::set<std::string>(l.second.begin(), l.second.end()))
                << entry.name;
            continue;
          }
          // A caption list: one group of its name, its entries the images
          // the game writes into by name.
          EXPECT_EQ(GroupNames(data, l.first), std::set<std::string>{l.first}) << entry.name;
          std::vector<std::string> images;
          for (const swtAnimationData::ASSETLIST* list : data.assetLists()) {
            if (list->name != swtString(l.first.c_str())) continue;
            const swtTextureGroup* group = list->textureGroups.at(0);
            for (int i = 0; i < group->textureCount(); ++i) images.push_back(group->textureName(i).get_utf8());
          }
          EXPECT_EQ(images, l.second) << entry.name;
        }
        // The unit rule: lengths the reader turns into pixels fit the sheet
        // drawn for them, in game units under "gpx/hud/hearts", as stored
        // under "gpx/characters".
        ASSERT_GE(data.assetLists().size(), frameLists);
        const std::string folder = entry.name.substr(0, entry.name.rfind('/') + 1);
        const zvanim::LayeredAnimModel model = zvanim::FigureModel(entry);
        for (size_t i = 0; i < frameLists; ++i) {
          const swtTextureGroup* frames = data.assetLists()[i]->textureGroups.at(0);
          const zvanim::TextureGroupModel& cut = model.lists.at(i).groups.at(0).images;
          const float pixels = zvanim::AnibinPixelsPerLength(entry.name);
          // A frame is a cell of the figure's size; a figure of a look has
          // pictures of their own sizes.
          if (entry.look.empty()) {
            EXPECT_EQ(cut.images.at(0).w, entry.width) << entry.name;
          }
          EXPECT_EQ(frames->textureWidth(0), int(std::lround(cut.images.at(0).w * pixels))) << entry.name;
          EXPECT_EQ(frames->textureHeight(0), int(std::lround(cut.images.at(0).h * pixels))) << entry.name;
          const auto sheet = hostkit::Image::FromFile(Asset(
              entry.sheetPerClip ? folder + frames->getTextureName().get_utf8() + ".png" : Stem(entry.name) + "_sheet.png"));
          ASSERT_TRUE(sheet) << entry.name;
          EXPECT_EQ(sheet->Width(), int(std::lround(cut.sheetWidth * pixels))) << entry.name;
          EXPECT_LE(std::max(sheet->Width(), sheet->Height()), 2048) << entry.name;
          EXPECT_TRUE(catalogue.exists(frames->getTextureName())) << entry.name;
        }
        break;
      }
      case zvanim::ArtEntry::Particles: {
        ++particles;
        stParsys definition;
        ASSERT_TRUE(definition.loadFromFile(entry.name.c_str())) << entry.name;
        ASSERT_EQ(definition.emitters.size(), 1u) << entry.name;
        EXPECT_EQ(definition.emitters[0].particle.count, entry.count) << entry.name;
        const std::string folder = entry.name.substr(0, entry.name.rfind('/') + 1);
        EXPECT_TRUE(hostkit::Image::FromFile(Asset(folder + definition.emitters[0].texture.get_utf8())))
            << entry.name;
        EXPECT_TRUE(capture.Lines().empty()) << entry.name << ": " << capture.Text();
        break;
      }
      default:
        ++named;
        EXPECT_TRUE(catalogue.exists(entry.name.c_str())) << entry.name;
    }
  }
  EXPECT_GT(figures, 0);
  EXPECT_GT(particles, 0);
  EXPECT_GT(named, 0);
}

TEST_F(SampleArtTest, EveryNameTheSampleGameDataLooksUpHasItsArt) {
  game->loadGameSettings("config.xml");
  game->loadLocationSettings(0);
  swtAssetManager catalogue;
  ASSERT_TRUE(catalogue.loadXml("assets.xml", false));
  catalogue.loadAssetForGame("Spindrell", false);
  catalogue.assignAssetForGame("Spindrell");
  zvtest::DebugCapture capture;
  // A picture of the catalogue, or an animation file, or one animation of
  // a file ("file.anibin;animation").
  auto hasArt = [&](const swtString& name) {
    const std::string text = name.get_utf8();
    if (text.find(".anibin") == std::string::npos) return catalogue.exists(name);
    const size_t split = text.find(';');
    const swtAnimationData data(swtString(text.substr(0, split).c_str()));
    if (split == std::string::npos) return !data.animations().empty();
    for (const swtAnimationData::ANIMATION* a : data.animations()) {
      if (a->name.get_utf8() == text.substr(split + 1)) return true;
    }
    return false;
  };
  std::vector<swtString> names;
  for (const dtActors& actor : game->dataActors) {
    names.push_back(actor.asset);
    names.push_back(actor.assetWardrobe);
  }
  for (const dtGifts& gift : game->dataGifts) {
    names.push_back(gift.asset);
    names.push_back(gift.hover);
  }
  const dtLocation& location = *game->getLocationData();
  for (const dtObjects& object : location.objects) names.push_back(object.gpx);
  for (const dtItems& item : location.items) {
    names.push_back(item.gpx);
    // An item without a colour layer names none.
    if (!item.mask.empty()) names.push_back(item.mask);
  }
  for (const dtFurnitures& furniture : location.furnitures) {
    for (const dtFurnituresUpgrade& upgrade : furniture.upgrades) {
      names.push_back(upgrade.gpx);
      names.push_back(upgrade.mask);
      names.push_back(upgrade.breakGpx);
    }
  }
  for (const dtSet& set : location.sets) names.push_back(set.gpx);
  for (const dtLevel& level : location.levels) names.push_back(level.summaryImage);
  // The bonus levels' own files replace the location's levels when read.
  const size_t bonuses = location.bonusLevels.size();
  for (size_t b = 0; b < bonuses; ++b) {
    game->loadBonusLevelSettings(int(b));
    for (const dtLevel& level : game->getLocationData()->levels) names.push_back(level.summaryImage);
  }
  // What the special features restyle (their names are the game's own): the
  // bin, the drink and its wish, the wait chair whole and broken, the prop
  // table and the juice barrel at each upgrade.
  for (const char* feature : {"item_garbage2", "item_water2", "dialog_item_water2", "furniture_wait_chair_1_2",
                              "furniture_wait_chair_1_2_break", "object_table_4",
                              "animfx/juicedispenser_fx/juicedispenser_fx.anibin;barrel01",
                              "animfx/juicedispenser_fx/juicedispenser_fx.anibin;barrel02",
                              "animfx/juicedispenser_fx/juicedispenser_fx.anibin;barrel03"}) {
    names.push_back(swtString(feature));
  }
  ASSERT_GT(names.size(), 50u);
  for (const swtString& name : names) EXPECT_TRUE(hasArt(name)) << name.get_utf8();
  // The bubbles' second look, which a special feature switches to.
  const swtAnimationData bubble(swtString("gpx/hud/dialog_bubble/rure_dialog.anibin"));
  EXPECT_EQ(GroupNames(bubble, "asset_list_1"), (std::set<std::string>{"rure_dialogue01", "rure_dialogue02"}));

  // The actors' shared sets hold every group an actor of the data chooses;
  // the build, and the limbs in its skin, those of the set's own genre.
  for (int genre : {0, 1}) {
    swtAnimationData* set = game->getAnimationActorData(genre);
    ASSERT_TRUE(set) << genre;
    for (const dtActors& actor : game->dataActors) {
      const std::string name = actor.name.get_utf8();
      EXPECT_EQ(GroupNames(*set, "cloth").count(name + "_mask"), 1u) << name;
      EXPECT_EQ(GroupNames(*set, "head").count(name), 1u) << name;
      if ((actor.genre == 0) == (genre == 0)) {
        EXPECT_EQ(GroupNames(*set, "male").count(actor.body.get_utf8()), 1u) << name;
        EXPECT_EQ(GroupNames(*set, "body").count(actor.body.get_utf8()), 1u) << name;
      }
      for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(GroupNames(*set, "hair").count("id" + std::to_string(i)), 1u) << i;
        EXPECT_EQ(GroupNames(*set, "beard").count(name + "_id" + std::to_string(i)), 1u) << name << i;
      }
    }
    for (const dtClothes& cloth : game->dataClothes) {
      EXPECT_EQ(GroupNames(*set, "cloth").count(cloth.name.get_utf8()), 1u) << cloth.name.get_utf8();
    }
  }
  EXPECT_TRUE(capture.Lines().empty()) << capture.Text();
}

// No picture of the bundle carries a label of the art generator (which it
// writes, for people debugging the art, in a font of its own): the search
// for that font finds none, though it finds the labels the generator's
// option writes on each kind of its art.
TEST_F(SampleArtTest, NoPictureOfTheBundleHoldsALabel) {
  int pictures = 0;
  for (const auto& file : std::filesystem::recursive_directory_iterator(ZV_BUNDLE_DIR)) {
    if (file.path().extension() != ".png") continue;
    const auto picture = hostkit::Image::FromFile(file.path().string());
    ASSERT_TRUE(picture) << file.path();
    ++pictures;
    EXPECT_FALSE(zvanim::HoldsLabelRgba(picture->Rgba(), picture->Width(), picture->Height())) << file.path();
  }
  EXPECT_GT(pictures, 300);

  // One of each kind: a picture, a figure of frames and one with parts of
  // the description, and an animated texture.
  zvanim::ArtDescription sample;
  for (const zvanim::ArtEntry& entry : Description().entries) {
    const bool parts = !entry.lists.empty();
    const bool wanted = entry.look.empty() && entry.at[2] == 0 && !entry.plain &&
                        entry.name.find("_mask") == std::string::npos && !zvanim::IsScreenPiece(entry.shape) &&
                        entry.kind != zvanim::ArtEntry::Particles;
    const bool taken = std::any_of(sample.entries.begin(), sample.entries.end(), [&](const zvanim::ArtEntry& e) {
      return e.kind == entry.kind && e.lists.empty() == !parts;
    });
    if (wanted && !taken) sample.entries.push_back(entry);
  }
  ASSERT_EQ(sample.entries.size(), 3u);
  ASSERT_TRUE(zvanim::ReadArtDescription("animtex strip 24 24 box FFFFFF 3\n", &sample, nullptr));
  zvanim::ArtOptions named;
  named.labels = true;
  for (const zvanim::ArtSheet& sheet : zvanim::MakeArt(sample, named).sheets) {
    // A glow is the light around its thing, not the thing's picture.
    if (sheet.path.find("_glow.") != std::string::npos) continue;
    EXPECT_TRUE(zvanim::HoldsLabel(sheet.argb, sheet.width, sheet.height)) << sheet.path;
  }
}

// A colour layer, which the game tints and lays over its thing, and a
// place's outline cover a part of the thing only, so that the thing shows.
TEST_F(SampleArtTest, ColourLayersAndOutlinesLeaveTheirThingsToShow) {
  auto opaque = [](const std::string& name) {
    const auto picture = hostkit::Image::FromFile(Asset("gpx/art/" + name + ".png"));
    EXPECT_TRUE(picture) << name;
    int n = 0;
    for (size_t i = 3; picture && i < picture->Rgba().size(); i += 4) n += picture->Rgba()[i] == 255;
    return n;
  };
  int layers = 0;
  for (const zvanim::ArtEntry& entry : Description().entries) {
    std::string thing = entry.name;
    const size_t mask = thing.find("_mask"), outline = thing.rfind("_outline");
    if (mask != std::string::npos) {
      thing.erase(mask, 5);
    } else if (outline != std::string::npos && outline + 8 == thing.size()) {
      thing.erase(outline);
    } else {
      continue;
    }
    // The hungry man's silhouette has a layer of its own name.
    if (!std::filesystem::exists(Asset("gpx/art/" + thing + ".png"))) continue;
    ++layers;
    const int covered = opaque(entry.name), whole = opaque(thing);
    EXPECT_GT(covered, 0) << entry.name;
    EXPECT_LT(covered, whole / 2) << entry.name << " hides " << thing;
  }
  EXPECT_GT(layers, 40);
}

// Everything of the sample's data that the floor lights has its glow: a
// picture of its name and "_glow", a little larger, lit around the thing.
TEST_F(SampleArtTest, EveryThingTheFloorCanLightHasItsGlow) {
  game->loadGameSettings("config.xml");
  std::set<std::string> lit;
  for (int location = 0; location < 3; ++location) {
    game->loadLocationSettings(location);
    const dtLocation& data = *game->getLocationData();
    // The items the floor serves, carries and places (each with a colour
    // layer or an outline; the writer's desk has neither and is never lit).
    for (const dtItems& item : data.items) {
      const std::string gpx = item.gpx.get_utf8();
      if (!item.mask.empty() && gpx.find(".ani") == std::string::npos) lit.insert(gpx);
    }
    for (const dtFurnitures& furniture : data.furnitures) {
      for (const dtFurnituresUpgrade& upgrade : furniture.upgrades) lit.insert(upgrade.gpx.get_utf8());
    }
    // The scene set shows its set's picture.
    for (const dtSet& set : data.sets) lit.insert(set.gpx.get_utf8());
  }
  ASSERT_GT(lit.size(), 30u);
  swtAssetManager catalogue;
  ASSERT_TRUE(catalogue.loadXml("assets.xml", false));
  catalogue.loadAssetForGame("Spindrell", false);
  catalogue.assignAssetForGame("Spindrell");
  for (const std::string& name : lit) {
    ASSERT_TRUE(catalogue.exists((name + "_glow").c_str())) << name;
    const auto thing = hostkit::Image::FromFile(Asset("gpx/art/" + name + ".png"));
    const auto glow = hostkit::Image::FromFile(Asset("gpx/art/" + name + "_glow.png"));
    ASSERT_TRUE(thing && glow) << name;
    EXPECT_EQ(glow->Width(), thing->Width() + 2 * zvanim::kGlowReach) << name;
    EXPECT_EQ(glow->Height(), thing->Height() + 2 * zvanim::kGlowReach) << name;
    // Light around the thing, where its own picture draws nothing.
    int around = 0;
    for (int y = 0; y < glow->Height(); ++y) {
      for (int x = 0; x < glow->Width(); ++x) {
        const int tx = x - zvanim::kGlowReach, ty = y - zvanim::kGlowReach;
        const bool bare = tx < 0 || ty < 0 || tx >= thing->Width() || ty >= thing->Height() ||
                          thing->Rgba()[(size_t(ty) * thing->Width() + tx) * 4 + 3] == 0;
        around += bare && glow->Rgba()[(size_t(y) * glow->Width() + x) * 4 + 3] > 0;
      }
    }
    EXPECT_GT(around, glow->Width() + glow->Height()) << name;
  }
}

// Whatever a played level draws is drawn as what it is, not left a flat
// shape in its line's colour: the things every studio's data names, the
// marks the floor puts over them (a set's finished or lost take, the film
// on the camera, the star's place, a heart won, the stations at work, an
// upgrade, the finale's prop, the queued errands, an actor gone from the
// set) and the look games' ends. A colour layer or an outline is the shape
// of its thing by design.
TEST_F(SampleArtTest, EveryPictureAPlayedLevelDrawsIsDrawnAsWhatItIs) {
  const zvanim::ArtDescription description = Description();
  std::set<std::string> drawn = {
      clsSceneSet::FILE_LOSE_SCENE, clsSceneHungryman::FILE_FILM, clsFurniture::FILE_STAR,
      clsFurniture::FILE_DESTROYED, clsSceneActor::FILE_HEART_BONUS, clsSceneActor::FILE_SLATE_ICON,
      clsSceneActor::FILE_STAR_MARKER, clsObject::FILE_ANIM_UPGRADE, clsObject::FILE_ANIM_EFFECT,
      clsObjectMaker::FILE_TIMER, clsObjectMaker::FILE_JUICE_DISPENSER, clsPerson::FILE_HEARTS,
      clsPerson::FILE_BUBBLE, clsMinigameWindow::FILE_RESULT_FX, clsMinigameWindow::FILE_ALERT_FX,
      "animfx/hair/hair.anibin", "animfx/makeup/makeup.anibin", "animfx/wardrobe/rure_wardrobe.anibin",
      "check1", "check2", "actor_silhouette", "chair_combo_counter", "wardrobe_hanger", "minigame_correct"};
  game->loadGameSettings("config.xml");
  for (const dtActors& actor : game->dataActors) {
    drawn.insert(actor.asset.get_utf8());
    drawn.insert(actor.assetWardrobe.get_utf8());
  }
  for (int location = 0; location < 5; ++location) {
    game->loadLocationSettings(location);
    const dtLocation& data = *game->getLocationData();
    for (const dtObjects& object : data.objects) drawn.insert(object.gpx.get_utf8());
    for (const dtItems& item : data.items) drawn.insert(item.gpx.get_utf8());
    for (const dtFurnitures& furniture : data.furnitures) {
      for (const dtFurnituresUpgrade& upgrade : furniture.upgrades) {
        drawn.insert(upgrade.gpx.get_utf8());
        drawn.insert(upgrade.breakGpx.get_utf8());
      }
    }
    for (const dtSet& set : data.sets) drawn.insert(set.gpx.get_utf8());
  }
  ASSERT_GT(drawn.size(), 60u);
  for (const std::string& name : drawn) {
    const auto entry = std::find_if(description.entries.begin(), description.entries.end(),
                                    [&](const zvanim::ArtEntry& e) { return e.name == name; });
    if (entry == description.entries.end()) {
      // A figure's sheet or an animated texture named by its catalogue
      // name is made from a line of its own name; none is a flat shape.
      EXPECT_NE(name.find(".ani"), std::string::npos) << name << " has no line of its own";
      continue;
    }
    const bool layerOrOutline = entry->kind == zvanim::ArtEntry::Image &&
                                (name.find("_mask") != std::string::npos ||
                                 (name.size() > 8 && name.compare(name.size() - 8, 8, "_outline") == 0));
    EXPECT_TRUE(!entry->look.empty() || !entry->person.empty() || !entry->frames.empty() || layerOrOutline)
        << name << " is drawn as a bare shape";
  }
}

TEST(SampleArtNames, NamesThatHoldEachOtherAreFoundExceptVariants) {
  const struct {
    std::vector<std::string> names;
    std::vector<std::pair<std::string, std::string>> collisions;
  } cases[] = {
      {{"male", "female"}, {{"male", "female"}}},
      {{"id1", "id10", "id2"}, {{"id1", "id10"}}},
      {{"item_script", "item_script_mask", "prop_vase_outline", "prop_vase"}, {}},
      {{"gift", "gift_roses_hover"}, {{"gift", "gift_roses_hover"}}},
      {{"id0", "id1", "id4", "mara_id0"}, {{"id0", "mara_id0"}}},
      {{"station_1", "station_1_mask", "station_1_mask_arm", "station_1_arm", "station_1_doors"}, {}},
      // A special feature's look: the plain name with "2", "_2" or "_4".
      {{"item_water", "dialog_item_water", "dialog_item_water2"}, {{"item_water", "dialog_item_water2"}}},
      {{"object_table", "object_table_4", "chair_1", "chair_1_2_break"}, {}},
      {{"station_1", "station_1_armchair"}, {{"station_1", "station_1_armchair"}}},
  };
  for (const auto& row : cases) EXPECT_EQ(zvanim::NameCollisions(row.names), row.collisions) << row.names[0];

  for (const auto& names : zvanim::GeneratedNameSets(Description())) {
    EXPECT_TRUE(zvanim::NameCollisions(names).empty()) << names.front();
  }
}

// A figure's animations may hold each other (their frames are taken by
// index); its groups, found by part of their names, may not.
TEST(SampleArtNames, AFiguresAnimationsMayHoldEachOtherButNotItsGroups) {
  auto collisions = [](const std::string& line) {
    zvanim::ArtDescription description;
    std::string error;
    EXPECT_TRUE(zvanim::ReadArtDescription(line, &description, &error)) << error;
    size_t found = 0;
    for (const auto& names : zvanim::GeneratedNameSets(description)) found += zvanim::NameCollisions(names).size();
    return found;
  };
  EXPECT_EQ(collisions("figure anim/f.anibin 40 40 person 808080 veryhappy_left:2,happy_left:2 face=a|b"), 0u);
  EXPECT_GT(collisions("figure anim/f.anibin 40 40 person 808080 happy_left:2 face=id1|id10"), 0u);
}

TEST(SampleArtNames, ADescriptionLineThatCannotBeReadIsNamed) {
  const char* const bad[] = {
      "image plant 10 10 blob FF0000",     "image plant 0 10 box FF0000", "image plant 10 10 box red",
      "figure a.anibin 10 10 box FF0000",  "figure a.anibin 10 10 box FF0000 stand:0",
      "figure a.anibin 10 10 box FF0000 stand cloth=", "particles fx.xml FF0000 0", "sprite a 1 1 box FF0000",
      "figure a.anibin 10 10 box FF0000 stand cloth=red mask=hair",
      "image plant 10 10 box FF00000",
      "image eyes 40 40 pair FFFFFF at=30,0,20,10",
      "image eyes 40 40 pair FFFFFF at=0,0,10",
      "figure a.anibin 10 10 box FF0000 stand anchor=left",
      "figure a.anibin 10 10 box FF0000 stand cloth=red captions=text",
      "figure a.anibin 10 10 box FF0000 stand sheets=each",
      "figure a.anibin 10 10 box FF0000 stand sheets=clip cloth=red",
      "figure a.anibin 10 10 box FF0000 stand sheets=clip sheet=other",
      "figure a.anibin 10 10 box FF0000 stand:2@0",
      "figure a.anibin 10 10 box FF0000 stand@8",
      "figure a.anibin 10 10 box FF0000 stand look=nothing",
      "figure a.anibin 10 10 box FF0000 stand look=scorecard cloth=red",
      "image plant 10 10 box FF0000 look=nothing",
      "animtex stars 10 10 box FF0000 4 look=scene",
  };
  for (const char* line : bad) {
    zvanim::ArtDescription description;
    std::string error;
    EXPECT_FALSE(zvanim::ReadArtDescription(std::string("# ok\n\n") + line + "\n", &description, &error)) << line;
    EXPECT_EQ(error.rfind("line 3 ", 0), 0u) << error;
  }
}

// Each studio has its own set and, beyond the first (whose floor is the
// level screen's), its own floor with a back wall: the location file names
// them, the catalogue has their pictures, and the floor's picture covers the
// 800 x 600 floor under everything else the location places.
TEST_F(SampleArtTest, EachStudioHasItsOwnSetAndFloor) {
  game->loadGameSettings("config.xml");
  swtAssetManager catalogue;
  ASSERT_TRUE(catalogue.loadXml("assets.xml", false));
  catalogue.loadAssetForGame("Spindrell", false);
  catalogue.assignAssetForGame("Spindrell");
  std::set<std::string> sets, floors;
  for (int location = 0; location < 5; ++location) {
    game->loadLocationSettings(location);
    const dtSceneries& scenery = game->getLocationData()->scenery;
    for (const dtSet& set : game->getLocationData()->sets) {
      EXPECT_TRUE(catalogue.exists(set.gpx)) << set.gpx.get_utf8();
      EXPECT_TRUE(sets.insert(set.gpx.get_utf8()).second) << set.gpx.get_utf8() << " is another studio's set";
    }
    if (location == 0) continue;
    const dtSceneriesObjects* floor = nullptr;
    int lowest = 0;
    for (const dtSceneriesObjects& placed : scenery.objects) {
      ASSERT_TRUE(placed.object) << location;
      // An animated thing (the coffee machine) is no floor.
      if (std::string(placed.object->gpx.get_utf8()).find(".anibin") != std::string::npos) continue;
      const auto picture = hostkit::Image::FromFile(Asset("gpx/art/" + std::string(placed.object->gpx.get_utf8()) + ".png"));
      ASSERT_TRUE(picture) << placed.object->gpx.get_utf8();
      if (picture->Width() == 960 && picture->Height() == 720) floor = &placed;
      lowest = std::min(lowest, placed.offsetDepth);
    }
    for (const dtSceneriesItems& placed : scenery.items) lowest = std::min(lowest, placed.offsetDepth - 1);
    for (const dtSceneriesFurnitures& placed : scenery.furnitures) lowest = std::min(lowest, placed.offsetDepth - 1);
    ASSERT_TRUE(floor) << "location " << location << " lays no floor";
    // Its middle at the floor's middle, in pixels of the 960 x 720 screen.
    EXPECT_EQ(floor->x, 480);
    EXPECT_EQ(floor->y, 360);
    EXPECT_EQ(floor->startLevel, 0);
    EXPECT_EQ(floor->offsetDepth, lowest) << "the floor lies under everything";
    EXPECT_TRUE(floors.insert(floor->object->gpx.get_utf8()).second) << floor->object->gpx.get_utf8();
  }
  EXPECT_EQ(sets.size(), 5u);
}

// A comic's page is a drawn scene, and the texts its page file places each
// lie on a flat, light box of the picture (a caption box or a speech
// balloon) that holds them whole.
TEST_F(SampleArtTest, EveryComicPageIsADrawnSceneWithItsTextsInBoxes) {
  int pages = 0;
  for (const auto& file : std::filesystem::directory_iterator(Asset("comic"))) {
    if (file.path().extension() != ".xml") continue;
    const std::string page = file.path().stem().string();
    const auto picture = hostkit::Image::FromFile(Asset("gpx/art/" + page + ".png"));
    ASSERT_TRUE(picture) << page;
    ASSERT_EQ(picture->Width(), 960);
    ++pages;
    auto at = [&](int x, int y) {
      const uint8_t* p = &picture->Rgba()[(size_t(y) * picture->Width() + x) * 4];
      return uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
    };
    std::ifstream in(file.path());
    std::stringstream text;
    text << in.rdbuf();
    const std::string xml = text.str();
    int texts = 0;
    for (size_t tag = xml.find("<text "); tag != std::string::npos; tag = xml.find("<text ", tag + 1)) {
      auto attribute = [&](const char* name) {
        const size_t at = xml.find(" " + std::string(name) + "=\"", tag);
        return std::atoi(xml.c_str() + at + std::strlen(name) + 3);
      };
      const int x = attribute("x"), y = attribute("y"), w = attribute("w"), h = attribute("h");
      ++texts;
      const uint32_t box = at(x, y);
      const int light = int(box >> 16 & 255) + int(box >> 8 & 255) + int(box & 255);
      EXPECT_GT(light, 3 * 200) << page << ": the text at " << x << "," << y << " lies on a light box";
      int other = 0;
      for (int py = y; py < y + h; ++py) {
        for (int px = x; px < x + w; ++px) other += at(px, py) != box;
      }
      EXPECT_EQ(other, 0) << page << ": the box under the text at " << x << "," << y << " is one colour";
    }
    EXPECT_GT(texts, 0) << page;
    // Below the caption, the panels: a scene of many colours.
    std::set<uint32_t> colours;
    for (int y = 140; y < 610; y += 2) {
      for (int x = 40; x < 920; x += 2) colours.insert(at(x, y));
    }
    EXPECT_GT(colours.size(), 200u) << page << " is no drawn scene";
  }
  EXPECT_EQ(pages, 9);
}

// The finale draws the actor cast in a role as a person from three parts
// the game picks by the actor's name: each actor's body, arms and face
// groups hold the same pictures in the same order (the key frames index
// them, whichever actor is chosen), in the actor's own clothes; the
// backdrops and set pieces are groups the game picks by number, and the
// caption boxes lie on their board under the set.
TEST(SampleArtLooks, TheFinaleDrawsEachActorAsAPersonInTheirOwnClothes) {
  zvanim::ArtDescription description;
  for (const zvanim::ArtEntry& entry : Description().entries) {
    if (entry.name == "endgame/vyr_endgame.anibin") description.entries.push_back(entry);
  }
  ASSERT_EQ(description.entries.size(), 1u);
  const zvanim::ArtEntry& figure = description.entries[0];
  EXPECT_TRUE(zvanim::IsPaintedFigureLook(figure.look));
  const zvanim::LayeredAnimModel model = zvanim::FigureModel(figure);
  auto list = [&](const std::string& name) -> const zvanim::LayeredAssetList& {
    for (const zvanim::LayeredAssetList& l : model.lists) {
      if (l.name == name) return l;
    }
    ADD_FAILURE() << "no list " << name;
    return model.lists.front();
  };
  EXPECT_EQ(list("location").groups.size(), 5u);
  EXPECT_EQ(list("set").groups.size(), 10u);
  std::vector<std::string> actors;
  for (const zvanim::CastMember& actor : zvanim::Cast()) actors.push_back(actor.name);
  ASSERT_EQ(actors.size(), 9u);
  for (const char* part : {"body", "arms", "face"}) {
    const zvanim::LayeredAssetList& l = list(part);
    ASSERT_EQ(l.groups.size(), actors.size()) << part;
    for (size_t g = 0; g < l.groups.size(); ++g) {
      EXPECT_EQ(l.groups[g].name, actors[g]);
      EXPECT_EQ(l.groups[g].images.images.size(), l.groups[0].images.images.size()) << part << " " << actors[g];
    }
  }
  // Every key shows a picture each group of its list has.
  ASSERT_EQ(model.animations.size(), 6u);
  for (const zvanim::LayeredAnimation& animation : model.animations) {
    EXPECT_EQ(animation.frames, 8);
    for (const zvanim::LayeredLayer& layer : animation.layers) {
      for (const zvanim::LayeredKeyFrame& key : layer.frames) {
        for (const zvanim::LayeredFrameAsset& asset : key.assets) {
          for (const zvanim::LayeredGroup& group : list(asset.list).groups) {
            EXPECT_LT(size_t(asset.assetId), group.images.images.size()) << animation.name << " " << asset.list;
          }
        }
      }
    }
  }
  // The names' boxes: on the board under the set (whose stage ends 80
  // lengths below the feet), one under another, as wide as the board less
  // its margins; none over the set's art.
  const std::vector<zvanim::TextureGroupImage>& boxes = list("text").groups.at(0).images.images;
  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_EQ(boxes[0].cy, -86);
  EXPECT_EQ(boxes[1].cy, -124);
  EXPECT_EQ(boxes[2].cy, -196);
  for (size_t i = 0; i < boxes.size(); ++i) {
    EXPECT_EQ(boxes[i].w, 380) << i;
    EXPECT_GE(-boxes[i].cy, 80) << i;
    if (i > 0) {
      EXPECT_GE(-boxes[i].cy, -boxes[i - 1].cy + boxes[i - 1].h) << "box " << i << " under the one before";
    }
  }

  // In pixels: a body in the actor's colour with legs and shoes under it,
  // a face with skin and hair.
  const zvanim::ArtSheet sheet = zvanim::MakeArt(description).sheets.at(0);
  auto count = [&](const zvanim::TextureGroupImage& image, uint32_t colour) {
    int n = 0;
    for (int y = int(image.y * 1.2f); y < int((image.y + image.h) * 1.2f); ++y) {
      for (int x = int(image.x * 1.2f); x < int((image.x + image.w) * 1.2f); ++x) {
        n += sheet.argb[size_t(y) * sheet.width + x] == colour;
      }
    }
    return n;
  };
  for (size_t g = 0; g < actors.size(); ++g) {
    const zvanim::TextureGroupImage& body = list("body").groups[g].images.images.at(0);
    EXPECT_GT(count(body, zvanim::Cast()[g].clothes), 300) << actors[g] << "'s clothes";
    EXPECT_GT(count(body, 0xFF2A2230u), 40) << actors[g] << "'s shoes";
    for (size_t other = 0; other < actors.size(); ++other) {
      if (other == g) continue;
      EXPECT_EQ(count(body, zvanim::Cast()[other].clothes), 0) << actors[g] << " in " << actors[other] << "'s clothes";
    }
    const zvanim::TextureGroupImage& face = list("face").groups[g].images.images.at(0);
    std::set<uint32_t> faceColours;
    for (int y = int(face.y * 1.2f); y < int((face.y + face.h) * 1.2f); ++y) {
      for (int x = int(face.x * 1.2f); x < int((face.x + face.w) * 1.2f); ++x) {
        faceColours.insert(sheet.argb[size_t(y) * sheet.width + x]);
      }
    }
    EXPECT_GT(faceColours.size(), 20u) << actors[g] << "'s face";
  }
}

// The casting's role cards keep an empty seat where the screen seats a
// portrait (its seat offsets in pixels), and each actor's portrait shows the
// actor in their own clothes and nobody else's: the row tells who is who.
// Each actor of the cast looks the same wherever the art draws him: the
// floor's layered figure (his own face, hair and clothes, as the game
// shows him before any look game), the whole person the screens draw (the
// notes, the comics, the card, the climax and the casting rows) and the
// casting's portrait show the same hair in the same colour and amount and
// the same clothes.
TEST(SampleArtLooks, EachActorLooksTheSameOnTheFloorAndOnEveryScreen) {
  constexpr int kW = 120, kH = 240;
  auto count = [](const zvanim::Canvas& c, uint32_t colour) {
    int n = 0;
    for (uint32_t p : c.argb) n += (p >> 24) > 200 && (p & 0xFFFFFFu) == (colour & 0xFFFFFFu);
    return n;
  };
  for (const zvanim::CastMember& actor : zvanim::Cast()) {
    const zvanim::PersonLook own = zvanim::ActorLook(actor.name, actor.clothes);
    zvanim::Canvas floor(kW, kH), whole(kW, kH), portrait(160, 160);
    for (const char* list : {"body", "cloth", "head", "hair"}) {
      zvanim::PaintActorLayer(floor, 0, 0, kW, kH, list, std::string(list) == "body" ? "" : actor.name, actor.woman,
                              zvanim::PersonPose());
    }
    zvanim::PaintPersonFigure(whole, 0, 0, kW, kH, own, zvanim::PersonPose());
    zvanim::PaintCastingActor(portrait, "rure_button_casting_" + actor.name + "_n", actor.clothes);
    const int hairFloor = count(floor, own.hair), hairWhole = count(whole, own.hair);
    if (own.hairStyle != zvanim::HairStyle::Bald) {
      EXPECT_GT(hairFloor, 150) << actor.name;
      // (The floor's layer shades what falls behind the head a little.)
      EXPECT_NEAR(hairFloor, hairWhole, hairWhole * 0.4) << actor.name << ": the same hair";
      EXPECT_GT(count(portrait, own.hair), 100) << actor.name;
    }
    EXPECT_GT(count(floor, actor.clothes), 400) << actor.name << ": in his own clothes";
    EXPECT_GT(count(whole, actor.clothes), 400) << actor.name;
    EXPECT_GT(count(portrait, actor.clothes), 100) << actor.name;
  }
}

// Curls read as curls where the figure is small, on the floor as in the
// look games: each curl's turn marked in the hair, which a short crop or
// straight hair has not (a parting or a shine aside).
TEST(SampleArtLooks, CurlyHairShowsItsCurlsAtTheFloorsSize) {
  auto marks = [](const std::string& group, bool woman) {
    zvanim::Canvas hair(60, 120);
    zvanim::PaintActorLayer(hair, 0, 0, 60, 120, "hair", group, woman, zvanim::PersonPose());
    // The hair's main colour, and the pixels of other colours inside it.
    std::map<uint32_t, int> colours;
    for (uint32_t p : hair.argb) {
      if ((p >> 24) == 255) ++colours[p];
    }
    uint32_t main = 0;
    for (const auto& [colour, n] : colours) {
      if (!main || n > colours[main]) main = colour;
    }
    int other = 0;
    for (const auto& [colour, n] : colours) {
      const int d = std::abs(int((colour >> 16) & 255) - int((main >> 16) & 255)) +
                    std::abs(int((colour >> 8) & 255) - int((main >> 8) & 255)) +
                    std::abs(int(colour & 255) - int(main & 255));
      if (d > 60) other += n;
    }
    return other;
  };
  const struct {
    const char* curly;
    bool woman;
    const char* straight;
  } cases[] = {{"bram", false, "jorek"}, {"nessa", true, "mara"}, {"id2", false, "id0"}, {"id3", true, "id4"}};
  for (const auto& c : cases) {
    EXPECT_GT(marks(c.curly, c.woman), 3 * marks(c.straight, c.woman) + 20) << c.curly << " beside " << c.straight;
  }
}

TEST(SampleArtLooks, TheCastingsCardsHaveTheirSeatsWhereTheScreenSeatsAndEachPortraitItsActor) {
  zvanim::ArtDescription description;
  for (const zvanim::ArtEntry& entry : Description().entries) {
    if (entry.name.rfind("casting_role_", 0) == 0 || entry.name.rfind("rure_button_casting_", 0) == 0) {
      description.entries.push_back(entry);
    }
  }
  const zvanim::ArtFiles art = zvanim::MakeArt(description);
  ASSERT_EQ(art.sheets.size(), description.entries.size());
  std::vector<std::pair<std::string, uint32_t>> actors;
  for (const zvanim::CastMember& actor : zvanim::Cast()) actors.emplace_back(actor.name, actor.clothes);
  int cards = 0, portraits = 0;
  for (size_t i = 0; i < art.sheets.size(); ++i) {
    const zvanim::ArtSheet& sheet = art.sheets[i];
    const std::string& name = description.entries[i].name;
    auto count = [&](auto&& inside, auto&& colourMatches) {
      int n = 0;
      for (int y = 0; y < sheet.height; ++y) {
        for (int x = 0; x < sheet.width; ++x) n += inside(x, y) && colourMatches(sheet.argb[size_t(y) * sheet.width + x]);
      }
      return n;
    };
    if (name.rfind("casting_role_", 0) == 0) {
      ++cards;
      const std::vector<std::pair<int, int>> seats =
          name == "casting_role_lovers" ? std::vector<std::pair<int, int>>{{74, 98}, {214, 97}}
                                        : std::vector<std::pair<int, int>>{{74, 92}};
      auto light = [](uint32_t c) { return ((c >> 16) & 0xFF) >= 0xD8 && ((c >> 8) & 0xFF) >= 0xD8 && (c & 0xFF) >= 0xD8; };
      for (const auto& seat : seats) {
        auto near = [&](int x, int y) {
          const int dx = x - seat.first, dy = y - seat.second;
          return dx * dx + dy * dy <= 42 * 42;
        };
        EXPECT_GT(count(near, light), 150) << name << " has no seat at " << seat.first << "," << seat.second;
      }
      continue;
    }
    if (name == "rure_button_casting_lock" || name == "rure_button_casting_hover") continue;
    ++portraits;
    for (const auto& actor : actors) {
      const bool own = name == "rure_button_casting_" + actor.first + "_n";
      const int clothes = count([](int, int) { return true; }, [&](uint32_t c) { return c == actor.second; });
      if (own) {
        EXPECT_GT(clothes, 150) << name;
      } else {
        EXPECT_EQ(clothes, 0) << name << " in " << actor.first << "'s clothes";
      }
    }
  }
  EXPECT_EQ(cards, 8);
  EXPECT_EQ(portraits, 9);
}

// The screens' pieces carry no name: a backdrop is its colour edge to edge,
// a panel and a button their colour inside a darker rim, translucent when
// the colour gives an alpha; a thing is named only when names are asked
// for (the art's debugging option), and then a label is found on it.
TEST(SampleArtLooks, ScreenPiecesAreTheirColourAndThingsAreNamedOnlyWhenAsked) {
  zvanim::ArtDescription description;
  std::string error;
  ASSERT_TRUE(zvanim::ReadArtDescription("image backdrop 96 72 screen B0101018\n"
                                         "image card 200 120 panel 2E4A6B\n"
                                         "image key 160 60 button F2A541\n"
                                         "image plant 96 96 box 3A7D44\n",
                                         &description, &error))
      << error;
  const zvanim::ArtFiles art = zvanim::MakeArt(description);
  ASSERT_EQ(art.sheets.size(), 4u);
  auto colours = [](const zvanim::ArtSheet& sheet, int margin) {
    std::set<uint32_t> seen;
    for (int y = margin; y < sheet.height - margin; ++y) {
      for (int x = margin; x < sheet.width - margin; ++x) seen.insert(sheet.argb[size_t(y) * sheet.width + x]);
    }
    return seen;
  };
  EXPECT_EQ(colours(art.sheets[0], 0), (std::set<uint32_t>{0xB0101018u}));
  EXPECT_EQ(colours(art.sheets[1], 16), (std::set<uint32_t>{0xFF2E4A6Bu}));
  const zvanim::ArtSheet& key = art.sheets[2];
  EXPECT_EQ(key.argb[0], 0u) << "a button's corner is transparent";
  EXPECT_EQ(key.argb[size_t(key.height / 2) * key.width + key.width / 2], 0xFFF2A541u);
  std::set<uint32_t> keyMiddle;
  for (int x = 16; x < key.width - 16; ++x) keyMiddle.insert(key.argb[size_t(key.height / 2) * key.width + x]);
  EXPECT_EQ(keyMiddle, (std::set<uint32_t>{0xFFF2A541u})) << "no name across the button";
  const std::set<uint32_t> plant = colours(art.sheets[3], 8);
  EXPECT_EQ(plant, (std::set<uint32_t>{0xFF3A7D44u})) << "no name across the plant";
  EXPECT_FALSE(zvanim::HoldsLabel(art.sheets[3].argb, art.sheets[3].width, art.sheets[3].height));

  zvanim::ArtOptions named;
  named.labels = true;
  const zvanim::ArtFiles debug = zvanim::MakeArt(description, named);
  const zvanim::ArtSheet& labelled = debug.sheets.at(3);
  EXPECT_GE(colours(labelled, 8).size(), 2u) << "the plant is marked with its name";
  EXPECT_TRUE(zvanim::HoldsLabel(labelled.argb, labelled.width, labelled.height));
  EXPECT_EQ(debug.sheets[2].argb, art.sheets[2].argb) << "a key carries no name even then";
}

TEST(SampleArtLooks, AnimationNamesMayHoldBlanksAndAFigureMayNameItsSheet) {
  zvanim::ArtDescription description;
  std::string error;
  ASSERT_TRUE(zvanim::ReadArtDescription(
      "figure fx/hair/hair.anibin 40 40 round FFC000 very+very+angry:2,stand:1 sheet=station_fx_hairdo\n",
      &description, &error))
      << error;
  const zvanim::ArtEntry& figure = description.entries.at(0);
  ASSERT_EQ(figure.animations.size(), 2u);
  EXPECT_EQ(figure.animations[0].first, "very very angry");
  EXPECT_EQ(zvanim::SheetName(figure), "station_fx_hairdo");
  EXPECT_EQ(zvanim::FigureModel(figure).lists.at(0).groups.at(0).images.texture, "station_fx_hairdo");
  EXPECT_EQ(zvanim::GeneratedNameSets(description).at(0), (std::vector<std::string>{"station_fx_hairdo"}));
}

// A figure whose screens play one animation at a time has a sheet for each,
// so that only the sheets drawn are decoded.
TEST(SampleArtLooks, AFigureMayHaveASheetForEachAnimation) {
  zvanim::ArtDescription description;
  std::string error;
  ASSERT_TRUE(zvanim::ReadArtDescription("figure fx/card.anibin 40 30 box FFC000 won:3,lost:5 sheets=clip\n",
                                         &description, &error))
      << error;
  const zvanim::ArtEntry& figure = description.entries.at(0);
  const std::vector<std::string> names = {"card_won_sheet", "card_lost_sheet"};
  EXPECT_EQ(zvanim::FigureSheetNames(figure), names);
  EXPECT_EQ(zvanim::GeneratedNameSets(description).at(0), names);
  const zvanim::LayeredAnimModel model = zvanim::FigureModel(figure);
  ASSERT_EQ(model.lists.size(), 2u);
  ASSERT_EQ(model.animations.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    const zvanim::TextureGroupModel& cut = model.lists[i].groups.at(0).images;
    EXPECT_EQ(cut.texture, names[i]);
    EXPECT_EQ(cut.images.size(), size_t(figure.animations[i].second));
    // Every frame of the animation is drawn from its own list.
    const zvanim::LayeredLayer& layer = model.animations[i].layers.at(0);
    ASSERT_EQ(layer.frames.size(), cut.images.size());
    EXPECT_EQ(layer.frames.back().assets.at(0).list, model.lists[i].name);
    EXPECT_EQ(layer.frames.back().assets.at(0).assetId, int(cut.images.size()) - 1);
  }
  const zvanim::ArtFiles art = zvanim::MakeArt(description);
  ASSERT_EQ(art.sheets.size(), 2u);
  EXPECT_EQ(art.sheets[0].path, "fx/card_won_sheet.png");
  EXPECT_EQ(art.sheets[1].path, "fx/card_lost_sheet.png");
  EXPECT_EQ(art.sheets[1].width * art.sheets[1].height, 40 * 30 * 6) << "five frames in a sheet of six cells";
  EXPECT_EQ(art.catalogue.size(), 2u);
}

// A figure's parts are a fraction of its cell: they are packed below its
// frames, each apart from every other picture of the sheet (a filtered
// edge samples nothing of a neighbour), drawn inside their rectangles only.
TEST(SampleArtLooks, AFiguresPartsArePackedApartBelowItsFrames) {
  zvanim::ArtDescription description;
  std::string error;
  ASSERT_TRUE(zvanim::ReadArtDescription("figure gpx/p.anibin 64 124 person 90A8C8 stand:4,sit:4 "
                                         "cloth=a|b|c|d hair=a|b|c head=a|b beard=none|a|b card=name|title captions=card\n"
                                         "figure animfx/q.anibin 50 40 box 202020 go:3 extra=a|b|c\n",
                                         &description, &error))
      << error;
  const zvanim::ArtFiles art = zvanim::MakeArt(description);
  for (size_t e = 0; e < description.entries.size(); ++e) {
    const zvanim::ArtEntry& figure = description.entries[e];
    const zvanim::LayeredAnimModel model = zvanim::FigureModel(figure);
    struct Placed {
      int x, y, w, h;
      bool part, drawn;
    };
    std::vector<Placed> placed;
    size_t parts = 0;
    for (const zvanim::LayeredAssetList& list : model.lists) {
      const bool part = &list != &model.lists.front() && list.name != "card";
      for (const zvanim::LayeredGroup& group : list.groups) {
        for (const zvanim::TextureGroupImage& image : group.images.images) {
          placed.push_back({image.x, image.y, image.w, image.h, part, group.name != "none"});
          parts += part;
        }
      }
    }
    ASSERT_GT(parts, 0u) << figure.name;
    const zvanim::TextureGroupModel& cut = model.lists.front().groups.front().images;
    int cellsBottom = 0;
    for (const Placed& p : placed) {
      if (!p.part) cellsBottom = std::max(cellsBottom, p.y + p.h);
    }
    EXPECT_LT(cut.sheetWidth * cut.sheetHeight, int(placed.size()) * figure.width * figure.height)
        << figure.name << ": denser than a cell for each picture";
    for (const Placed& a : placed) {
      EXPECT_TRUE(a.x >= 0 && a.y >= 0 && a.x + a.w <= cut.sheetWidth && a.y + a.h <= cut.sheetHeight) << figure.name;
      if (!a.part) continue;
      EXPECT_GT(a.y, cellsBottom) << figure.name << ": parts below the cells";
      for (const Placed& b : placed) {
        if (&a == &b) continue;
        const bool apart = a.x + a.w < b.x || b.x + b.w < a.x || a.y + a.h < b.y || b.y + b.h < a.y;
        EXPECT_TRUE(apart) << figure.name << ": a part at " << a.x << "," << a.y << " touches the picture at " << b.x
                           << "," << b.y;
      }
    }
    // The sheet in pixels: clear outside every picture, drawn inside each
    // part that stands for something.
    const zvanim::ArtSheet& sheet = art.sheets.at(e);
    const float scale = zvanim::AnibinPixelsPerLength(figure.name);
    auto px = [&](int length) { return int(std::lround(length * scale)); };
    ASSERT_EQ(sheet.width, px(cut.sheetWidth)) << figure.name;
    std::vector<bool> covered(size_t(sheet.width) * sheet.height);
    for (const Placed& p : placed) {
      bool lit = false;
      for (int y = px(p.y); y < px(p.y) + px(p.h); ++y) {
        for (int x = px(p.x); x < px(p.x) + px(p.w); ++x) {
          covered[size_t(y) * sheet.width + x] = true;
          lit |= sheet.argb[size_t(y) * sheet.width + x] != 0;
        }
      }
      EXPECT_EQ(lit, p.drawn) << figure.name << ": the picture at " << p.x << "," << p.y;
    }
    for (size_t i = 0; i < covered.size(); ++i) {
      if (!covered[i] && sheet.argb[i] != 0) {
        ADD_FAILURE() << figure.name << ": drawn outside every picture at " << i % sheet.width << ","
                      << i / sheet.width;
        break;
      }
    }
  }
}

// The layers of a face share one size and corner: each is drawn only where
// its "at=" puts it, clear elsewhere, and an icon's "plain" leaves its name
// off.
TEST(SampleArtLooks, ALayerIsDrawnWhereItLiesAndClearElsewhere) {
  zvanim::ArtDescription description;
  std::string error;
  ASSERT_TRUE(zvanim::ReadArtDescription("image lips 240 300 round FF0000 at=92,194,56,22 plain\n"
                                         "image icon 56 56 box 5A4030 plain\n",
                                         &description, &error))
      << error;
  const zvanim::ArtFiles art = zvanim::MakeArt(description);
  const zvanim::ArtSheet& lips = art.sheets.at(0);
  ASSERT_EQ(lips.width, 240);
  auto at = [](const zvanim::ArtSheet& sheet, int x, int y) { return sheet.argb[size_t(y) * sheet.width + x]; };
  EXPECT_EQ(at(lips, 120, 205), 0xFFFF0000u) << "the middle of the lips";
  EXPECT_EQ(at(lips, 20, 20), 0u) << "clear away from them";
  EXPECT_EQ(at(lips, 120, 150), 0u);
  std::set<uint32_t> icon;
  for (uint32_t c : art.sheets.at(1).argb) icon.insert(c);
  EXPECT_EQ(icon.size(), 3u) << "clear, the colour and its rim: no name";
}

// A figure stands on its point unless anchored: then its frames are
// centred there, or that far from it.
TEST(SampleArtLooks, AFigureStandsOnItsPointOrIsCentredAtItsAnchor) {
  auto registration = [](const std::string& line) {
    zvanim::ArtDescription description;
    std::string error;
    EXPECT_TRUE(zvanim::ReadArtDescription(line, &description, &error)) << error;
    const zvanim::LayeredAnimModel model = zvanim::FigureModel(description.entries.at(0));
    const zvanim::TextureGroupImage& frame = model.lists.at(0).groups.at(0).images.images.at(0);
    return std::make_pair(frame.cx, frame.cy);
  };
  EXPECT_EQ(registration("figure a.anibin 40 60 box FF0000 stand"), std::make_pair(20, 60));
  EXPECT_EQ(registration("figure a.anibin 40 60 box FF0000 stand anchor=centre"), std::make_pair(20, 30));
  EXPECT_EQ(registration("figure a.anibin 40 60 box FF0000 stand anchor=100,-10"), std::make_pair(-80, 40));
}

// The floor's people are centred on their point and fill their cell head to
// feet, so that the hit oval the game centres there with the cell's half
// sizes lies over the drawn person: the picture reaches the cell's top and
// bottom and spans the middle third across, in every pose; an actor's
// layers lie within their own rectangles.
TEST_F(SampleArtTest, TheFloorsPeopleFillTheirCellHeadToFeetAroundTheirPoint) {
  int people = 0;
  for (const zvanim::ArtEntry& figure : Description().entries) {
    if (figure.kind != zvanim::ArtEntry::Figure || figure.person.empty()) continue;
    if (figure.name.find("_floor") == std::string::npos && figure.name.find("_desk") == std::string::npos &&
        figure.name.find("_visit") == std::string::npos && figure.name.find("_animations") == std::string::npos &&
        figure.name.find("hungryman") == std::string::npos) {
      continue;
    }
    ++people;
    EXPECT_TRUE(figure.centred) << figure.name;
    const zvanim::LayeredAnimModel model = zvanim::FigureModel(figure);
    const std::shared_ptr<hostkit::Image> sheet =
        hostkit::Image::FromFile(Asset(Stem(figure.name) + "_sheet.png"));
    ASSERT_TRUE(sheet) << figure.name;
    for (const zvanim::TextureGroupImage& frame : model.lists.at(0).groups.at(0).images.images) {
      int top = frame.h, bottom = -1, left = frame.w, right = -1;
      for (int y = 0; y < frame.h; ++y) {
        for (int x = 0; x < frame.w; ++x) {
          if (sheet->Rgba()[(size_t(frame.y + y) * sheet->Width() + size_t(frame.x + x)) * 4 + 3] < 128) continue;
          top = std::min(top, y);
          bottom = std::max(bottom, y);
          left = std::min(left, x);
          right = std::max(right, x);
        }
      }
      EXPECT_LE(top, frame.h / 20) << figure.name << " " << frame.name << ": the head is below the cell's top";
      EXPECT_GE(bottom, frame.h - 1 - frame.h / 20) << figure.name << " " << frame.name << ": the feet float";
      EXPECT_LE(left, frame.w / 3) << figure.name << " " << frame.name;
      EXPECT_GE(right, frame.w * 2 / 3) << figure.name << " " << frame.name;
    }
  }
  EXPECT_GE(people, 10);
}

// A figure of a look is a few pictures that its key frames move: it keeps
// its line's animations, frames and rates and its sheets (one for each
// clip here), each holding only its clip's pictures, drawn at the reader's
// scale.
TEST(SampleArtLooks, AFigureOfALookIsAFewPicturesThatItsKeyFramesMove) {
  zvanim::ArtDescription description;
  std::string error;
  ASSERT_TRUE(zvanim::ReadArtDescription(
      "figure animfx/card/card.anibin 80 60 box F4E3B5 screen:46@64,charger:65@40,goal_star:8 sheets=clip "
      "look=scorecard\n",
      &description, &error))
      << error;
  const zvanim::ArtEntry& figure = description.entries.at(0);
  EXPECT_EQ(figure.fps, (std::vector<int>{64, 40, 8}));
  const zvanim::LayeredAnimModel model = zvanim::FigureModel(figure);
  ASSERT_EQ(model.animations.size(), 3u);
  ASSERT_EQ(model.lists.size(), 3u);
  const zvanim::ArtFiles art = zvanim::MakeArt(description);
  ASSERT_EQ(art.sheets.size(), 3u);
  for (size_t a = 0; a < 3; ++a) {
    const zvanim::LayeredAnimation& animation = model.animations[a];
    EXPECT_EQ(animation.name, figure.animations[a].first);
    EXPECT_EQ(animation.frames, figure.animations[a].second);
    EXPECT_EQ(animation.fps, figure.fps[a]);
    const zvanim::TextureGroupModel& cut = model.lists[a].groups.at(0).images;
    EXPECT_LE(cut.images.size(), 2u) << animation.name;
    EXPECT_LT(cut.images.size(), size_t(animation.frames)) << animation.name;
    for (const zvanim::LayeredLayer& layer : animation.layers) {
      for (const zvanim::LayeredKeyFrame& key : layer.frames) {
        EXPECT_LT(key.num, animation.frames) << animation.name;
        for (const zvanim::LayeredFrameAsset& asset : key.assets) {
          EXPECT_EQ(asset.list, model.lists[a].name);
          EXPECT_LT(size_t(asset.assetId), cut.images.size());
        }
      }
    }
    EXPECT_EQ(art.sheets[a].width, int(std::lround(cut.sheetWidth * 1.2f))) << animation.name;
    EXPECT_EQ(art.sheets[a].height, int(std::lround(cut.sheetHeight * 1.2f))) << animation.name;
  }
  // The gauge grows across the charger clip from nothing to its whole.
  const zvanim::LayeredLayer& gauge = model.animations[1].layers.at(0);
  ASSERT_GE(gauge.frames.size(), 2u);
  EXPECT_TRUE(gauge.frames.front().interpolate);
  EXPECT_EQ(gauge.frames.front().assets.at(0).sx, 0.0f);
  EXPECT_EQ(gauge.frames[1].num, 64);
  EXPECT_EQ(gauge.frames[1].assets.at(0).sx, 1.0f);
}

}  // namespace
