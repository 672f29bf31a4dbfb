// A layered key-frame animation written as the XML ".ani" (with one
// texture-group file per group) and as the binary ".anibin" from one
// description, with the sheets the groups cut up. The XML form writes the
// vertical flip of a frame asset as the attribute "fy". The binary form has
// no starting group per list: both forms agree when every list starts at
// group 0. Lengths are written as given; the binary reader converts them by
// the folder the file is read from.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "anim/texture_group_writer.h"

namespace zvanim {

struct LayeredFrameAsset {
  std::string list;
  int assetId = 0;
  float x = 0, y = 0, cx = 0, cy = 0, sx = 1, sy = 1, angle = 0;
  int alpha = 255;
  bool fx = false, fy = false;
};

struct LayeredKeyFrame {
  int num = 0;
  bool interpolate = false;
  std::vector<LayeredFrameAsset> assets;
};

struct LayeredLayer {
  std::string name;
  bool visible = true, mask = false;
  std::vector<LayeredKeyFrame> frames;
};

struct LayeredAnimation {
  std::string name;
  int width = 0, height = 0, fps = 0, frames = 0;
  std::vector<LayeredLayer> layers;
};

struct LayeredGroup {
  std::string name;
  // The group file the XML form names, beside the ".ani".
  std::string file;
  // The texture's asset name, its sheet and its images.
  TextureGroupModel images;
};

struct LayeredAssetList {
  std::string name;
  // The starting group; the XML form only.
  int current = 0;
  std::vector<LayeredGroup> groups;
};

struct LayeredAnimModel {
  std::vector<LayeredAssetList> lists;
  std::vector<LayeredAnimation> animations;
};

std::string WriteLayeredAni(const LayeredAnimModel& model);
std::string WriteLayeredAnibin(const LayeredAnimModel& model);

// A sample: a clapperboard whose striped arm (a mask layer, so it can be
// tinted) swings open and shut over its slate, in two looks ("day" and
// "night") of one asset list; animations "clap" (12 frames at 24 fps,
// interpolated) and "rest" (one still frame).
LayeredAnimModel ClapperModel();

}  // namespace zvanim
