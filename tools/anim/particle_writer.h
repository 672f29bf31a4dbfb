// The particle-system file (root "parsys" with its emitters) from one
// description, in the file's own units: lengths in game units, rotations
// in degrees, times in milliseconds, colours 0 to 1. Every element is
// written, so the description is the whole definition.
#pragma once

#include <string>
#include <vector>

namespace zvanim {

struct ParticleVec {
  float x = 0, y = 0, z = 0;
};

struct ParticleRange {
  ParticleVec inferior, superior;
};

// The four ranges of a start placement, an initial speed (per second) or an
// acceleration (per second squared).
struct ParticleMotion {
  ParticleRange center, rotate, translate, scale;
};

struct ParticleColour {
  float red = 1, green = 1, blue = 1, alpha = 1;
};

struct EmitterModel {
  std::string name, texture;
  std::string equ = "add", src = "srcalpha", dst = "oneminussrcalpha";
  ParticleVec translate, rotate, center;
  ParticleVec scale{1, 1, 1};
  int count = 0;
  bool folltray = false, elinked = false;
  int cycles = 0;
  // The initlinkstart attributes.
  bool linkCenter = false, linkRotate = false, linkTranslate = false, linkScale = false;
  ParticleColour startInferior, startSuperior, finishInferior, finishSuperior;
  int waitInferior = 0, waitSuperior = 0, lifeInferior = 0, lifeSuperior = 0, fadeInferior = 0, fadeSuperior = 0;
  ParticleMotion position, speed, acceleration;
};

struct ParsysModel {
  std::string name;
  std::string projection = "glortho";
  std::vector<EmitterModel> emitters;
};

std::string WriteParsysXml(const ParsysModel& model);

// A sample effect: warm sparks rising from the system's position and fading
// out, drawn additively from "spark" (a soft white dot, SparkSheet).
ParsysModel SparksModel();
// The spark texture as 0xAARRGGBB words, rows from the top, side x side.
std::vector<uint32_t> SparkSheet(int side);

}  // namespace zvanim
