/*
 * Turns one layered animation model into two file forms, XML text and a binary stream, and builds
 * a small sample model to feed them. Both writers only read the model and walk it the same way:
 * lists with their groups first, then animations, layers, key frames and the assets shown in each.
 * They differ at the groups: the XML only names a group's file, while the binary holds the texture
 * name and each image's rectangle. Items go out in the order the model stores them, with no
 * sorting or checking, so the model must be consistent beforehand.
 */
#include "anim/layered_anim_writer.h"

#include "anim/anim_writers.h"
#include "anim/byte_writer.h"

namespace zvanim {

namespace {

// The leading space lets calls be chained straight after a tag name. Only the value is escaped, so
// the name must already be valid XML.
std::string Attr(const char* name, const std::string& value) {
  return std::string(" ") + name + "=\"" + XmlEscape(value) + "\"";
}

// A 32-bit length counting the closing NUL, the bytes and the NUL.
void AnibinString(Bytes& b, const std::string& s) {
  // An empty string therefore has length 1 and a single NUL, never length 0.
  b.I32(int32_t(s.size() + 1));
  b.Raw(s.data(), s.size());
  b.I8(0);
}

}  // namespace

std::string WriteLayeredAni(const LayeredAnimModel& model) {
  std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<animations>\n  <assets>\n";
  for (const LayeredAssetList& list : model.lists) {
    out += "    <assetlist" + Attr("name", list.name) + Attr("current", std::to_string(list.current)) + ">\n";
    for (const LayeredGroup& g : list.groups) {
      out += "      <assetgroup" + Attr("name", g.name) + Attr("filename", g.file) + "/>\n";
    }
    out += "    </assetlist>\n";
  }
  out += "  </assets>\n";
  for (const LayeredAnimation& a : model.animations) {
    out += "  <animation" + Attr("name", a.name) + Attr("width", std::to_string(a.width)) +
           Attr("height", std::to_string(a.height)) + Attr("fps", std::to_string(a.fps)) +
           Attr("frames", std::to_string(a.frames)) + ">\n";
    for (const LayeredLayer& l : a.layers) {
      out += "    <layer" + Attr("name", l.name) + Attr("visible", XmlBool(l.visible)) + Attr("mask", XmlBool(l.mask)) +
             ">\n";
      for (const LayeredKeyFrame& f : l.frames) {
        out +=
            "      <frame" + Attr("num", std::to_string(f.num)) + Attr("interpolate", XmlBool(f.interpolate)) + ">\n";
        for (const LayeredFrameAsset& s : f.assets) {
          out += "        <frameasset" + Attr("assetlist", s.list) + Attr("assetid", std::to_string(s.assetId)) +
                 Attr("x", XmlFloat(s.x)) + Attr("y", XmlFloat(s.y)) + Attr("cx", XmlFloat(s.cx)) +
                 Attr("cy", XmlFloat(s.cy)) + Attr("sx", XmlFloat(s.sx)) + Attr("sy", XmlFloat(s.sy)) +
                 Attr("angle", XmlFloat(s.angle)) + Attr("alpha", std::to_string(s.alpha)) + Attr("fx", XmlBool(s.fx)) +
                 Attr("fy", XmlBool(s.fy)) + "/>\n";
        }
        out += "      </frame>\n";
      }
      out += "    </layer>\n";
    }
    out += "  </animation>\n";
  }
  out += "</animations>\n";
  return out;
}

// The stream has no tags or end marks: each count stands just before its items, and a reader finds
// a field only by having read all those before it. Adding, dropping or moving a write here shifts
// everything that follows.
std::string WriteLayeredAnibin(const LayeredAnimModel& model) {
  Bytes b;
  // The opening mark is an ordinary string: length 7, six letters and the NUL.
  AnibinString(b, "ANIBIN");
  b.I32(int32_t(model.lists.size()));
  for (const LayeredAssetList& list : model.lists) {
    AnibinString(b, list.name);
    b.I32(int32_t(list.groups.size()));
    for (const LayeredGroup& g : list.groups) {
      AnibinString(b, g.name);
      AnibinString(b, g.images.texture);
      b.I32(int32_t(g.images.images.size()));
      for (const TextureGroupImage& i : g.images.images) {
        AnibinString(b, i.name);
        // The order is position, size, then registration point. The sheet's size is not written.
        for (int v : {i.x, i.y, i.w, i.h, i.cx, i.cy}) b.I32(v);
      }
    }
  }
  b.I32(int32_t(model.animations.size()));
  for (const LayeredAnimation& a : model.animations) {
    AnibinString(b, a.name);
    for (int v : {a.width, a.height, a.fps, a.frames}) b.I32(v);
    b.I32(int32_t(a.layers.size()));
    for (const LayeredLayer& l : a.layers) {
      AnibinString(b, l.name);
      b.I8(l.visible ? 1 : 0);
      b.I8(l.mask ? 1 : 0);
      b.I32(int32_t(l.frames.size()));
      for (const LayeredKeyFrame& f : l.frames) {
        b.I32(f.num);
        b.I8(f.interpolate ? 1 : 0);
        b.I32(int32_t(f.assets.size()));
        for (const LayeredFrameAsset& s : f.assets) {
          AnibinString(b, s.list);
          b.I32(s.assetId);
          // Same order as the XML attributes, with alpha following as an integer.
          for (float v : {s.x, s.y, s.cx, s.cy, s.sx, s.sy, s.angle}) b.F32(v);
          b.I32(s.alpha);
          b.I8(s.fx ? 1 : 0);
          b.I8(s.fy ? 1 : 0);
        }
      }
    }
  }
  return b.Out();
}

// Both looks hold the same images in the same order and at the same rectangles, so an asset id
// means the same part in either group.
LayeredAnimModel ClapperModel() {
  LayeredAnimModel model;
  LayeredAssetList list;
  list.name = "clapper";
  // Day: a white slate and a black-and-white arm; night: grey and dark blue.
  const struct {
    const char* name;
    uint32_t slate, arm;
  } looks[] = {{"day", 0xFFF0F0F0u, 0xFF202020u}, {"night", 0xFF707080u, 0xFF101848u}};
  for (const auto& look : looks) {
    LayeredGroup g;
    g.name = look.name;
    g.file = std::string("clapper_") + look.name + ".xml";
    g.images.texture = std::string("clapper_") + look.name;
    g.images.sheetWidth = 64;
    g.images.sheetHeight = 64;
    // The slate registered at its middle; the arm at its hinge (left end).
    g.images.images = {{"slate", 0, 0, 48, 32, 24, 16, look.slate}, {"arm", 0, 40, 48, 8, 0, 4, look.arm}};
    list.groups.push_back(g);
  }
  model.lists.push_back(list);

  // The id is the image's position in its group: 0 the slate, 1 the arm. Scale and alpha keep
  // their defaults.
  auto asset = [](int id, float x, float y, float angle) {
    LayeredFrameAsset a;
    a.list = "clapper";
    a.assetId = id;
    a.x = x;
    a.y = y;
    a.angle = angle;
    return a;
  };
  LayeredAnimation clap;
  clap.name = "clap";
  clap.width = 48;
  clap.height = 48;
  clap.fps = 24;
  clap.frames = 12;
  LayeredLayer arm;
  arm.name = "arm";
  arm.mask = true;
  // The slate is 48 x 32 and registered at its middle, so placed at 0, 0 its top left corner is at
  // -24, -16, where the arm's hinge goes. The last key is 11 because the 12 frames count from 0.
  arm.frames = {
      {0, true, {asset(1, -24, -16, -30)}}, {6, true, {asset(1, -24, -16, 0)}}, {11, false, {asset(1, -24, -16, -30)}}};
  LayeredLayer slate;
  slate.name = "slate";
  slate.frames = {{0, false, {asset(0, 0, 0, 0)}}};
  clap.layers = {arm, slate};
  // Copying keeps the size, rate and slate layer. The arm must stay first in the layers, as its
  // keys are replaced through index 0.
  LayeredAnimation rest = clap;
  rest.name = "rest";
  rest.frames = 1;
  rest.layers[0].frames = {{0, false, {asset(1, -24, -16, 0)}}};
  model.animations = {clap, rest};
  return model;
}

}  // namespace zvanim
