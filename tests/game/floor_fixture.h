// What the studio floor's tests share: the application object with its
// asset catalogue over an offscreen renderer, plain images catalogued by
// name, and the floor's layered animations (hearts, dialog bubble, upgrade
// star, climax effect) written as one-box figures under their real names.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "anim/figure_sheets.h"
#include "razu5/layered_animation_fixture.h"

namespace zvtest {

class FloorTest : public LayeredAnimationTest {
 protected:
  static constexpr uint32_t kBlack = 0xFF000000u, kRed = 0xFFFF0000u, kGreen = 0xFF00FF00u, kBlue = 0xFF0000FFu,
                            kWhite = 0xFFFFFFFFu, kYellow = 0xFFFFFF00u;

  // Red, green and blue within 3 of each other.
  static bool Near(uint32_t a, uint32_t b) {
    for (int shift = 0; shift < 24; shift += 8) {
      const int d = int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF);
      if (d < -3 || d > 3) return false;
    }
    return true;
  }

  // A w x h image of one colour, catalogued under the name.
  void Image(const std::string& name, int w, int h, uint32_t colour) {
    Save("anim/" + name + ".png", w, h, std::vector<uint32_t>(size_t(w) * size_t(h), colour));
    mCatalogued.insert(name);
    CatalogueAll();
  }

  // An animated texture of one w x h frame per colour, side by side and
  // registered at their feet, catalogued under the name.
  void AnimatedTexture(const std::string& name, int w, int h, const std::vector<uint32_t>& colours) {
    const int width = w * int(colours.size());
    std::vector<uint32_t> strip(size_t(width) * size_t(h));
    for (size_t i = 0; i < strip.size(); ++i) strip[i] = colours[(i % size_t(width)) / size_t(w)];
    Save("anim/" + name + ".png", width, h, strip);
    Put("anim/" + name + ".xml", zvanim::WriteXml(zvanim::StripModel(name, w, h, int(colours.size()))));
    const std::string file = Put("anim/" + name + "_catalogue.xml",
                                 "<xmlData><assets><game name='Test'><animation name='" + name + "' path='user:anim/" +
                                     name + "'/></game></assets></xmlData>");
    swtAssetManager* catalogue = swtApplication::mInstance->getAssetManager();
    ASSERT_TRUE(catalogue->loadXml(file.c_str(), false));
    catalogue->assignAssetForGame("Test");
  }

  // A figure of one w x h box (centred on its position) under the virtual
  // name, with the named animations of that many frames at 10 fps; each
  // animation's box has its own colour when colours are given. Further
  // looks of the list ("name", every box in one colour) may follow the
  // first, which is named after the sheet.
  std::string Figure(const std::string& virtualName, const std::string& sheet, int w, int h,
                     const std::vector<std::pair<std::string, int>>& animations,
                     const std::vector<uint32_t>& colours = {kWhite},
                     const std::vector<std::pair<std::string, uint32_t>>& looks = {}) {
    zvanim::LayeredAnimModel model;
    zvanim::LayeredAssetList list;
    list.name = "asset_list_1";
    auto addLook = [&](const std::string& name, const std::vector<uint32_t>& boxColours) {
      zvanim::LayeredGroup group;
      group.name = name;
      group.file = name + ".xml";
      group.images.texture = name;
      group.images.sheetWidth = 256;
      group.images.sheetHeight = 256;
      for (size_t i = 0; i < boxColours.size(); ++i) {
        group.images.images.push_back(
            {"box" + std::to_string(i), int(i) * (w + 2), 0, w, h, w / 2, h / 2, boxColours[i]});
      }
      list.groups.push_back(group);
    };
    addLook(sheet, colours);
    for (const auto& look : looks) addLook(look.first, std::vector<uint32_t>(colours.size(), look.second));
    model.lists.push_back(list);
    for (size_t a = 0; a < animations.size(); ++a) {
      zvanim::LayeredAnimation animation;
      animation.name = animations[a].first;
      animation.width = w;
      animation.height = h;
      animation.fps = 10;
      animation.frames = animations[a].second;
      zvanim::LayeredLayer layer;
      layer.name = "box";
      layer.mask = true;
      zvanim::LayeredFrameAsset asset;
      asset.list = "asset_list_1";
      asset.assetId = int(a % colours.size());
      layer.frames = {{0, false, {asset}}};
      animation.layers = {layer};
      model.animations.push_back(animation);
    }
    return WriteBinaryForm(model, virtualName);
  }

  // The hearts: "hearts_0" to "hearts_10", two frames each.
  void HeartsFigure() {
    std::vector<std::pair<std::string, int>> animations;
    for (int i = 0; i <= 10; ++i) animations.push_back({"hearts_" + std::to_string(i), 2});
    Figure("gpx/hud/hearts/rure_hearts.anibin", "hearts_sheet", 50, 10, animations, {kRed});
  }
  // The bubble's four stages, two frames each, white and yellow by stage;
  // its second look ("rure_dialogue02") is blue.
  void BubbleFigure() {
    Figure("gpx/hud/dialog_bubble/rure_dialog.anibin", "rure_dialogue01", 60, 50,
           {{"dialogue01", 2}, {"dialogue02", 2}, {"dialogue03", 2}, {"dialogue04", 2}}, {kWhite, kYellow},
           {{"rure_dialogue02", kBlue}});
  }
  // One star, "Animation_1" of three frames (300 ms).
  void StarFigure(int size) {
    Figure("animfx/upgradestar_fx/rure_upgradestar.anibin", "star_sheet", size, size, {{"Animation_1", 3}},
           {kYellow});
  }
};

}  // namespace zvtest
