#pragma once
// A layered key-frame animation file held in memory: its asset lists (each a
// set of swappable texture groups) and its animations with their layers.
// Only the records are declared here so far; the file readers and the frame
// record belong with the animation player and extend this class.

#include <cstdint>
#include <vector>

#include "razu5/application/swt_string.h"

class swtTextureGroup;

class swtAnimationData {
 public:
  // Defined with the animation readers.
  struct FRAME;

  // The records hold, and free, only their name and list: the groups,
  // layers and frames they point to are freed by the animation data.
  struct ASSETLIST {
    swtString name;
    std::vector<swtTextureGroup*> textureGroups;
  };

  struct LAYER {
    swtString name;
    bool visible = false;
    // The layer can be tinted.
    bool mask = false;
    std::vector<FRAME*> frames;
  };

  struct ANIMATION {
    swtString name;
    int32_t width = 0;
    int32_t height = 0;
    int32_t fps = 0;
    int32_t frames = 0;
    std::vector<LAYER*> layers;
  };
};
