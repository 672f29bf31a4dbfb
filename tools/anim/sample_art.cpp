/*
 * Draws placeholder and painted art from an ArtDescription and adds it to a bundle. MakeArt works
 * in memory: for each entry it collects sheets, data files and catalogue lines in one ArtFiles,
 * choosing the painter by the entry's kind, look, person or shape. Once the entries are done,
 * ShareAlikePictures redirects catalogue lines of identical look-game pictures. WriteArt then
 * stores the result under the bundle's assets folder and extends the existing assets.xml, which
 * must already be there.
 */
#include "anim/sample_art.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "anim/anim_writers.h"
#include "anim/art_canvas.h"
#include "anim/art_finale.h"
#include "anim/art_floor_things.h"
#include "anim/art_labels.h"
#include "anim/art_looks.h"
#include "anim/art_people.h"
#include "anim/art_shapes.h"
#include "anim/figure_rigs.h"
#include "anim/figure_sheets.h"
#include "anim/layered_anim_writer.h"
#include "anim/particle_writer.h"

namespace zvanim {

namespace sample_art {

using Sheet = Canvas;

// Scales red, green and blue and keeps alpha. Results are clamped to 0..255 and truncated:
// 0xFF4F81BD at 0.5 gives 0xFF27405E, as 79, 129 and 189 become 39, 64 and 94.
uint32_t Shade(uint32_t colour, float factor) {
  auto channel = [&](int shift) {
    const float c = float((colour >> shift) & 255) * factor;
    return uint32_t(std::min(255.0f, std::max(0.0f, c)));
  };
  return (colour & 0xFF000000u) | (channel(16) << 16) | (channel(8) << 8) | channel(0);
}

ArtSheet As(const Sheet& sheet, const std::string& path) { return ArtSheet{path, sheet.width, sheet.height, sheet.argb}; }

// ShareAlikePictures looks for the path attribute in exactly this spelling and escaping, so the
// two must change together. Indent and line end are added by WriteArt.
std::string CatalogueLine(const char* element, const std::string& name, const std::string& path) {
  return std::string("<") + element + " name=\"" + XmlEscape(name) + "\" path=\"" + XmlEscape(path) + "\"/>";
}

// The size test comes first because the subtraction is unsigned and would wrap for a text shorter
// than the ending.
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
  // A width of 0 in entry.at means the shape has no rectangle of its own and fills the image. Only
  // such shapes can become a layer or outline; "_mask" counts anywhere in the name, "_outline"
  // only at its end.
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
  // The canvas is wider and higher than the thing by the glow's reach on both sides, so a
  // 100-pixel width becomes 100 + 2 * kGlowReach.
  Sheet sheet(thing.width + 2 * kGlowReach, thing.height + 2 * kGlowReach);
  DrawGlow(sheet, thing);
  return sheet;
}

// The one actor a layered figure dresses (its only head, as an actor's
// wardrobe figure has), or "" for a set that dresses several.
std::string FigureActor(const ArtEntry& figure) {
  for (const auto& list : figure.lists) {
    if (list.first == "head" && list.second.size() == 1) return list.second.front();
  }
  return std::string();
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
  // One actor's figure: its game tints the actor's own hair with the
  // actor's colour, and its body is the actor's.
  const std::string actor = layered ? FigureActor(figure) : std::string();
  if (part) {
    // The last argument tells the painter whether the figure belongs to one actor, which
    // FigureActor answers with a non-empty name.
    PaintActorLayer(whole, 0, 0, float(fw), float(fh), list, group, woman, PersonPose(), !actor.empty());
    const PartRect rect = RectOfPart(figure, list, index);
    // Reads from the part's rectangle in the whole figure and writes to the image's place on the
    // sheet. Both are scaled by the same px, so the layer keeps the size it has on the figure.
    for (int y = 0; y < px(rect.h); ++y) {
      for (int x = 0; x < px(rect.w); ++x) {
        sheet.Set(px(image.x) + x, px(image.y) + y, whole.At(px(rect.x0) + x, px(rect.y0) + y));
      }
    }
    return;
  }
  // A frame's name must end in "_f" and a number counted from 1: "walk_f03" gives the animation
  // "walk" and frame index 2. Searching from the right lets the animation's own name contain "_f".
  const size_t cut = image.name.rfind("_f");
  const std::string animation = image.name.substr(0, cut);
  const int frame = std::atoi(image.name.c_str() + cut + 2) - 1;
  // An animation the figure does not list counts as a single frame, so PoseOf still gets a count
  // of 1.
  int frames = 1;
  for (const auto& a : figure.animations) {
    if (a.first == animation) frames = a.second;
  }
  const std::string& name = animation;
  if (layered) {
    // A layered figure's frames show only the body, since its other layers are separate parts. The
    // body is the single actor's if there is one, otherwise the group names whose it is.
    PaintActorLayer(whole, 0, 0, float(fw), float(fh), "body", actor.empty() ? group : actor, woman,
                    PoseOf(name, frame, frames));
  } else {
    const bool cast = CastMemberNamed(figure.person) != nullptr;
    const PersonLook look = cast ? ActorLook(figure.person, figure.colour) : CharacterLook(figure.person, figure.colour);
    PaintPersonFigure(whole, 0, 0, float(fw), float(fh), look, PoseOf(name, frame, frames, look.carried));
  }
  for (int y = 0; y < fh; ++y) {
    for (int x = 0; x < fw; ++x) sheet.Set(px(image.x) + x, px(image.y) + y, whole.At(x, y));
  }
}

// The look games' pictures drawn exactly alike (an actor's own hair and the
// hair station's style of its shape) are one file in the catalogue, the
// station's: the games judge a look by the files its pictures are drawn
// from. `pictures` are the look games' sheets and their catalogue lines.
void ShareAlikePictures(const std::vector<std::pair<size_t, size_t>>& pictures, ArtFiles* art) {
  // The hash is a quick first test that spares most pixel comparisons; alike still compares size
  // and pixels, so a hash collision cannot merge different pictures.
  std::map<size_t, size_t> digests;
  for (const auto& picture : pictures) {
    const std::vector<uint32_t>& argb = art->sheets[picture.first].argb;
    digests[picture.first] = std::hash<std::string>()(
        std::string(reinterpret_cast<const char*>(argb.data()), argb.size() * sizeof(uint32_t)));
  }
  auto alike = [&](size_t a, size_t b) {
    const ArtSheet& x = art->sheets[a];
    const ArtSheet& y = art->sheets[b];
    return digests[a] == digests[b] && x.width == y.width && x.height == y.height && x.argb == y.argb;
  };
  auto station = [&](size_t sheet) { return art->sheets[sheet].path.find("_id") != std::string::npos; };
  // The first alike station picture wins, otherwise the first alike picture in the list. The
  // search also meets the picture itself, so one without a twin chooses its own path and is
  // skipped. With an own hair A and a station style B alike, A's line is moved to B's path and B's
  // line stays.
  for (const auto& picture : pictures) {
    size_t chosen = picture.first;
    bool first = true;
    for (const auto& other : pictures) {
      if (!alike(picture.first, other.first)) continue;
      if (station(other.first)) {
        chosen = other.first;
        break;
      }
      if (first) chosen = other.first;
      first = false;
    }
    const std::string& own = art->sheets[picture.first].path;
    const std::string& shared = art->sheets[chosen].path;
    if (own == shared) continue;
    // Only the catalogue line changes. The sheet stays in art->sheets, so the indices held in the
    // pairs remain valid through the loop.
    std::string& line = art->catalogue[picture.second];
    const std::string from = "path=\"" + XmlEscape(own) + "\"";
    const size_t at = line.find(from);
    if (at != std::string::npos) line.replace(at, from.size(), "path=\"" + XmlEscape(shared) + "\"");
  }
}

}  // namespace sample_art

// The result depends on the order of entries: sheets and catalogue lines are appended in it, while
// data files are keyed by their path below assets.
ArtFiles MakeArt(const ArtDescription& description, const ArtOptions& options) {
  using namespace sample_art;
  ArtFiles art;
  // The look games' pictures, by their sheet and catalogue line.
  std::vector<std::pair<size_t, size_t>> lookGamePictures;
  for (const ArtEntry& entry : description.entries) {
    switch (entry.kind) {
      case ArtEntry::Image: {
        const std::string path = "gpx/art/" + entry.name + ".png";
        const Sheet thing = EntryImage(entry, options);
        art.sheets.push_back(As(thing, path));
        // 17 is the length of the prefix compared and has to follow it if it changes.
        if (path.compare(0, 17, "gpx/art/minigame_") == 0) {
          // The sheet has already been appended and the catalogue line has not, hence size() - 1
          // for one and size() for the other. Moving either push would pair the wrong items.
          lookGamePictures.emplace_back(art.sheets.size() - 1, art.catalogue.size());
        }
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
        // Frame f starts at x = f * width, so with a width of 32 the third frame starts at 64.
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
        // The catalogue gets the path without extension, as the strip's .png and .xml share the
        // stem.
        art.catalogue.push_back(CatalogueLine("animation", entry.name, stem));
        break;
      }
      case ArtEntry::Figure: {
        const float pixels = AnibinPixelsPerLength(entry.name);
        auto px = [&](int length) { return int(std::lround(length * pixels)); };
        // Without a slash rfind gives npos, and adding 1 wraps it to 0, which leaves the folder
        // empty.
        const std::string folder = entry.name.substr(0, entry.name.rfind('/') + 1);
        // Beside the file: a clip's sheet under its catalogue name, the one
        // sheet of a figure under the file's stem, whatever the catalogue
        // calls it.
        auto sheetPath = [&](const std::string& texture) {
          if (!entry.sheetPerClip && texture != SheetName(entry)) return folder + texture + ".png";
          return entry.sheetPerClip ? folder + texture + ".png" : Stem(entry.name) + "_sheet.png";
        };
        // Tested before the general look branch below, which takes whatever non-empty look reaches
        // it and would send these figures to RigFigure.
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
            // Positions and sizes are laid out in the file's lengths and rounded to pixels one by
            // one with the same px used for the sheet.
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
            // Groups that cut the same texture draw on one canvas, whose size is taken from the
            // first of them. After an append the iterator is fetched anew, because growing the
            // vector may move its elements.
            auto found =
                std::find_if(sheets.begin(), sheets.end(), [&](const auto& s) { return s.first == layout.texture; });
            if (found == sheets.end()) {
              sheets.emplace_back(layout.texture, Sheet(px(layout.sheetWidth), px(layout.sheetHeight)));
              found = sheets.end() - 1;
            }
            Sheet& sheet = found->second;
            for (const TextureGroupImage& image : group.images.images) {
              // The first list holds the frames and later lists the parts, unless each clip has a
              // sheet of its own, when nothing counts as a part. The address comparison works
              // because the loop runs over the model's own lists by reference.
              const bool part = !entry.sheetPerClip && &list != &model.lists.front();
              if (part && IsEmptyPart(group.name)) continue;
              const size_t cut = image.name.rfind("_f");
              // Parts are counted from the second list. For the first list the subtraction wraps
              // to a huge value, which is harmless because the index is read only when part is
              // true.
              const size_t index = size_t(&list - &model.lists.front()) - 1;
              const PartPlace place = part ? PlaceOfPart(list.name, index) : PartPlace{};
              std::vector<std::string> labels;
              // "walk_f03" is labelled with the two lines "walk" and "f03".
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
              // Colours repeat after six groups, the seventh taking the first one's. A list with a
              // single group keeps the entry's colour.
              const uint32_t own = list.groups.size() > 1 ? kGroupColours[g % 6] : entry.colour;
              // The order matters: a mask is white whatever else applies, then frames take the
              // entry's colour, then a part's fixed colour goes before the shaded one, with 0
              // meaning none.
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
                // The piece gets a canvas of its own, so its painter works from (0, 0) and cannot
                // draw over neighbouring images.
                Canvas piece(w, h);
                if (part) {
                  PaintAudiencePart(piece, list.name, group.name);
                } else if (entry.frames == "timer") {
                  // The fraction runs from 1/count to 1: with 8 frames the first shows 0.125 and
                  // the last the full face.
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
                // The scale swings from 1 to 0.92 and back over the animation. With 8 frames, f =
                // 4 gives 0.92, so a 100 x 200 cell loses 8 and 16 pixels: x moves by 4 and y by
                // 16, and the bottom edge stays where it was.
                const float s = 1.0f - 0.04f * (1.0f - std::cos(6.2831853f * float(f) / float(std::max(1, count))));
                const int dw = int(std::lround(w * (1 - s))), dh = int(std::lround(h * (1 - s)));
                x += dw / 2;
                y += dh;
                w -= dw;
                h -= dh;
              }
              if (!entry.person.empty() && !IsCaptionList(entry, list.name)) {
                // This painter works from the image's own rectangle, so the breathing above does
                // not shrink a person; it only shifts the labels, which use x, y, w and h.
                PaintPersonImage(entry, list.name, group.name, image, part, index, pixels, sheet);
                // Text is enlarged by one step per 48 pixels of the shorter side, held between 1
                // and 2: a 40 x 90 image gets scale 1, a 100 x 200 one scale 2.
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
        // The sample effect serves as the template and always has one emitter, so emitters[0]
        // exists. Its times, motion and blending are kept; names, count and colours are replaced.
        ParsysModel model = SparksModel();
        model.name = Stem(BaseName(entry.name));
        EmitterModel& emitter = model.emitters[0];
        emitter.name = model.name;
        emitter.texture = model.name + "_dot.png";
        emitter.count = entry.count;
        const float r = ((entry.colour >> 16) & 255) / 255.0f, g = ((entry.colour >> 8) & 255) / 255.0f,
                    b = (entry.colour & 255) / 255.0f;
        // Equal bounds take away the sample's colour variation. The finish below has the same
        // colour at alpha 0, so the dots fade without changing hue.
        emitter.startInferior = emitter.startSuperior = {r, g, b, 1.0f};
        emitter.finishInferior = emitter.finishSuperior = {r, g, b, 0.0f};
        art.files[entry.name] = WriteParsysXml(model);
        Sheet dot(16, 16);
        // The canvas and SparkSheet must be given the same side, since the pixels are replaced
        // whole while the canvas keeps its width and height.
        dot.argb = SparkSheet(16);
        const size_t slash = entry.name.rfind('/');
        // The texture goes beside the particle file, which names it without a folder. No catalogue
        // line is added for either.
        art.sheets.push_back(
            As(dot, (slash == std::string::npos ? std::string() : entry.name.substr(0, slash + 1)) + emitter.texture));
        break;
      }
    }
  }
  // Has to wait until the loop is done, because a picture's twin may belong to a later entry.
  ShareAlikePictures(lookGamePictures, &art);
  return art;
}

// Stops at the first failure, putting the reason in error if that is not null. The catalogue is
// written last, so it does not list new art when a picture or data file could not be stored; files
// already written stay.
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
  // Binary mode keeps the file's line endings as they are. A catalogue that cannot be opened reads
  // as empty text and ends in the missing element failure below.
  std::ifstream in(catalogue, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const size_t end = text.rfind("</assets>");
  if (end == std::string::npos) return fail("assets.xml has no assets element");
  std::string section = "\t\t<game name=\"Spindrell\">\n\t\t\t<!-- Sample art, made by the build. -->\n";
  for (const std::string& line : art.catalogue) section += "\t\t\t" + line + "\n";
  section += "\t\t</game>\n\t";
  // The section goes in just before the last closing tag, leaving the existing entries untouched.
  // Each run adds one section and removes none, so the catalogue should come in without an earlier
  // one.
  text.insert(end, section);
  // fail returns false, so the expression is true only when the write succeeded, and the message
  // is set only when it did not.
  return WriteBytes(catalogue.string(), text) || fail("cannot write assets.xml");
}

}  // namespace zvanim
