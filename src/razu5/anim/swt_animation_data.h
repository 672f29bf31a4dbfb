#pragma once
// A layered key-frame animation file held in memory: its asset lists (each a
// set of swappable texture groups cut from one texture) and its animations,
// each a stack of layers whose key frames place sub-images with position,
// pivot, scale, rotation, alpha and flips. Read whole from an XML ".ani" or
// a binary ".anibin" file and shared by reference count among the players
// (swtAnimation) built over it; the last player to let go deletes it.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "razu5/application/swt_string.h"
#include "zv/color.h"

class swtTextureGroup;

class swtAnimationData {
 public:
  struct FRAMEASSET;

  // The records hold, and free, only their name and list: the groups,
  // layers, frames and frame assets they point to are freed by the
  // animation data.
  struct ASSETLIST {
    swtString name;
    std::vector<swtTextureGroup*> textureGroups;
  };

  // One key frame of a layer.
  struct FRAME {
    int32_t num = 0;
    // The frames up to the next key frame blend towards it.
    bool interpolate = false;
    std::vector<FRAMEASSET*> assets;
  };

  // One sub-image placed by a key frame.
  struct FRAMEASSET {
    // One of the data's lists, not owned.
    ASSETLIST* assetList = nullptr;
    // The sub-image's index in the list's texture groups.
    int32_t assetId = 0;
    float x = 0, y = 0;
    // The pivot of rotation and scale.
    float cx = 0, cy = 0;
    float sx = 0, sy = 0;
    // Degrees.
    float angle = 0;
    // 0 to 255.
    int32_t alpha = 0;
    bool fx = false, fy = false;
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

  // ".ani" reads the XML form, ".anibin" the binary form; any other path
  // gives empty data. A file that cannot be read, or a damaged one, gives
  // empty data and a diagnostic line.
  explicit swtAnimationData(const swtString& path);
  virtual ~swtAnimationData();
  swtAnimationData(const swtAnimationData&) = delete;
  swtAnimationData& operator=(const swtAnimationData&) = delete;

  // The first list of exactly that name, or null.
  ASSETLIST* getAssetList(const swtString& name) const;
  void loadFromXML(const swtString& path);
  void loadFromBinary(const swtString& path);

  // The players' hold on the data.
  void addReference() { ++mReferences; }
  // The count left; the caller deletes the data at 0.
  int32_t releaseReference() { return --mReferences; }
  int32_t getReferenceCount() const { return mReferences; }

  const std::map<std::string, int32_t>& animationIndex() const { return mAnimationIndex; }
  const std::vector<ASSETLIST*>& assetLists() const { return mAssetLists; }
  const std::vector<ANIMATION*>& animations() const { return mAnimations; }
  const std::map<const LAYER*, QL51::TColor>& layerColors() const { return mLayerColors; }
  // The texture group each list starts with.
  const std::map<const ASSETLIST*, int32_t>& currentGroups() const { return mCurrentGroups; }
  const swtString& getFileName() const { return mFileName; }

  // The largest ".anibin" file read.
  static const long kMaxBinaryBytes = 64l * 1024 * 1024;

 private:
  // Frees every record: the data is empty again.
  void clear();

  std::map<std::string, int32_t> mAnimationIndex;
  std::vector<ASSETLIST*> mAssetLists;
  std::vector<ANIMATION*> mAnimations;
  std::map<const LAYER*, QL51::TColor> mLayerColors;
  std::map<const ASSETLIST*, int32_t> mCurrentGroups;
  swtString mFileName;
  int32_t mReferences = 0;
};
