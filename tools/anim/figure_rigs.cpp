/*
 * Turns a figure's look into packed picture sheets and a layered animation whose key frames place
 * the pictures. The clips from MakeRig are first reduced to lists of distinct pictures, then each
 * list is packed and described as a texture group, and last the clips' keys are rewritten to point
 * into the lists. These steps share one numbering: a picture's index in its list is also its index
 * in the group's images and the asset id a key carries, so the order must survive each step.
 */
#include "anim/figure_rigs.h"

#include <algorithm>

#include "anim/shelf_packing.h"

namespace zvanim {

RiggedSheet PackPictures(const std::string& texture, const std::vector<RigPicture>& pictures, float pixels) {
  std::vector<std::pair<int, int>> sizes;
  for (const RigPicture& p : pictures) sizes.emplace_back(p.w, p.h);
  const ShelfPacking packing = PackShelves(sizes, pixels, true, kPartGutter);
  RiggedSheet sheet;
  sheet.texture = texture;
  sheet.width = packing.width;
  sheet.height = packing.height;
  for (size_t i = 0; i < pictures.size(); ++i) {
    // Positions are read back by input index, so `placed` keeps the order of `pictures` however
    // the shelves were filled.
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
    // With a sheet per clip each clip opens its own list, so list l belongs to clip l; otherwise
    // the first clip opens one and the rest share it.
    if (figure.sheetPerClip || listPictures.empty()) listPictures.emplace_back();
    std::vector<RigPicture>& pictures = listPictures.back();
    std::vector<int> indices;
    for (const RigPicture& picture : clip.pictures) {
      const auto found = std::find_if(pictures.begin(), pictures.end(),
                                      [&](const RigPicture& p) { return p.name == picture.name; });
      // Taken before the push, which can invalidate `found`. For a new name the distance equals
      // the current size, the index about to be filled: with three pictures held, it is 3.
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
    // Replaces the sheet name's last six characters, the length of "_sheet", so it depends on how
    // ClipSheetName ends its names.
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
    // The first group is already filled above, so this starts at 1 and does nothing for a look
    // with one group or none.
    for (size_t v = 1; v < looks.groups.size(); ++v) {
      // The same pictures drawn again, found by their names.
      const std::vector<RigClip> again = MakeRig(figure.look, figure.colour, pixels, animations, int(v));
      RiggedSheet drawn = sheet;
      drawn.texture = Stem(BaseName(figure.name)) + "_" + looks.groups[v] + "_sheet";
      for (PlacedPicture& placed : drawn.placed) {
        for (const RigClip& clip : again) {
          for (const RigPicture& picture : clip.pictures) {
            // Only the paint changes; size, pivot and place stay those of the first drawing, so
            // the same rectangles and asset ids fit each group.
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
      // The name keeps the rig's numbering though the order is reversed: three layers are written
      // as layer3, layer2, layer1.
      layer.name = "layer" + std::to_string(l + 1);
      for (const RigKey& key : clip.layers[l]) {
        // A key counts within its own clip's pictures, an asset within the list. If the clip's
        // pictures 0 and 1 sit at 4 and 2 there, a key for picture 1 gets id 2.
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
        // For example, a picture 40 high with pivotY 10 gives -10, and a pivot at the middle gives
        // 0.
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

}  // namespace zvanim
