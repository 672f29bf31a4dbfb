// The binary form of a layered animation (".anibin"): little-endian 32-bit
// integers and floats, one-byte flags and length-prefixed strings, after the
// magic "ANIBIN". Lengths are converted by a unit rule the file's folder
// chooses. Every string and count is held to the bytes left in the file: a
// file that ends early or promises more than it holds is damaged, reported,
// and read as empty data.
#include <cstring>
#include <string>
#include <vector>

#include "razu5/anim/swt_animation_data.h"
#include "razu5/display/swt_texture_group.h"
#include "razu5/math/units.h"
#include "zv/diagnostic.h"
#include "zv/file.h"
#include "zv/str_format.h"

namespace {

// The fewest bytes each record takes, by which a count is checked against
// the bytes left.
const size_t kListBytes = 8, kGroupBytes = 12, kImageBytes = 28, kAnimationBytes = 24, kLayerBytes = 10,
             kFrameBytes = 9, kAssetBytes = 42;
// Integer lengths beyond this cannot be converted safely; no picture has them.
const int32_t kMaxLength = 1 << 24;

// How the lengths of a file are turned into device pixels, by the folder the
// path begins with.
enum class UnitRule { GameUnits, AsStored, DeviceUnits };

UnitRule unitRuleFor(const std::string& path) {
  static const char* const kGameUnitFolders[] = {"animfx/", "endgame/", "loader/", "gpx/hud/hearts",
                                                 "gpx/hud/dialog_bubble"};
  for (const char* folder : kGameUnitFolders) {
    if (path.compare(0, std::strlen(folder), folder) == 0) return UnitRule::GameUnits;
  }
  if (path.compare(0, 14, "gpx/characters") == 0) return UnitRule::AsStored;
  return UnitRule::DeviceUnits;
}

int32_t convert(UnitRule rule, int32_t v) {
  switch (rule) {
    case UnitRule::GameUnits:
      return int32_t(int(TGameUnit(v)));
    case UnitRule::DeviceUnits:
      return int32_t(int(TUnit(v)));
    default:
      return v;
  }
}

float convert(UnitRule rule, float v) {
  switch (rule) {
    case UnitRule::GameUnits:
      return float(TGameUnitf(v));
    case UnitRule::DeviceUnits:
      return float(TUnitf(v));
    default:
      return v;
  }
}

// Reads values off the file's bytes; the first read that does not fit
// records what was wanted and every later read fails too.
class Cursor {
 public:
  explicit Cursor(const std::vector<uint8_t>& bytes) : mBytes(bytes) {}

  bool failed() const { return !mProblem.empty(); }
  const std::string& problem() const { return mProblem; }
  size_t offset() const { return mAt; }
  size_t left() const { return mBytes.size() - mAt; }

  int32_t integer() {
    uint8_t b[4] = {0, 0, 0, 0};
    if (!take(b, 4, "an integer")) return 0;
    return int32_t(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24);
  }
  float real() {
    const uint32_t bits = uint32_t(integer());
    float value;
    std::memcpy(&value, &bits, 4);
    return value;
  }
  bool flag() {
    uint8_t b = 0;
    take(&b, 1, "a flag");
    return b == 1;
  }
  // The text ends at the first NUL among the string's bytes.
  std::string text() {
    const int32_t length = integer();
    if (failed()) return std::string();
    if (length < 0 || size_t(length) > left()) {
      fail(QL51::str::getFormatted("a string of %d bytes", int(length)).get_utf8());
      return std::string();
    }
    const char* start = reinterpret_cast<const char*>(mBytes.data() + mAt);
    mAt += size_t(length);
    return std::string(start, strnlen(start, size_t(length)));
  }
  // A count of records of at least `each` bytes that the bytes left can hold.
  int32_t count(size_t each, const char* what) {
    const int32_t n = integer();
    if (failed()) return 0;
    if (n < 0 || size_t(n) > left() / each) {
      fail(QL51::str::getFormatted("%d %s", int(n), what).get_utf8());
      return 0;
    }
    return n;
  }
  // A length the unit rule can convert.
  int32_t length() {
    const int32_t v = integer();
    if (failed()) return 0;
    if (v > kMaxLength || v < -kMaxLength) {
      fail(QL51::str::getFormatted("a length of %d", int(v)).get_utf8());
      return 0;
    }
    return v;
  }

 private:
  bool take(uint8_t* out, size_t n, const char* what) {
    if (failed()) return false;
    if (left() < n) {
      fail(std::string(what) + " past the end");
      return false;
    }
    std::memcpy(out, mBytes.data() + mAt, n);
    mAt += n;
    return true;
  }
  void fail(const std::string& what) {
    if (mProblem.empty()) mProblem = what;
  }

  const std::vector<uint8_t>& mBytes;
  size_t mAt = 0;
  std::string mProblem;
};

// The whole file, or false when it cannot be opened or is too large.
bool readWhole(const swtString& path, std::vector<uint8_t>& bytes) {
  QL51::TFile* file = zv_open(path.get_utf8(), 0);
  if (!file) return false;
  uint8_t chunk[16384];
  bool ok = true;
  for (unsigned long got; (got = zv_read(file, chunk, sizeof chunk)) > 0;) {
    if (bytes.size() + got > size_t(swtAnimationData::kMaxBinaryBytes)) {
      ok = false;
      break;
    }
    bytes.insert(bytes.end(), chunk, chunk + got);
  }
  zv_close(file);
  return ok;
}

}  // namespace

void swtAnimationData::loadFromBinary(const swtString& path) {
  mFileName = path;
  std::vector<uint8_t> bytes;
  if (!readWhole(path, bytes)) {
    QL51::zvWriteWarning(QL51::str::getFormatted("animation file %s cannot be read; it has no animations", path));
    return;
  }
  Cursor in(bytes);
  if (in.text() != "ANIBIN") {
    QL51::zvWriteWarning(
        QL51::str::getFormatted("animation file %s is not an ANIBIN file; it has no animations", path));
    return;
  }
  const UnitRule rule = unitRuleFor(path.get_utf8());
  int dropped = 0, unusable = 0;

  const int32_t lists = in.count(kListBytes, "asset lists");
  for (int32_t l = 0; l < lists && !in.failed(); ++l) {
    ASSETLIST* list = new ASSETLIST();
    list->name = in.text().c_str();
    mAssetLists.push_back(list);
    mCurrentGroups[list] = 0;
    const int32_t groups = in.count(kGroupBytes, "texture groups");
    for (int32_t g = 0; g < groups && !in.failed(); ++g) {
      swtTextureGroup* group = new swtTextureGroup();
      list->textureGroups.push_back(group);
      group->setName(in.text().c_str());
      group->setTexture(in.text().c_str());
      const int32_t images = in.count(kImageBytes, "images");
      for (int32_t i = 0; i < images && !in.failed(); ++i) {
        const std::string name = in.text();
        int32_t v[6];
        for (int32_t& value : v) value = in.integer();
        // An image the group could not draw is kept empty, so that later
        // images keep their index.
        const int32_t m = swtTextureGroup::kMaxCoordinate;
        const bool usable = v[0] >= 0 && v[0] <= m && v[1] >= 0 && v[1] <= m && v[2] > 0 && v[2] <= m && v[3] > 0 &&
                            v[3] <= m && v[4] >= -m && v[4] <= m && v[5] >= -m && v[5] <= m;
        if (!usable) {
          ++unusable;
          group->addImage(name.c_str(), 0, 0, 0, 0, 0, 0);
          continue;
        }
        group->addImage(name.c_str(), convert(rule, v[0]), convert(rule, v[1]), convert(rule, v[2]),
                        convert(rule, v[3]), convert(rule, v[4]), convert(rule, v[5]));
      }
    }
  }

  const int32_t animations = in.count(kAnimationBytes, "animations");
  for (int32_t a = 0; a < animations && !in.failed(); ++a) {
    ANIMATION* animation = new ANIMATION();
    animation->name = in.text().c_str();
    mAnimationIndex[animation->name.get_utf8()] = int32_t(mAnimations.size());
    mAnimations.push_back(animation);
    animation->width = convert(rule, in.length());
    animation->height = convert(rule, in.length());
    animation->fps = in.integer();
    animation->frames = in.integer();
    const int32_t layers = in.count(kLayerBytes, "layers");
    for (int32_t l = 0; l < layers && !in.failed(); ++l) {
      LAYER* layer = new LAYER();
      animation->layers.push_back(layer);
      mLayerColors[layer] = QL51::TColor(1, 1, 1, 1);
      layer->name = in.text().c_str();
      layer->visible = in.flag();
      layer->mask = in.flag();
      const int32_t frames = in.count(kFrameBytes, "key frames");
      for (int32_t f = 0; f < frames && !in.failed(); ++f) {
        FRAME* frame = new FRAME();
        layer->frames.push_back(frame);
        frame->num = in.integer();
        frame->interpolate = in.flag();
        const int32_t assets = in.count(kAssetBytes, "frame assets");
        for (int32_t i = 0; i < assets && !in.failed(); ++i) {
          FRAMEASSET* asset = new FRAMEASSET();
          asset->assetList = getAssetList(in.text().c_str());
          asset->assetId = in.integer();
          asset->x = convert(rule, in.real());
          asset->y = convert(rule, in.real());
          asset->cx = convert(rule, in.real());
          asset->cy = convert(rule, in.real());
          asset->sx = in.real();
          asset->sy = in.real();
          asset->angle = in.real();
          asset->alpha = in.integer();
          asset->fx = in.flag();
          asset->fy = in.flag();
          // A frame asset of an unknown list cannot be drawn: dropped, as
          // the XML form drops it.
          if (!asset->assetList) {
            ++dropped;
            delete asset;
            continue;
          }
          frame->assets.push_back(asset);
        }
      }
    }
  }

  if (in.failed()) {
    QL51::zvWriteError(QL51::str::getFormatted("animation file %s is damaged: %s at byte %d; it has no animations",
                                               path, in.problem().c_str(), int(in.offset())));
    clear();
    return;
  }
  if (dropped) {
    QL51::zvWriteWarning(QL51::str::getFormatted(
        "animation file %s: %d frame assets name an unknown asset list; they are dropped", path, dropped));
  }
  if (unusable) {
    QL51::zvWriteWarning(QL51::str::getFormatted(
        "animation file %s: %d images have a missing or out-of-range rectangle; they are not drawn", path, unusable));
  }
}
