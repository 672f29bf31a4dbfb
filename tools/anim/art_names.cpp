#include "anim/art_names.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "anim/figure_sheets.h"

namespace zvanim {

std::vector<std::pair<std::string, std::string>> NameCollisions(const std::vector<std::string>& names) {
  // The special features' looks are the plain names with "2", "_2" or
  // "_4" after them ("item_garbage2", "furniture_wait_chair_1_2",
  // "object_table_4"): the game asks for those names whole.
  static const char* const kVariants[] = {"_mask",  "_break", "_outline", "_hover", "_glow", "_store", "_sheet",
                                          "_arm",   "_doors", "_expert",  "_base",  "_rating", "2", "_2", "_4"};
  // Prefixes the game puts before a name on purpose: a bubble's picture
  // ("dialog_"), a banner's pointed-at sequence ("over_").
  static const char* const kPrefixes[] = {"dialog_", "over_"};
  // Whether `rest` is nothing but variant suffixes ("_mask_arm").
  auto suffixes = [](std::string rest) {
    while (!rest.empty()) {
      const char* const* found = std::find_if(std::begin(kVariants), std::end(kVariants), [&](const char* suffix) {
        return rest.compare(0, std::strlen(suffix), suffix) == 0;
      });
      if (found == std::end(kVariants)) return false;
      rest.erase(0, std::strlen(*found));
    }
    return true;
  };
  std::vector<std::pair<std::string, std::string>> out;
  for (const std::string& shorter : names) {
    for (const std::string& longer : names) {
      if (shorter.size() >= longer.size() || longer.find(shorter) == std::string::npos) continue;
      const bool variant = longer.compare(0, shorter.size(), shorter) == 0 && suffixes(longer.substr(shorter.size()));
      const bool prefixed = std::any_of(std::begin(kPrefixes), std::end(kPrefixes),
                                        [&](const char* prefix) { return longer == prefix + shorter; });
      if (!variant && !prefixed) out.emplace_back(shorter, longer);
    }
  }
  return out;
}

std::vector<std::vector<std::string>> GeneratedNameSets(const ArtDescription& description) {
  std::vector<std::vector<std::string>> sets(1);
  for (const ArtEntry& entry : description.entries) {
    if (entry.kind == ArtEntry::Image || entry.kind == ArtEntry::AnimatedTexture) sets[0].push_back(entry.name);
    if (entry.kind == ArtEntry::Image && entry.glow) sets[0].push_back(entry.name + "_glow");
    if (entry.kind == ArtEntry::Figure) {
      for (const std::string& sheet : FigureSheetNames(entry)) sets[0].push_back(sheet);
    }
  }
  for (const ArtEntry& entry : description.entries) {
    if (entry.kind != ArtEntry::Figure) continue;
    const LayeredAnimModel model = FigureModel(entry);
    std::vector<std::string> lists, images;
    for (const LayeredAssetList& list : model.lists) {
      lists.push_back(list.name);
      // The body's frame images are taken by their index in the key frames,
      // never by name: animations whose names hold each other may have them.
      const bool frames = entry.sheetPerClip || &list == &model.lists.front();
      std::vector<std::string> groups;
      for (const LayeredGroup& group : list.groups) {
        groups.push_back(group.name);
        if (frames) continue;
        for (const TextureGroupImage& image : group.images.images) images.push_back(image.name);
      }
      sets.push_back(groups);
    }
    sets.push_back(lists);
    sets.push_back(images);
  }
  return sets;
}

}  // namespace zvanim
