// Writers of the three animated-texture file forms from one model, and the
// model of the sample bundle's walking figure with its sprite sheet. The
// generator and the tests share them, so the forms can be compared frame
// by frame after the engine's readers have read them back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "zv/animated_texture.h"

namespace zvanim {

struct TimelineModel {
  std::string name;
  int frameTime = 0;
  // Jump arguments as written (a name or an index), not yet resolved.
  std::vector<QL51::T2dKeyFrame> keyframes;
};

struct AnimModel {
  std::string name, source, image, mask;
  int regX = 0, regY = 0, width = 0, height = 0;
  std::vector<QL51::TAnimationFrame> frames;
  std::vector<TimelineModel> timelines;
};

// The text with XML's special characters as entities, for attribute values.
std::string XmlEscape(const std::string& text);
// Nine significant digits, which read back as the same float.
std::string XmlFloat(float value);
// "true" or "false".
std::string XmlBool(bool value);

std::string WriteXml(const AnimModel& model);
std::string WriteAni(const AnimModel& model);
// Versions 0 and 1 carry no frame alphas; 1 adds four floats after the
// image size; 2 and later carry one alpha per frame.
std::string WriteAnm(const AnimModel& model, int version, bool withScript = false);

// The walking figure: four frames of 32 x 48 in one 128 x 48 sheet, each
// with a head of its own colour, registered at the feet; timelines "walk"
// (looping) and "stand" (paused).
AnimModel WalkModel(const std::string& imageName);
// The sheet as 0xAARRGGBB words, rows from the top.
std::vector<uint32_t> WalkSheet(int* width, int* height);
// The head colour of frame i (0xAARRGGBB).
uint32_t WalkHeadColour(int frame);

}  // namespace zvanim
