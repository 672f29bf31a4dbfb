// The XML form of a layered animation (".ani"): an "animations" root holding
// "assets" (asset lists of texture-group files) and "animation" elements
// (layers of key frames of frame assets). Values are used as written.
#include <tinyxml.h>

#include <string>

#include "razu5/anim/swt_animation_data.h"
#include "razu5/display/swt_texture_group.h"
#include "zv/diagnostic.h"
#include "zv/file.h"
#include "zv/str_format.h"
#include "zv/tinyxml_loader.h"

namespace {

swtString text(const TiXmlElement& e, const char* name) {
  const char* value = e.Attribute(name);
  return value ? swtString(value) : swtString();
}
// A missing number reads as 0.
int32_t integer(const TiXmlElement& e, const char* name) {
  const char* value = e.Attribute(name);
  return swtString::toInt(value ? value : "");
}
float number(const TiXmlElement& e, const char* name) {
  const char* value = e.Attribute(name);
  return swtString::toFloat(value ? value : "");
}
// Only the exact text "true" is true.
bool flag(const TiXmlElement& e, const char* name) {
  const char* value = e.Attribute(name);
  // The null test must come first, since a std::string cannot be built from a null pointer.
  return value && std::string(value) == "true";
}

// Calls visit(child) for every child element of that exact name, in order.
template <class Visit>
void each(const TiXmlElement& parent, const char* name, Visit visit) {
  // Goes through direct children only; those of other names are passed over.
  for (const TiXmlElement* child = parent.FirstChildElement(); child; child = child->NextSiblingElement()) {
    if (child->ValueStr() == name) visit(*child);
  }
}

}  // namespace

// Reads the file in one pass and hangs each record on its owner, so that clear() can free it. The
// early returns all come before the first record is made, which is why they leave the data empty
// without any clean-up.
void swtAnimationData::loadFromXML(const swtString& path) {
  // Set before anything can fail, so getFileName() gives the path even when the data stays empty.
  mFileName = path;
  if (!QL51::TFile::Exists(path)) {
    QL51::zvWriteWarning(QL51::str::getFormatted("animation file %s not found; it has no animations", path));
    return;
  }
  // The loader reports text it refuses or cannot parse.
  TiXmlDocument document;
  if (!QL51::zvLoadXmlFile(document, path, QL51::zvWriteWarning)) return;
  const TiXmlElement* root = document.FirstChildElement("animations");
  if (!root) {
    QL51::zvWriteWarning(
        QL51::str::getFormatted("animation file %s has no \"animations\" element; it has no animations", path));
    return;
  }
  const std::string file = path.get_utf8();
  const size_t slash = file.rfind('/');
  // Texture-group files are named relative to the animation file's own folder. The slash is kept
  // for joining: "gpx/a/b.ani" gives "gpx/a/", and a bare "b.ani" gives an empty folder.
  const swtString folder = slash == std::string::npos ? "" : file.substr(0, slash + 1).c_str();
  int dropped = 0;

  // Children are handled in document order, so an "assets" element must stand before the
  // animations that use its lists.
  for (const TiXmlElement* child = root->FirstChildElement(); child; child = child->NextSiblingElement()) {
    if (child->ValueStr() == "assets") {
      each(*child, "assetlist", [&](const TiXmlElement& e) {
        ASSETLIST* list = new ASSETLIST();
        list->name = text(e, "name");
        mAssetLists.push_back(list);
        // A list without a "current" attribute starts with group 0, its first.
        mCurrentGroups[list] = integer(e, "current");
        each(e, "assetgroup", [&](const TiXmlElement& g) {
          list->textureGroups.push_back(new swtTextureGroup(folder + text(g, "filename"), text(g, "name")));
        });
      });
    } else if (child->ValueStr() == "animation") {
      const TiXmlElement& e = *child;
      ANIMATION* animation = new ANIMATION();
      animation->name = text(e, "name");
      animation->width = integer(e, "width");
      animation->height = integer(e, "height");
      animation->fps = integer(e, "fps");
      animation->frames = integer(e, "frames");
      // Taken before the push, the size is the position this animation is about to get: 0 for the
      // first, 1 for the second. When a name occurs twice the later animation takes over the name,
      // and the earlier one can be reached only by its index.
      mAnimationIndex[animation->name.get_utf8()] = int32_t(mAnimations.size());
      mAnimations.push_back(animation);
      each(e, "layer", [&](const TiXmlElement& l) {
        LAYER* layer = new LAYER();
        layer->name = text(l, "name");
        layer->visible = flag(l, "visible");
        layer->mask = flag(l, "mask");
        animation->layers.push_back(layer);
        // Every layer gets an entry, whether or not it is a mask.
        mLayerColors[layer] = QL51::TColor(1, 1, 1, 1);
        each(l, "frame", [&](const TiXmlElement& f) {
          FRAME* frame = new FRAME();
          frame->num = integer(f, "num");
          frame->interpolate = flag(f, "interpolate");
          // Key frames stay in the order of the file; they are not sorted by num.
          layer->frames.push_back(frame);
          each(f, "frameasset", [&](const TiXmlElement& a) {
            // Only lists read before the frame asset count.
            ASSETLIST* list = getAssetList(text(a, "assetlist"));
            if (!list) {
              ++dropped;
              // Leaves only this visit, so the frame's remaining assets are still read. A key
              // frame whose assets are all dropped stays in the layer, empty.
              return;
            }
            // Created only once its list is known, so a dropped asset leaves nothing to free.
            // Attributes left out become 0, scale and alpha included: without "sx" the horizontal
            // scale is 0, not 1.
            FRAMEASSET* asset = new FRAMEASSET();
            asset->assetList = list;
            asset->assetId = integer(a, "assetid");
            asset->alpha = integer(a, "alpha");
            asset->x = number(a, "x");
            asset->y = number(a, "y");
            asset->cx = number(a, "cx");
            asset->cy = number(a, "cy");
            asset->sx = number(a, "sx");
            asset->sy = number(a, "sy");
            asset->angle = number(a, "angle");
            asset->fx = flag(a, "fx");
            asset->fy = flag(a, "fy");
            frame->assets.push_back(asset);
          });
        });
      });
    }
  }
  // One line for the whole file: two assets dropped in one layer and one in another are reported
  // as 3.
  if (dropped) {
    QL51::zvWriteWarning(QL51::str::getFormatted(
        "animation file %s: %d frame assets name an asset list not read before them; they are dropped", path, dropped));
  }
}
