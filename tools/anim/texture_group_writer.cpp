/*
 * Turns one texture-group description into its XML text and its matching pixel sheet. Both walk
 * the same image list in order, but the XML writes rectangles as given while the sheet clips them
 * to its bounds.
 */
#include "anim/texture_group_writer.h"

#include <algorithm>

#include "anim/anim_writers.h"

namespace zvanim {

std::string WriteTextureGroupXml(const TextureGroupModel& model) {
  std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  out += "<images filename=\"" + XmlEscape(model.texture) + "\">\n";
  for (const TextureGroupImage& i : model.images) {
    out += "  <image name=\"" + XmlEscape(i.name) + "\" x=\"" + std::to_string(i.x) + "\" y=\"" +
           std::to_string(i.y) + "\" w=\"" + std::to_string(i.w) + "\" h=\"" + std::to_string(i.h) + "\" cx=\"" +
           std::to_string(i.cx) + "\" cy=\"" + std::to_string(i.cy) + "\"/>\n";
  }
  out += "</images>\n";
  return out;
}

std::vector<uint32_t> TextureGroupSheet(const TextureGroupModel& model) {
  // A negative side counts as zero, which gives an empty sheet.
  std::vector<uint32_t> sheet(size_t(std::max(model.sheetWidth, 0)) * size_t(std::max(model.sheetHeight, 0)), 0);
  for (const TextureGroupImage& i : model.images) {
    // Clipping keeps the writes inside the sheet: x = -2 with w = 5 fills columns 0 to 2.
    for (int y = std::max(i.y, 0); y < std::min(i.y + i.h, model.sheetHeight); ++y) {
      for (int x = std::max(i.x, 0); x < std::min(i.x + i.w, model.sheetWidth); ++x) {
        sheet[size_t(y) * size_t(model.sheetWidth) + size_t(x)] = i.colour;
      }
    }
  }
  return sheet;
}

}  // namespace zvanim
