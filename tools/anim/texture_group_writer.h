// The texture-group file (root "images" naming the texture, one "image"
// element per rectangle with its centre) and the sheet it cuts up, both
// from one description, for the tests and the bundle's layered animations.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zvanim {

struct TextureGroupImage {
  std::string name;
  int x = 0, y = 0, w = 0, h = 0;
  int cx = 0, cy = 0;
  // The colour the sheet shows in the image's rectangle (0xAARRGGBB).
  uint32_t colour = 0xFFFFFFFFu;
};

struct TextureGroupModel {
  // The texture's asset name, written as the root's "filename".
  std::string texture;
  int sheetWidth = 0, sheetHeight = 0;
  std::vector<TextureGroupImage> images;
};

std::string WriteTextureGroupXml(const TextureGroupModel& model);
// The sheet as 0xAARRGGBB words, rows from the top: transparent, with each
// image's rectangle filled in its colour (later images over earlier ones).
std::vector<uint32_t> TextureGroupSheet(const TextureGroupModel& model);

}  // namespace zvanim
