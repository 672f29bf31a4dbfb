#include "anim/sample_art.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "anim/anim_writers.h"
#include "anim/art_finale.h"
#include "anim/art_floor_things.h"
#include "anim/art_labels.h"
#include "anim/art_looks.h"
#include "anim/art_people.h"
#include "anim/art_rigs.h"
#include "anim/output_files.h"
#include "anim/particle_writer.h"
#include "anim/shelf_packing.h"

namespace zvanim {

namespace {

using Sheet = Canvas;

uint32_t Shade(uint32_t colour, float factor) {
  auto channel = [&](int shift) {
    const float c = float((colour >> shift) & 255) * factor;
    return uint32_t(std::min(255.0f, std::max(0.0f, c)));
  };
  return (colour & 0xFF000000u) | (channel(16) << 16) | (channel(8) << 8) | channel(0);
}

ArtSheet As(const Sheet& sheet, const std::string& path) { return ArtSheet{path, sheet.width, sheet.height, sheet.argb}; }

std::string TwoDigits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

// The image of frame f of an animation in a figure's group.
std::string FrameImageName(const std::string& animation, int frame) { return animation + "_f" + TwoDigits(frame); }

std::string Stem(const std::string& file) {
  const size_t dot = file.rfind('.');
  return dot == std::string::npos ? file : file.substr(0, dot);
}

std::string BaseName(const std::string& file) {
  const size_t slash = file.rfind('/');
  return slash == std::string::npos ? file : file.substr(slash + 1);
}

}  // namespace

std::string SheetName(const ArtEntry& figure) {
  return figure.sheet.empty() ? Stem(BaseName(figure.name)) + "_sheet" : figure.sheet;
}

static std::string ClipSheetName(const ArtEntry& figure, const std::string& animation) {
  std::string clip = animation;
  std::replace(clip.begin(), clip.end(), ' ', '_');
  return Stem(BaseName(figure.name)) + "_" + clip + "_sheet";
}

std::vector<std::string> FigureSheetNames(const ArtEntry& figure) {
  if (!figure.sheetPerClip) return {SheetName(figure)};
  std::vector<std::string> names;
  for (const auto& animation : figure.animations) names.push_back(ClipSheetName(figure, animation.first));
  return names;
}

namespace {

bool ReadShape(const std::string& word, ArtShape* shape) {
  static const std::map<std::string, ArtShape> kShapes = {{"person", ArtShape::Person},
                                                          {"wide", ArtShape::Wide},
                                                          {"box", ArtShape::Box},
                                                          {"round", ArtShape::Round},
                                                          {"tall", ArtShape::Tall},
                                                          {"pair", ArtShape::Pair},
                                                          {"screen", ArtShape::Screen},
                                                          {"panel", ArtShape::Panel},
                                                          {"button", ArtShape::Button},
                                                          {"disc", ArtShape::Disc},
                                                          {"up", ArtShape::Up},
                                                          {"down", ArtShape::Down}};
  const auto found = kShapes.find(word);
  if (found == kShapes.end()) return false;
  *shape = found->second;
  return true;
}

// RRGGBB, or AARRGGBB for a translucent picture.
bool ReadColour(const std::string& word, uint32_t* colour) {
  if ((word.size() != 6 && word.size() != 8) || word.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) {
    return false;
  }
  *colour = (word.size() == 6 ? 0xFF000000u : 0u) | uint32_t(std::stoul(word, nullptr, 16));
  return true;
}

bool ReadSize(std::istream& in, int* w, int* h) { return bool(in >> *w >> *h) && *w > 0 && *h > 0 && *w <= 2048 && *h <= 2048; }

// One description line into an entry.
bool ReadEntry(const std::string& line, ArtEntry* entry) {
  std::istringstream in(line);
  std::string kind, shape, colour;
  in >> kind >> entry->name;
  if (entry->name.empty()) return false;
  if (kind == "particles") {
    entry->kind = ArtEntry::Particles;
    return bool(in >> colour >> entry->count) && ReadColour(colour, &entry->colour) && entry->count > 0;
  }
  if (!ReadSize(in, &entry->width, &entry->height) || !(in >> shape >> colour) || !ReadShape(shape, &entry->shape) ||
      !ReadColour(colour, &entry->colour)) {
    return false;
  }
  if (kind == "image") {
    entry->kind = ArtEntry::Image;
    for (std::string option; in >> option;) {
      if (option == "plain") {
        entry->plain = true;
        continue;
      }
      if (option == "glow") {
        entry->glow = true;
        continue;
      }
      if (option.compare(0, 5, "look=") == 0) {
        entry->look = option.substr(5);
        if (!IsImageLook(entry->look)) return false;
        continue;
      }
      if (option.compare(0, 3, "at=") != 0) return false;
      std::istringstream numbers(option.substr(3));
      int x = 0, y = 0, w = 0, h = 0;
      char c1 = 0, c2 = 0, c3 = 0;
      if (!(numbers >> x >> c1 >> y >> c2 >> w >> c3 >> h) || c1 != ',' || c2 != ',' || c3 != ',' || x < 0 || y < 0 ||
          w <= 0 || h <= 0 || x + w > entry->width || y + h > entry->height) {
        return false;
      }
      entry->at[0] = x;
      entry->at[1] = y;
      entry->at[2] = w;
      entry->at[3] = h;
    }
    return true;
  }
  if (kind == "animtex") {
    entry->kind = ArtEntry::AnimatedTexture;
    if (!(in >> entry->count) || entry->count <= 0 || entry->count > 64) return false;
    for (std::string option; in >> option;) {
      if (option.compare(0, 5, "look=") != 0 || !IsStripLook(option.substr(5))) return false;
      entry->look = option.substr(5);
    }
    return true;
  }
  if (kind != "figure") return false;
  entry->kind = ArtEntry::Figure;
  std::string list;
  if (!(in >> list)) return false;
  for (std::string extra; in >> extra;) {
    const size_t equals = extra.find('=');
    if (equals == std::string::npos || equals == 0 || equals + 1 == extra.size()) return false;
    std::vector<std::string> groups;
    std::istringstream names(extra.substr(equals + 1));
    for (std::string group; std::getline(names, group, '|');) {
      if (group.empty()) return false;
      groups.push_back(group);
    }
    if (extra.compare(0, equals, "sheet") == 0) {
      entry->sheet = extra.substr(equals + 1);
      continue;
    }
    if (extra.compare(0, equals, "sheets") == 0) {
      if (extra.substr(equals + 1) != "clip") return false;
      entry->sheetPerClip = true;
      continue;
    }
    if (extra.compare(0, equals, "look") == 0) {
      entry->look = extra.substr(equals + 1);
      if (!IsFigureLook(entry->look) && !IsPaintedFigureLook(entry->look)) return false;
      continue;
    }
    if (extra.compare(0, equals, "person") == 0) {
      entry->person = extra.substr(equals + 1);
      continue;
    }
    if (extra.compare(0, equals, "frames") == 0) {
      entry->frames = extra.substr(equals + 1);
      if (entry->frames != "timer" && entry->frames != "audience") return false;
      continue;
    }
    if (extra.compare(0, equals, "anchor") == 0) {
      const std::string where = extra.substr(equals + 1);
      entry->centred = true;
      if (where == "centre") continue;
      std::istringstream offset(where);
      char comma = 0;
      if (!(offset >> entry->anchorX >> comma >> entry->anchorY) || comma != ',' || !offset.eof()) return false;
      continue;
    }
    if (extra.compare(0, equals, "mask") == 0) {
      entry->maskLists.insert(entry->maskLists.end(), groups.begin(), groups.end());
    } else if (extra.compare(0, equals, "captions") == 0) {
      entry->captionLists.insert(entry->captionLists.end(), groups.begin(), groups.end());
    } else {
      entry->lists.emplace_back(extra.substr(0, equals), groups);
    }
  }
  if (entry->sheetPerClip && (!entry->lists.empty() || !entry->maskLists.empty() || !entry->sheet.empty())) {
    return false;
  }
  if (!entry->look.empty() && !IsPaintedFigureLook(entry->look) && (!entry->lists.empty() || !entry->maskLists.empty())) {
    return false;
  }
  for (const std::string& mask : entry->maskLists) {
    const bool known = mask == "body" || std::any_of(entry->lists.begin(), entry->lists.end(),
                                                     [&](const auto& list) { return list.first == mask; });
    if (!known) return false;
  }
  for (const std::string& captions : entry->captionLists) {
    const bool known = std::any_of(entry->lists.begin(), entry->lists.end(),
                                   [&](const auto& list) { return list.first == captions; });
    if (!known) return false;
  }
  std::istringstream animations(list);
  for (std::string item; std::getline(animations, item, ',');) {
    const size_t colon = item.find(':'), at = item.find('@');
    const int frames = colon == std::string::npos ? 1 : std::atoi(item.c_str() + colon + 1);
    const int fps = at == std::string::npos ? 8 : std::atoi(item.c_str() + at + 1);
    if (item.empty() || frames <= 0 || frames > 99 || fps <= 0 || fps > 120) return false;
    if (at != std::string::npos && (colon == std::string::npos || at < colon)) return false;
    // A blank in a game's animation name is written "+".
    std::string name = item.substr(0, colon);
    std::replace(name.begin(), name.end(), '+', ' ');
    entry->animations.emplace_back(name, frames);
    entry->fps.push_back(fps);
  }
  return !entry->animations.empty();
}

std::string CatalogueLine(const char* element, const std::string& name, const std::string& path) {
  return std::string("<") + element + " name=\"" + XmlEscape(name) + "\" path=\"" + XmlEscape(path) + "\"/>";
}

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The picture of an image entry: its look, or its shape as the colour layer
// or outline its name makes it, or plain (marked with its name when asked).
Sheet EntryImage(const ArtEntry& entry, const ArtOptions& options) {
  Sheet sheet(entry.width, entry.height);
  if (!entry.look.empty()) {
    PaintImageLook(entry.look, sheet, entry.name, entry.colour);
    return sheet;
  }
  if (!IsScreenPiece(entry.shape) && entry.at[2] == 0) {
    if (entry.name.find("_mask") != std::string::npos) {
      DrawColourLayer(sheet, entry.width, entry.height, entry.shape);
      return sheet;
    }
    if (EndsWith(entry.name, "_outline")) {
      DrawOutline(sheet, entry.width, entry.height, entry.shape);
      return sheet;
    }
  }
  const bool placed = entry.at[2] > 0;
  DrawCell(sheet, placed ? entry.at[0] : 0, placed ? entry.at[1] : 0, placed ? entry.at[2] : entry.width,
           placed ? entry.at[3] : entry.height, entry.shape, entry.colour,
           entry.plain || !options.labels ? std::vector<std::string>{} : std::vector<std::string>{entry.name});
  return sheet;
}

// The glow drawn over an image entry's thing while the floor lights it.
Sheet GlowImage(const Sheet& thing) {
  Sheet sheet(thing.width + 2 * kGlowReach, thing.height + 2 * kGlowReach);
  DrawGlow(sheet, thing);
  return sheet;
}

}  // namespace

bool ReadArtDescription(const std::string& text, ArtDescription* out, std::string* error) {
  std::istringstream in(text);
  int number = 0;
  for (std::string line; std::getline(in, line);) {
    ++number;
    const size_t hash = line.find('#');
    if (hash != std::string::npos) line.erase(hash);
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    ArtEntry entry;
    if (!ReadEntry(line, &entry)) {
      if (error) *error = "line " + std::to_string(number) + " cannot be read: " + line;
      return false;
    }
    out->entries.push_back(entry);
  }
  return true;
}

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

float AnibinPixelsPerLength(const std::string& file) {
  static const char* const kGameUnitFolders[] = {"animfx/", "endgame/", "loader/", "gpx/hud/hearts",
                                                 "gpx/hud/dialog_bubble"};
  for (const char* folder : kGameUnitFolders) {
    if (file.compare(0, std::strlen(folder), folder) == 0) return 1.2f;
  }
  return 1.0f;
}

namespace {

// Where a part of a figure lies on it, by the name of its list: a
// rectangle of the figure's cell (0..1 across, 0..1 down from the top), the
// shape drawn there, its colour (0 for the figure's own, darkened by
// `shade`) and whether it is marked with its list and group. A list the
// table does not know is a small marked chip, stacked up from the feet.
struct PartPlace {
  float u0, v0, u1, v1;
  ArtShape shape;
  uint32_t colour;
  float shade;
  bool marked;
};

PartPlace PlaceOfPart(const std::string& list, size_t index) {
  static const std::map<std::string, PartPlace> kPlaces = {
      {"head", {0.36f, 0.07f, 0.64f, 0.25f, ArtShape::Round, 0xFFF1C6A8u, 1, false}},
      {"face", {0.36f, 0.07f, 0.64f, 0.25f, ArtShape::Round, 0xFFF1C6A8u, 1, false}},
      {"character_head_arms", {0.36f, 0.07f, 0.64f, 0.25f, ArtShape::Round, 0xFFF1C6A8u, 1, false}},
      {"hair", {0.32f, 0.0f, 0.68f, 0.1f, ArtShape::Round, 0, 0.5f, false}},
      {"beard", {0.4f, 0.2f, 0.6f, 0.27f, ArtShape::Round, 0, 0.5f, false}},
      {"glasses", {0.36f, 0.12f, 0.64f, 0.15f, ArtShape::Box, 0xFF202020u, 1, false}},
      {"cloth", {0.24f, 0.3f, 0.76f, 0.72f, ArtShape::Box, 0, 0.8f, false}},
      {"male", {0.32f, 0.74f, 0.68f, 1.0f, ArtShape::Box, 0, 0.55f, false}},
      {"character_shape", {0.32f, 0.74f, 0.68f, 1.0f, ArtShape::Box, 0, 0.55f, false}},
      {"arms", {0.14f, 0.34f, 0.86f, 0.44f, ArtShape::Wide, 0, 0.9f, false}},
      {"promps", {0.74f, 0.46f, 0.96f, 0.6f, ArtShape::Box, 0xFF8B5A2Bu, 1, false}},
      {"extra", {0.74f, 0.46f, 0.96f, 0.6f, ArtShape::Round, 0xFF8B5A2Bu, 1, false}},
      {"card", {0.04f, 0.42f, 0.3f, 0.62f, ArtShape::Box, 0xFFF2F2E6u, 1, false}},
      {"baby", {0.04f, 0.62f, 0.28f, 0.8f, ArtShape::Round, 0xFFF5D0B5u, 1, false}},
      {"icon", {0.25f, 0.25f, 0.75f, 0.75f, ArtShape::Round, 0, 0.7f, false}},
  };
  const auto found = kPlaces.find(list);
  if (found != kPlaces.end()) return found->second;
  const float top = 1.0f - 0.14f * float(index + 1);
  return PartPlace{0.0f, std::max(0.0f, top), 1.0f, std::max(0.14f, top + 0.14f), ArtShape::Box, 0, 0.75f, true};
}

// A group that stands for nothing ("none", "none_beard") has an empty
// picture.
bool IsEmptyPart(const std::string& group) { return group.compare(0, 4, "none") == 0; }

bool IsMaskList(const ArtEntry& figure, const std::string& list) {
  return std::find(figure.maskLists.begin(), figure.maskLists.end(), list) != figure.maskLists.end();
}

bool IsCaptionList(const ArtEntry& figure, const std::string& list) {
  return std::find(figure.captionLists.begin(), figure.captionLists.end(), list) != figure.captionLists.end();
}

// Clear lengths around each packed part, so that a filtered edge samples
// nothing of its neighbour (as when each part had a cell of its own).
constexpr int kPartGutter = 2;

// The rectangle of a part's picture within the figure's cell.
struct PartRect {
  int x0, y0, w, h;
};

// Where a person's layer lies (anim/art_people.h draws each on the whole
// figure): the face, the hair down to long hair's ends, the clothes down to
// a gown's hem, the belt, the beard, the glasses, the bag beside the hip.
PartPlace PlaceOfPersonPart(const std::string& list, size_t index) {
  static const std::map<std::string, PartPlace> kPlaces = {
      {"head", {0.26f, 0.06f, 0.74f, 0.23f, ArtShape::Round, 0, 1, false}},
      {"face", {0.26f, 0.06f, 0.74f, 0.23f, ArtShape::Round, 0, 1, false}},
      {"hair", {0.2f, 0.0f, 0.8f, 0.35f, ArtShape::Round, 0, 1, false}},
      {"cloth", {0.08f, 0.2f, 0.92f, 0.92f, ArtShape::Box, 0, 1, false}},
      {"male", {0.2f, 0.53f, 0.8f, 0.6f, ArtShape::Box, 0, 1, false}},
      {"beard", {0.3f, 0.12f, 0.7f, 0.27f, ArtShape::Round, 0, 1, false}},
      {"glasses", {0.3f, 0.08f, 0.7f, 0.15f, ArtShape::Box, 0, 1, false}},
      {"promps", {0.0f, 0.42f, 0.3f, 0.62f, ArtShape::Box, 0, 1, false}},
  };
  const auto found = kPlaces.find(list);
  return found != kPlaces.end() ? found->second : PlaceOfPart(list, index);
}

PartRect RectOfPart(const ArtEntry& figure, const std::string& list, size_t index) {
  const PartPlace place = figure.person.empty() ? PlaceOfPart(list, index) : PlaceOfPersonPart(list, index);
  const int x0 = int(std::lround(figure.width * place.u0)), y0 = int(std::lround(figure.height * place.v0));
  return {x0, y0, std::max(1, int(std::lround(figure.width * place.u1)) - x0),
          std::max(1, int(std::lround(figure.height * place.v1)) - y0)};
}

// Where a figure's pictures lie on its sheet, in the file's lengths: the
// frames and the caption boxes each a whole cell, row by row; below them the
// parts (a part is a fraction of a cell), packed in shelves.
struct FigureSheetLayout {
  int columns = 1, width = 0, height = 0;
  std::vector<std::pair<int, int>> cells, parts;
};

int FigureCells(const ArtEntry& figure) {
  int cells = 0;
  for (const auto& animation : figure.animations) cells += animation.second;
  for (const auto& list : figure.lists) {
    if (IsCaptionList(figure, list.first)) cells += int(list.second.size());
  }
  return cells;
}

// The parts' sizes in the order the figure's lists and groups give them.
std::vector<std::pair<int, int>> FigurePartSizes(const ArtEntry& figure) {
  std::vector<std::pair<int, int>> sizes;
  for (size_t l = 0; l < figure.lists.size(); ++l) {
    if (IsCaptionList(figure, figure.lists[l].first)) continue;
    const PartRect rect = RectOfPart(figure, figure.lists[l].first, l);
    sizes.insert(sizes.end(), figure.lists[l].second.size(), {rect.w, rect.h});
  }
  return sizes;
}

// Lays the sheet out `columns` cells wide; false when a part is wider.
bool LayOutFigureSheet(const ArtEntry& figure, int cells, int columns, FigureSheetLayout* out) {
  const int w = figure.width, h = figure.height;
  FigureSheetLayout layout;
  layout.columns = columns;
  layout.width = columns * w;
  for (int i = 0; i < cells; ++i) layout.cells.emplace_back((i % columns) * w, (i / columns) * h);
  layout.height = (cells + columns - 1) / columns * h;
  const std::vector<std::pair<int, int>> sizes = FigurePartSizes(figure);
  layout.parts.resize(sizes.size());
  // Tallest first, each shelf as tall as its first part.
  std::vector<size_t> order(sizes.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return sizes[a].second > sizes[b].second; });
  int x = 0, shelfTop = layout.height + (cells > 0 ? kPartGutter : 0), shelfHeight = 0;
  for (size_t i : order) {
    const int pw = sizes[i].first, ph = sizes[i].second;
    if (pw > layout.width) return false;
    if (x > 0 && x + pw > layout.width) {
      shelfTop += shelfHeight + kPartGutter;
      x = 0;
      shelfHeight = 0;
    }
    layout.parts[i] = {x, shelfTop};
    x += pw + kPartGutter;
    shelfHeight = std::max(shelfHeight, ph);
    layout.height = std::max(layout.height, shelfTop + ph);
  }
  *out = layout;
  return true;
}

// The layout whose texture storage (each side rounded up to a power of two,
// at most 2048 pixels) is the smallest, since the engine uploads, clears
// and keeps the whole storage; of equal storage, the one nearest to square.
FigureSheetLayout FigureSheet(const ArtEntry& figure, int cells) {
  const float pixels = AnibinPixelsPerLength(figure.name);
  const int square = std::max(1, int(std::ceil(std::sqrt(double(cells) * figure.height / figure.width))));
  FigureSheetLayout best;
  LayOutFigureSheet(figure, cells, square, &best);
  long long bestArea = -1;
  for (int columns = 1; columns <= std::max(1, cells); ++columns) {
    FigureSheetLayout layout;
    if (!LayOutFigureSheet(figure, cells, columns, &layout)) continue;
    const int w = int(std::lround(layout.width * pixels));
    const int h = int(std::lround(layout.height * pixels));
    if (w > 2048 || h > 2048) continue;
    const long long area = (long long)PowerOfTwoAtLeast(w) * PowerOfTwoAtLeast(h);
    if (bestArea < 0 || area < bestArea ||
        (area == bestArea && std::abs(columns - square) < std::abs(best.columns - square))) {
      best = layout;
      bestArea = area;
    }
  }
  return best;
}

// A frame of an animation: a whole cell of the sheet.
TextureGroupImage FrameImage(const ArtEntry& figure, const std::string& animation, int frame, int x, int y, int regX,
                             int regY) {
  TextureGroupImage image;
  image.name = FrameImageName(animation, frame + 1);
  image.x = x;
  image.y = y;
  image.w = figure.width;
  image.h = figure.height;
  image.cx = regX;
  image.cy = regY;
  image.colour = figure.colour;
  return image;
}

// The animation's rate: as the description gives it, 8 frames a second
// unless it says.
int AnimationFps(const ArtEntry& figure, size_t index) { return index < figure.fps.size() ? figure.fps[index] : 8; }

}  // namespace

LayeredAnimation FigureAnimation(const ArtEntry& figure, const std::pair<std::string, int>& animation) {
  LayeredAnimation anim;
  anim.name = animation.first;
  anim.width = figure.width;
  anim.height = figure.height;
  anim.fps = AnimationFps(figure, size_t(&animation - figure.animations.data()));
  anim.frames = animation.second;
  return anim;
}

namespace {

// ---- Figures of a look: a few pictures moved by key frames

struct PlacedPicture {
  RigPicture picture;
  int x = 0, y = 0;
};

struct RiggedSheet {
  std::string texture;
  int width = 0, height = 0;
  std::vector<PlacedPicture> placed;
};

struct RiggedFigure {
  std::vector<RiggedSheet> sheets;
  LayeredAnimModel model;
};

// Packs pictures in shelves, tallest first, apart from each other, in the
// width whose power-of-two storage in pixels is the smallest.
RiggedSheet PackPictures(const std::string& texture, const std::vector<RigPicture>& pictures, float pixels) {
  std::vector<std::pair<int, int>> sizes;
  for (const RigPicture& p : pictures) sizes.emplace_back(p.w, p.h);
  const ShelfPacking packing = PackShelves(sizes, pixels, true, kPartGutter);
  RiggedSheet sheet;
  sheet.texture = texture;
  sheet.width = packing.width;
  sheet.height = packing.height;
  for (size_t i = 0; i < pictures.size(); ++i) {
    sheet.placed.push_back({pictures[i], packing.at[i].first, packing.at[i].second});
  }
  return sheet;
}

RiggedFigure RigFigure(const ArtEntry& figure) {
  std::vector<RigAnimation> animations;
  for (size_t i = 0; i < figure.animations.size(); ++i) {
    animations.push_back({figure.animations[i].first, figure.animations[i].second, AnimationFps(figure, i)});
  }
  const float pixels = AnibinPixelsPerLength(figure.name);
  const std::vector<RigClip> clips = MakeRig(figure.look, figure.colour, pixels, animations);
  RiggedFigure rigged;
  // The pictures of each list, and for each clip its list and the index of
  // each of its pictures there.
  std::vector<std::vector<RigPicture>> listPictures;
  std::vector<std::pair<size_t, std::vector<int>>> clipPictures;
  for (const RigClip& clip : clips) {
    if (figure.sheetPerClip || listPictures.empty()) listPictures.emplace_back();
    std::vector<RigPicture>& pictures = listPictures.back();
    std::vector<int> indices;
    for (const RigPicture& picture : clip.pictures) {
      const auto found = std::find_if(pictures.begin(), pictures.end(),
                                      [&](const RigPicture& p) { return p.name == picture.name; });
      indices.push_back(int(found - pictures.begin()));
      if (found == pictures.end()) pictures.push_back(picture);
    }
    clipPictures.emplace_back(listPictures.size() - 1, indices);
  }
  // A look drawn twice over keeps its one list under the look's list name,
  // a texture group for each drawing: the same places on sheets of their
  // own.
  const RigGroups looks = figure.sheetPerClip ? RigGroups() : RigLookGroups(figure.look);
  for (size_t l = 0; l < listPictures.size(); ++l) {
    const std::string texture =
        figure.sheetPerClip ? ClipSheetName(figure, clips[l].name) : SheetName(figure);
    const RiggedSheet sheet = PackPictures(texture, listPictures[l], pixels);
    LayeredAssetList list;
    list.name = figure.sheetPerClip ? "body_" + TwoDigits(int(l) + 1) : looks.list.empty() ? "body" : looks.list;
    LayeredGroup group;
    group.name = looks.groups.empty() ? "look" : looks.groups.front();
    group.file = figure.sheetPerClip ? texture.substr(0, texture.size() - 6) + "_look.xml"
                                     : Stem(BaseName(figure.name)) + "_look.xml";
    group.images.texture = texture;
    group.images.sheetWidth = sheet.width;
    group.images.sheetHeight = sheet.height;
    for (const PlacedPicture& placed : sheet.placed) {
      TextureGroupImage image;
      image.name = placed.picture.name;
      image.x = placed.x;
      image.y = placed.y;
      image.w = placed.picture.w;
      image.h = placed.picture.h;
      image.cx = placed.picture.cx;
      image.cy = placed.picture.cy;
      group.images.images.push_back(image);
    }
    list.groups.push_back(group);
    rigged.sheets.push_back(sheet);
    for (size_t v = 1; v < looks.groups.size(); ++v) {
      // The same pictures drawn again, found by their names.
      const std::vector<RigClip> again = MakeRig(figure.look, figure.colour, pixels, animations, int(v));
      RiggedSheet drawn = sheet;
      drawn.texture = Stem(BaseName(figure.name)) + "_" + looks.groups[v] + "_sheet";
      for (PlacedPicture& placed : drawn.placed) {
        for (const RigClip& clip : again) {
          for (const RigPicture& picture : clip.pictures) {
            if (picture.name == placed.picture.name) placed.picture.paint = picture.paint;
          }
        }
      }
      LayeredGroup other = group;
      other.name = looks.groups[v];
      other.file = Stem(BaseName(figure.name)) + "_" + looks.groups[v] + "_look.xml";
      other.images.texture = drawn.texture;
      list.groups.push_back(other);
      rigged.sheets.push_back(drawn);
    }
    rigged.model.lists.push_back(list);
  }
  for (size_t c = 0; c < clips.size(); ++c) {
    const RigClip& clip = clips[c];
    const LayeredAssetList& list = rigged.model.lists[clipPictures[c].first];
    const std::vector<RigPicture>& pictures = listPictures[clipPictures[c].first];
    LayeredAnimation anim;
    anim.name = clip.name;
    anim.width = figure.width;
    anim.height = figure.height;
    anim.fps = clip.fps;
    anim.frames = clip.frames;
    // The first layer is drawn last, on top.
    for (size_t l = clip.layers.size(); l-- > 0;) {
      LayeredLayer layer;
      layer.name = "layer" + std::to_string(l + 1);
      for (const RigKey& key : clip.layers[l]) {
        const int id = clipPictures[c].second[size_t(key.picture)];
        const RigPicture& picture = pictures[size_t(id)];
        LayeredKeyFrame frame;
        frame.num = key.frame;
        frame.interpolate = key.interpolate;
        LayeredFrameAsset asset;
        asset.list = list.name;
        asset.assetId = id;
        asset.x = key.x;
        asset.y = key.y;
        // Turned and scaled about the picture's pivot, given from its middle.
        asset.cx = picture.pivotX - picture.w * 0.5f;
        asset.cy = picture.pivotY - picture.h * 0.5f;
        asset.sx = key.sx;
        asset.sy = key.sy;
        asset.angle = key.angle;
        asset.alpha = key.alpha;
        frame.assets.push_back(asset);
        layer.frames.push_back(frame);
      }
      anim.layers.push_back(layer);
    }
    rigged.model.animations.push_back(anim);
  }
  return rigged;
}

// Each animation in a list of its own ("body_01", "body_02", ...: names
// that hold no other), whose one group cuts the animation's own sheet.
LayeredAnimModel ClipSheetsModel(const ArtEntry& figure, int regX, int regY) {
  LayeredAnimModel model;
  for (const auto& animation : figure.animations) {
    const FigureSheetLayout sheet = FigureSheet(figure, animation.second);
    LayeredAssetList list;
    list.name = "body_" + TwoDigits(int(model.lists.size()) + 1);
    LayeredGroup frames;
    frames.name = "look";
    frames.images.texture = ClipSheetName(figure, animation.first);
    // "<stem>_<animation>_look.xml", beside the sheet's name.
    frames.file = frames.images.texture.substr(0, frames.images.texture.size() - 6) + "_look.xml";
    frames.images.sheetWidth = sheet.width;
    frames.images.sheetHeight = sheet.height;
    LayeredAnimation anim = FigureAnimation(figure, animation);
    LayeredLayer layer;
    layer.name = list.name;
    for (int f = 0; f < animation.second; ++f) {
      frames.images.images.push_back(
          FrameImage(figure, animation.first, f, sheet.cells[size_t(f)].first, sheet.cells[size_t(f)].second, regX, regY));
      LayeredKeyFrame frame;
      frame.num = f;
      LayeredFrameAsset asset;
      asset.list = list.name;
      asset.assetId = f;
      frame.assets.push_back(asset);
      layer.frames.push_back(frame);
    }
    anim.layers.push_back(layer);
    model.animations.push_back(anim);
    list.groups.push_back(frames);
    model.lists.push_back(list);
  }
  return model;
}

// A frame or a layer of a person figure: the person drawn on a canvas of
// the whole figure, of which the image's rectangle is copied to the sheet
// (a layer's rectangle lies where anim/art_people.h draws it).
void PaintPersonImage(const ArtEntry& figure, const std::string& list, const std::string& group,
                      const TextureGroupImage& image, bool part, size_t index, float pixels, Canvas& sheet) {
  auto px = [&](int length) { return int(std::lround(length * pixels)); };
  const int fw = px(figure.width), fh = px(figure.height);
  Canvas whole(fw, fh);
  const bool layered = figure.person == "actor" || figure.person == "actress";
  const bool woman = figure.person == "actress";
  if (part) {
    PaintActorLayer(whole, 0, 0, float(fw), float(fh), list, group, woman, PersonPose());
    const PartRect rect = RectOfPart(figure, list, index);
    for (int y = 0; y < px(rect.h); ++y) {
      for (int x = 0; x < px(rect.w); ++x) {
        sheet.Set(px(image.x) + x, px(image.y) + y, whole.At(px(rect.x0) + x, px(rect.y0) + y));
      }
    }
    return;
  }
  const size_t cut = image.name.rfind("_f");
  const std::string animation = image.name.substr(0, cut);
  const int frame = std::atoi(image.name.c_str() + cut + 2) - 1;
  int frames = 1;
  for (const auto& a : figure.animations) {
    if (a.first == animation) frames = a.second;
  }
  const std::string& name = animation;
  if (layered) {
    PaintActorLayer(whole, 0, 0, float(fw), float(fh), "body", "", woman, PoseOf(name, frame, frames));
  } else {
    const bool cast = CastMemberNamed(figure.person) != nullptr;
    const PersonLook look = cast ? ActorLook(figure.person, figure.colour) : CharacterLook(figure.person, figure.colour);
    PaintPersonFigure(whole, 0, 0, float(fw), float(fh), look, PoseOf(name, frame, frames, look.carried));
  }
  for (int y = 0; y < fh; ++y) {
    for (int x = 0; x < fw; ++x) sheet.Set(px(image.x) + x, px(image.y) + y, whole.At(x, y));
  }
}

}  // namespace

LayeredAnimModel FigureModel(const ArtEntry& figure) {
  if (IsPaintedFigureLook(figure.look)) return PaintedFigureModel(figure);
  if (!figure.look.empty()) return RigFigure(figure).model;
  // Every frame and every caption box takes one cell of the figure's size,
  // row by row in a sheet about as wide as high (textures stay within 2048
  // pixels); the parts are packed below. Everything is written in the file's
  // lengths (the reader turns them into pixels), so the sheet is laid out in
  // them too.
  const int w = figure.width, h = figure.height;
  // Registered at the feet, or with the middle at the anchor's offset.
  const int regX = figure.centred ? w / 2 - figure.anchorX : w / 2;
  const int regY = figure.centred ? h / 2 - figure.anchorY : h;
  if (figure.sheetPerClip) return ClipSheetsModel(figure, regX, regY);
  const FigureSheetLayout sheet = FigureSheet(figure, FigureCells(figure));
  int cell = 0, part = 0;
  auto cellX = [&](int i) { return sheet.cells[size_t(i)].first; };
  auto cellY = [&](int i) { return sheet.cells[size_t(i)].second; };
  const std::string texture = SheetName(figure);

  LayeredAnimModel model;
  LayeredAssetList body;
  body.name = "body";
  LayeredGroup frames;
  frames.name = "look";
  frames.file = Stem(BaseName(figure.name)) + "_look.xml";
  frames.images.texture = texture;
  frames.images.sheetWidth = sheet.width;
  frames.images.sheetHeight = sheet.height;
  for (size_t row = 0; row < figure.animations.size(); ++row) {
    const auto& animation = figure.animations[row];
    LayeredAnimation anim = FigureAnimation(figure, animation);
    LayeredLayer layer;
    layer.name = body.name;
    layer.mask = IsMaskList(figure, body.name);
    for (int f = 0; f < animation.second; ++f) {
      const TextureGroupImage image = FrameImage(figure, animation.first, f, cellX(cell), cellY(cell), regX, regY);
      ++cell;
      LayeredKeyFrame frame;
      frame.num = f;
      LayeredFrameAsset asset;
      asset.list = body.name;
      asset.assetId = int(frames.images.images.size());
      frame.assets.push_back(asset);
      layer.frames.push_back(frame);
      frames.images.images.push_back(image);
    }
    anim.layers.push_back(layer);
    model.animations.push_back(anim);
  }
  body.groups.push_back(frames);
  model.lists.push_back(body);

  for (size_t l = 0; l < figure.lists.size(); ++l) {
    LayeredAssetList list;
    list.name = figure.lists[l].first;
    if (IsCaptionList(figure, list.name)) {
      // One group of caption boxes, each a whole cell, shown together.
      LayeredGroup group;
      group.name = list.name;
      group.file = Stem(BaseName(figure.name)) + "_" + list.name + ".xml";
      group.images.texture = texture;
      group.images.sheetWidth = frames.images.sheetWidth;
      group.images.sheetHeight = frames.images.sheetHeight;
      LayeredKeyFrame frame;
      const std::vector<std::string>& names = figure.lists[l].second;
      for (size_t i = 0; i < names.size(); ++i) {
        TextureGroupImage box;
        box.name = names[i];
        box.x = cellX(cell);
        box.y = cellY(cell++);
        box.w = w;
        box.h = h;
        // The first under the feet, the next ones above the head, all
        // registered like the frames.
        box.cx = regX;
        box.cy = i == 0 ? regY - h - std::max(1, h / 4) / 2 : regY + h * int(i);
        group.images.images.push_back(box);
        LayeredFrameAsset asset;
        asset.list = list.name;
        asset.assetId = int(i);
        frame.assets.push_back(asset);
      }
      list.groups.push_back(group);
      model.lists.push_back(list);
      for (LayeredAnimation& anim : model.animations) {
        LayeredLayer layer;
        layer.name = list.name;
        layer.frames.push_back(frame);
        anim.layers.push_back(layer);
      }
      continue;
    }
    for (size_t g = 0; g < figure.lists[l].second.size(); ++g) {
      LayeredGroup group;
      group.name = figure.lists[l].second[g];
      group.file = Stem(BaseName(figure.name)) + "_" + list.name + "_" + group.name + ".xml";
      group.images.texture = texture;
      group.images.sheetWidth = frames.images.sheetWidth;
      group.images.sheetHeight = frames.images.sheetHeight;
      TextureGroupImage image;
      image.name = list.name + "_" + group.name;
      image.x = sheet.parts[size_t(part)].first;
      image.y = sheet.parts[size_t(part++)].second;
      // Where the part lies on the figure, registered like the frames at
      // the feet.
      const PartRect rect = RectOfPart(figure, list.name, l);
      image.w = rect.w;
      image.h = rect.h;
      image.cx = regX - rect.x0;
      image.cy = regY - rect.y0;
      group.images.images.push_back(image);
      list.groups.push_back(group);
    }
    model.lists.push_back(list);
    for (LayeredAnimation& anim : model.animations) {
      LayeredLayer layer;
      layer.name = list.name;
      layer.mask = IsMaskList(figure, list.name);
      LayeredKeyFrame frame;
      LayeredFrameAsset asset;
      asset.list = list.name;
      frame.assets.push_back(asset);
      layer.frames.push_back(frame);
      // The first layer is drawn last, on top: each list goes over the body
      // and the lists before it.
      anim.layers.insert(anim.layers.begin(), layer);
    }
  }
  return model;
}

AnimModel StripModel(const std::string& name, int w, int h, int frames) {
  AnimModel model;
  model.name = name;
  model.source = "sample_art_gen";
  model.image = name + ".png";
  model.width = w * frames;
  model.height = h;
  TimelineModel loop;
  loop.name = "main";
  loop.frameTime = 125;
  for (int f = 0; f < frames; ++f) {
    QL51::TAnimationFrame frame;
    frame.mName = QL51::str::getFormatted("%s_f%s", name.c_str(), TwoDigits(f + 1).c_str());
    frame.mX = f * w;
    frame.mW = w;
    frame.mH = h;
    frame.mRegX = w / 2;
    frame.mRegY = h - 1;
    model.frames.push_back(frame);
    loop.keyframes.push_back(QL51::T2dKeyFrame(QL51::T2dKeyFrame::kDefaultTime, f, QL51::T2dKeyFrame::kShowFrame,
                                               f == 0 ? "start" : ""));
  }
  loop.keyframes.push_back(
      QL51::T2dKeyFrame(QL51::T2dKeyFrame::kDefaultTime, 0, QL51::T2dKeyFrame::kJumpTo, "", "start"));
  model.timelines.push_back(loop);
  return model;
}

ArtFiles MakeArt(const ArtDescription& description, const ArtOptions& options) {
  ArtFiles art;
  for (const ArtEntry& entry : description.entries) {
    switch (entry.kind) {
      case ArtEntry::Image: {
        const std::string path = "gpx/art/" + entry.name + ".png";
        const Sheet thing = EntryImage(entry, options);
        art.sheets.push_back(As(thing, path));
        art.catalogue.push_back(CatalogueLine("image", entry.name, path));
        if (entry.glow) {
          const std::string glow = entry.name + "_glow", glowPath = "gpx/art/" + glow + ".png";
          art.sheets.push_back(As(GlowImage(thing), glowPath));
          art.catalogue.push_back(CatalogueLine("image", glow, glowPath));
        }
        break;
      }
      case ArtEntry::AnimatedTexture: {
        // Frames side by side, looping.
        const std::string stem = "gpx/art/" + entry.name;
        Sheet sheet(entry.width * entry.count, entry.height);
        const AnimModel model = StripModel(entry.name, entry.width, entry.height, entry.count);
        for (int f = 0; f < entry.count; ++f) {
          if (!entry.look.empty()) {
            PaintStripFrame(entry.look, sheet, float(f * entry.width), 0, float(entry.width), float(entry.height), f,
                            entry.colour);
            continue;
          }
          DrawCell(sheet, f * entry.width, 0, entry.width, entry.height, entry.shape, entry.colour,
                   options.labels ? std::vector<std::string>{entry.name, "f" + TwoDigits(f + 1)}
                                  : std::vector<std::string>{});
        }
        art.sheets.push_back(As(sheet, stem + ".png"));
        art.files[stem + ".xml"] = WriteXml(model);
        art.catalogue.push_back(CatalogueLine("animation", entry.name, stem));
        break;
      }
      case ArtEntry::Figure: {
        const float pixels = AnibinPixelsPerLength(entry.name);
        auto px = [&](int length) { return int(std::lround(length * pixels)); };
        const std::string folder = entry.name.substr(0, entry.name.rfind('/') + 1);
        // Beside the file: a clip's sheet under its catalogue name, the one
        // sheet of a figure under the file's stem, whatever the catalogue
        // calls it.
        auto sheetPath = [&](const std::string& texture) {
          if (!entry.sheetPerClip && texture != SheetName(entry)) return folder + texture + ".png";
          return entry.sheetPerClip ? folder + texture + ".png" : Stem(entry.name) + "_sheet.png";
        };
        if (IsPaintedFigureLook(entry.look)) {
          art.files[entry.name] = WriteLayeredAnibin(PaintedFigureModel(entry));
          art.sheets.push_back(PaintedFigureSheet(entry));
          art.catalogue.push_back(CatalogueLine("image", SheetName(entry), art.sheets.back().path));
          break;
        }
        if (!entry.look.empty()) {
          const RiggedFigure rigged = RigFigure(entry);
          art.files[entry.name] = WriteLayeredAnibin(rigged.model);
          for (const RiggedSheet& layout : rigged.sheets) {
            Sheet sheet(px(layout.width), px(layout.height));
            for (const PlacedPicture& placed : layout.placed) {
              placed.picture.paint(sheet, float(px(placed.x)), float(px(placed.y)), float(px(placed.picture.w)),
                                   float(px(placed.picture.h)));
            }
            art.sheets.push_back(As(sheet, sheetPath(layout.texture)));
            art.catalogue.push_back(CatalogueLine("image", layout.texture, sheetPath(layout.texture)));
          }
          break;
        }
        const LayeredAnimModel model = FigureModel(entry);
        art.files[entry.name] = WriteLayeredAnibin(model);
        // A figure without parts breathes: each frame of an animation its
        // shape a little smaller or larger, standing on its feet.
        const bool breathes = entry.lists.empty();
        std::map<std::string, int> framesOf;
        for (const auto& animation : entry.animations) framesOf[animation.first] = animation.second;
        // The sheet in pixels: every rectangle of the file scaled as the
        // reader will scale it; one sheet for each texture the groups cut,
        // in the order first cut.
        std::vector<std::pair<std::string, Sheet>> sheets;
        for (const LayeredAssetList& list : model.lists) {
          for (const LayeredGroup& group : list.groups) {
            const TextureGroupModel& layout = group.images;
            auto found =
                std::find_if(sheets.begin(), sheets.end(), [&](const auto& s) { return s.first == layout.texture; });
            if (found == sheets.end()) {
              sheets.emplace_back(layout.texture, Sheet(px(layout.sheetWidth), px(layout.sheetHeight)));
              found = sheets.end() - 1;
            }
            Sheet& sheet = found->second;
            for (const TextureGroupImage& image : group.images.images) {
              const bool part = !entry.sheetPerClip && &list != &model.lists.front();
              if (part && IsEmptyPart(group.name)) continue;
              const size_t cut = image.name.rfind("_f");
              const size_t index = size_t(&list - &model.lists.front()) - 1;
              const PartPlace place = part ? PlaceOfPart(list.name, index) : PartPlace{};
              std::vector<std::string> labels;
              if (options.labels && !part) labels = {image.name.substr(0, cut), image.name.substr(cut + 1)};
              // A caption box stays plain: the game writes its text into it.
              if (options.labels && part && place.marked && !IsCaptionList(entry, list.name)) {
                labels = {list.name, group.name};
              }
              // A tinted layer is drawn white, so that it shows the tint.
              // Groups of a list tell themselves apart by colour (each judge
              // her own clothes and hair).
              static const uint32_t kGroupColours[] = {0xFFC0504Du, 0xFF4F81BDu, 0xFF9BBB59u,
                                                       0xFF8064A2u, 0xFF4BACC6u, 0xFFF79646u};
              const size_t g = size_t(&group - &list.groups.front());
              const uint32_t own = list.groups.size() > 1 ? kGroupColours[g % 6] : entry.colour;
              const uint32_t colour = IsMaskList(entry, list.name) ? 0xFFFFFFFFu
                                      : !part                      ? entry.colour
                                      : place.colour               ? place.colour
                                                                   : Shade(own, place.shade);
              int x = px(image.x), y = px(image.y), w = px(image.w), h = px(image.h);
              const bool frame = !part && cut != std::string::npos && !IsCaptionList(entry, list.name);
              if (!entry.frames.empty() && (frame || part)) {
                // A look of its own draws the frames (and the parts).
                const auto frames = framesOf.find(image.name.substr(0, cut));
                const int count = frames == framesOf.end() ? 1 : std::max(1, frames->second);
                const int f = part ? 0 : std::atoi(image.name.c_str() + cut + 2) - 1;
                Canvas piece(w, h);
                if (part) {
                  PaintAudiencePart(piece, list.name, group.name);
                } else if (entry.frames == "timer") {
                  PaintTimerFace(piece, float(f + 1) / float(count));
                } else {
                  PaintAudienceFrame(piece, f, count);
                }
                for (int ty = 0; ty < h; ++ty) {
                  for (int tx = 0; tx < w; ++tx) sheet.Set(x + tx, y + ty, piece.At(tx, ty));
                }
                continue;
              }
              if (breathes && frame && !IsScreenPiece(entry.shape)) {
                const auto frames = framesOf.find(image.name.substr(0, cut));
                const int count = frames == framesOf.end() ? 1 : frames->second;
                const int f = std::atoi(image.name.c_str() + cut + 2) - 1;
                const float s = 1.0f - 0.04f * (1.0f - std::cos(6.2831853f * float(f) / float(std::max(1, count))));
                const int dw = int(std::lround(w * (1 - s))), dh = int(std::lround(h * (1 - s)));
                x += dw / 2;
                y += dh;
                w -= dw;
                h -= dh;
              }
              if (!entry.person.empty() && !IsCaptionList(entry, list.name)) {
                PaintPersonImage(entry, list.name, group.name, image, part, index, pixels, sheet);
                const int scale = std::max(1, std::min(2, std::min(w, h) / 48));
                for (size_t i = 0; i < labels.size(); ++i) {
                  WriteLabel(sheet.argb, sheet.width, sheet.height, labels[i], x + 2, y + h / 3 + int(i) * 6 * scale,
                             x + w - 1, scale, LabelColour(entry.colour));
                }
                continue;
              }
              DrawCell(sheet, x, y, w, h, part ? place.shape : entry.shape, colour, labels);
            }
          }
        }
        for (const auto& [texture, sheet] : sheets) {
          art.sheets.push_back(As(sheet, sheetPath(texture)));
          art.catalogue.push_back(CatalogueLine("image", texture, sheetPath(texture)));
        }
        break;
      }
      case ArtEntry::Particles: {
        ParsysModel model = SparksModel();
        model.name = Stem(BaseName(entry.name));
        EmitterModel& emitter = model.emitters[0];
        emitter.name = model.name;
        emitter.texture = model.name + "_dot.png";
        emitter.count = entry.count;
        const float r = ((entry.colour >> 16) & 255) / 255.0f, g = ((entry.colour >> 8) & 255) / 255.0f,
                    b = (entry.colour & 255) / 255.0f;
        emitter.startInferior = emitter.startSuperior = {r, g, b, 1.0f};
        emitter.finishInferior = emitter.finishSuperior = {r, g, b, 0.0f};
        art.files[entry.name] = WriteParsysXml(model);
        Sheet dot(16, 16);
        dot.argb = SparkSheet(16);
        const size_t slash = entry.name.rfind('/');
        art.sheets.push_back(
            As(dot, (slash == std::string::npos ? std::string() : entry.name.substr(0, slash + 1)) + emitter.texture));
        break;
      }
    }
  }
  return art;
}

bool WriteArt(const ArtFiles& art, const std::string& bundle, std::string* error) {
  namespace fs = std::filesystem;
  const fs::path assets = fs::path(bundle) / "assets";
  auto fail = [&](const std::string& what) {
    if (error) *error = what;
    return false;
  };
  for (const auto& file : art.files) {
    fs::create_directories((assets / file.first).parent_path());
    if (!WriteBytes((assets / file.first).string(), file.second)) return fail("cannot write " + file.first);
  }
  for (const ArtSheet& sheet : art.sheets) {
    fs::create_directories((assets / sheet.path).parent_path());
    if (!WriteArgbPng((assets / sheet.path).string(), sheet.width, sheet.height, sheet.argb)) {
      return fail("cannot write " + sheet.path);
    }
  }
  // The entries go into a game section of their own, read with the others.
  const fs::path catalogue = assets / "assets.xml";
  std::ifstream in(catalogue, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const size_t end = text.rfind("</assets>");
  if (end == std::string::npos) return fail("assets.xml has no assets element");
  std::string section = "\t\t<game name=\"Spindrell\">\n\t\t\t<!-- Sample art, made by the build. -->\n";
  for (const std::string& line : art.catalogue) section += "\t\t\t" + line + "\n";
  section += "\t\t</game>\n\t";
  text.insert(end, section);
  return WriteBytes(catalogue.string(), text) || fail("cannot write assets.xml");
}

}  // namespace zvanim
