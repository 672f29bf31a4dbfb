/*
 * Turns the sample art's text into ArtEntry records and derives sheet names, scales and frame
 * rates from them. ReadArtDescription strips comments and blank lines, then hands each remaining
 * line to ReadEntry, which reads the kind and name, branches on the kind, and accepts the line
 * only if its fields and options pass the checks. The first line refused stops the reading and is
 * reported by number. The naming and rate helpers need only a filled entry and keep no state.
 */
#include "anim/art_description.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sstream>

#include "anim/art_finale.h"
#include "anim/art_looks.h"
#include "anim/art_rigs.h"

namespace zvanim {

// Pads single digits only: 7 gives "07", while 123 keeps its three digits.
std::string TwoDigits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

// Cuts at the last dot, so "star.big.anibin" gives "star.big". The search covers the folders too,
// which is why the sheet names take BaseName first.
std::string Stem(const std::string& file) {
  const size_t dot = file.rfind('.');
  return dot == std::string::npos ? file : file.substr(0, dot);
}

std::string BaseName(const std::string& file) {
  const size_t slash = file.rfind('/');
  return slash == std::string::npos ? file : file.substr(slash + 1);
}

// A name given with "sheet=" is returned as it stands. Otherwise "animfx/star.anibin" gives
// "star_sheet", the folder playing no part in it.
std::string SheetName(const ArtEntry& figure) {
  return figure.sheet.empty() ? Stem(BaseName(figure.name)) + "_sheet" : figure.sheet;
}

// Blanks, which ReadEntry has restored from "+", become underscores here: "very angry" of
// "star.anibin" gives "star_very_angry_sheet".
std::string ClipSheetName(const ArtEntry& figure, const std::string& animation) {
  std::string clip = animation;
  std::replace(clip.begin(), clip.end(), ' ', '_');
  return Stem(BaseName(figure.name)) + "_" + clip + "_sheet";
}

// With a sheet per clip, the names follow the order of the animations, so index i is the sheet of
// animation i.
std::vector<std::string> FigureSheetNames(const ArtEntry& figure) {
  if (!figure.sheetPerClip) return {SheetName(figure)};
  std::vector<std::string> names;
  for (const auto& animation : figure.animations) names.push_back(ClipSheetName(figure, animation.first));
  return names;
}

namespace art_description {

// Matches the word exactly, case included; an unknown word leaves *shape as it was.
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
  // Checking length and digits first means std::stoul cannot throw, and eight hex digits always
  // fit in 32 bits. Six digits get full opacity: "FF8000" becomes 0xFFFF8000.
  if ((word.size() != 6 && word.size() != 8) || word.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) {
    return false;
  }
  *colour = (word.size() == 6 ? 0xFF000000u : 0u) | uint32_t(std::stoul(word, nullptr, 16));
  return true;
}

// Both sides must lie within 1 to 2048.
bool ReadSize(std::istream& in, int* w, int* h) { return bool(in >> *w >> *h) && *w > 0 && *h > 0 && *w <= 2048 && *h <= 2048; }

// One description line into an entry.
bool ReadEntry(const std::string& line, ArtEntry* entry) {
  // Fields are split at whitespace, so no name or option can hold a blank.
  std::istringstream in(line);
  std::string kind, shape, colour;
  in >> kind >> entry->name;
  if (entry->name.empty()) return false;
  // Particles return early because their line has neither size nor shape; the other kinds share
  // the four fields read next.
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
    // Options come in any order, and a repeated one overwrites the earlier value. A word that is
    // none of the known options fails at the "at=" test.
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
      // The rectangle must lie wholly inside the picture, touching edges allowed: "at=10,20,30,40"
      // fits a 100 by 60 picture, as 10+30 is at most 100 and 20+40 is exactly 60.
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
    // Needs a key and a value around the first "=", so "=x" and "x=" are both refused.
    if (equals == std::string::npos || equals == 0 || equals + 1 == extra.size()) return false;
    std::vector<std::string> groups;
    std::istringstream names(extra.substr(equals + 1));
    for (std::string group; std::getline(names, group, '|');) {
      if (group.empty()) return false;
      groups.push_back(group);
    }
    // The comparison covers the whole key up to "=", so "sheet" does not also catch "sheets".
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
      // Both forms of the anchor set this; "centre" leaves the offset at zero.
      entry->centred = true;
      if (where == "centre") continue;
      std::istringstream offset(where);
      char comma = 0;
      // The end-of-stream test refuses trailing characters: "5,-3" passes, "5,-3x" does not.
      if (!(offset >> entry->anchorX >> comma >> entry->anchorY) || comma != ',' || !offset.eof()) return false;
      continue;
    }
    if (extra.compare(0, equals, "mask") == 0) {
      entry->maskLists.insert(entry->maskLists.end(), groups.begin(), groups.end());
    } else if (extra.compare(0, equals, "captions") == 0) {
      entry->captionLists.insert(entry->captionLists.end(), groups.begin(), groups.end());
    } else {
      // Any key not handled above becomes an asset list, so a new option needs its branch before
      // this one or it is silently taken as a list.
      entry->lists.emplace_back(extra.substr(0, equals), groups);
    }
  }
  // The cross-checks wait until every option is read, since a line may name a mask or look before
  // the lists it concerns. Captions need no test here: without lists, the caption check below
  // refuses them.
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
  // Unlike masks, captions get no exception for "body"; it counts only if the line declares a list
  // of that name.
  for (const std::string& captions : entry->captionLists) {
    const bool known = std::any_of(entry->lists.begin(), entry->lists.end(),
                                   [&](const auto& list) { return list.first == captions; });
    if (!known) return false;
  }
  std::istringstream animations(list);
  for (std::string item; std::getline(animations, item, ',');) {
    const size_t colon = item.find(':'), at = item.find('@');
    // atoi stops at the first non-digit, so "wave:12@24" gives 12 frames and a rate of 24; a bare
    // "wave" gives one frame at 8.
    const int frames = colon == std::string::npos ? 1 : std::atoi(item.c_str() + colon + 1);
    const int fps = at == std::string::npos ? 8 : std::atoi(item.c_str() + at + 1);
    if (item.empty() || frames <= 0 || frames > 99 || fps <= 0 || fps > 120) return false;
    // A rate must follow a frame count, because the name is cut at the colon: "wave@24" would
    // otherwise keep "@24" in its name.
    if (at != std::string::npos && (colon == std::string::npos || at < colon)) return false;
    // A blank in a game's animation name is written "+".
    std::string name = item.substr(0, colon);
    std::replace(name.begin(), name.end(), '+', ' ');
    // Names and rates are pushed together, so both vectors share one index, which AnimationFps
    // relies on.
    entry->animations.emplace_back(name, frames);
    entry->fps.push_back(fps);
  }
  return !entry->animations.empty();
}

}  // namespace art_description

bool ReadArtDescription(const std::string& text, ArtDescription* out, std::string* error) {
  std::istringstream in(text);
  int number = 0;
  for (std::string line; std::getline(in, line);) {
    // Counted before any line is skipped, so the number in the error matches the text as written.
    ++number;
    const size_t hash = line.find('#');
    if (hash != std::string::npos) line.erase(hash);
    // Including "\r" lets blank lines with Windows line ends be skipped too.
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    ArtEntry entry;
    if (!art_description::ReadEntry(line, &entry)) {
      if (error) *error = "line " + std::to_string(number) + " cannot be read: " + line;
      return false;
    }
    out->entries.push_back(entry);
  }
  return true;
}

float AnibinPixelsPerLength(const std::string& file) {
  static const char* const kGameUnitFolders[] = {"animfx/", "endgame/", "loader/", "gpx/hud/hearts",
                                                 "gpx/hud/dialog_bubble"};
  for (const char* folder : kGameUnitFolders) {
    // A plain prefix test: entries without a closing slash also match longer names, such as
    // "gpx/hud/hearts_big.anibin".
    if (file.compare(0, std::strlen(folder), folder) == 0) return 1.2f;
  }
  return 1.0f;
}

int AnimationFps(const ArtEntry& figure, size_t index) { return index < figure.fps.size() ? figure.fps[index] : 8; }

}  // namespace zvanim
