// The reader of scene-interchange documents: made over the root element of
// one parsed document, it builds the document's static and skinned meshes,
// the model of its scene and its skeletal animations in three phases
// (geometry; visual scenes with the controllers, skeletons, images, effects
// and materials they reach; animations). The document's arrays and sources
// are read once per id into tables that live as long as the reader.
//
// Matrices keep the layout the document writes: element (r, c) is number
// 4r + c of the sixteen, the column-vector form bones and skins work in.
//
// Input the engine cannot hold (counts beyond the text, indices beyond a
// source, more vertices than 16-bit indices reach in one piece, ...) is
// refused or cut with one diagnostic line; nothing is read outside an array.
#pragma once

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include <tinyxml.h>

#include <boost/shared_ptr.hpp>

#include "zv/animation.h"
#include "zv/camera.h"
#include "zv/effect.h"
#include "zv/link_list.h"
#include "zv/mesh.h"
#include "zv/model.h"
#include "zv/renderer.h"
#include "zv/str.h"
#include "zv/texture.h"
#include "zv/vector_math.h"

namespace QL51 {

class TSkeleton;
class TBone;
struct TAnimationChannel;

class TDAEModelParser {
 public:
  // One mesh as the phases pass it on: the primitive's material symbol (or
  // the material a scene binds to it), the root name of the skeleton of a
  // placed skinned mesh and the id of the node that places it.
  struct TMeshMaterialData {
    TMeshMaterialData(const boost::shared_ptr<TMesh>& m, const str& materialName) : mesh(m), material(materialName) {}
    boost::shared_ptr<TMesh> mesh;
    str material;
    str skeleton;
    str node;
  };

  // The view of one source over its array: element i, component j is value
  // offset + stride * i + components[j]. Reads outside the elements, the
  // named components or the array give a zero value.
  template <class T>
  class ArrayAccessor {
   public:
    ArrayAccessor() = default;
    // Counts beyond what the array holds are cut to its whole elements, with
    // a line naming the document and `sourceId`.
    ArrayAccessor(const TiXmlElement* accessor, const std::vector<T>* array, const str& document = str(),
                  const str& sourceId = str());
    const T& operator()(uint32_t i, uint32_t j) const {
      if (i >= count || j >= components.size()) return Zero();
      return (*data)[offset + size_t(stride) * i + components[j]];
    }
    // The number of named components.
    uint32_t NumComponents() const { return uint32_t(components.size()); }

    const std::vector<T>* data = nullptr;
    uint32_t count = 0;
    uint32_t offset = 0;
    uint32_t stride = 0;
    std::vector<uint32_t> components;

   private:
    static const T& Zero() {
      static const T zero = T();
      return zero;
    }
  };

  // The document-wide tables of arrays (by array id) and sources (by source
  // id). The first array or source of an id wins.
  class StateMaps {
   public:
    // `document` names the document in diagnostic lines.
    explicit StateMaps(const str& document = str()) : mDocument(document) {}

    bool AddFloatArray(const TiXmlElement* element, float scale);
    bool AddIntArray(const TiXmlElement* element);
    bool AddStringArray(const TiXmlElement* element);
    bool AddSource(const TiXmlElement* source);

    const std::vector<float>* GetFloatArrayById(const str& id) const { return GetTArrayById(id, mFloatArrays); }
    const std::vector<int>* GetIntArrayById(const str& id) const { return GetTArrayById(id, mIntArrays); }
    const std::vector<str>* GetStringArrayById(const str& id) const { return GetTArrayById(id, mNameArrays); }
    const ArrayAccessor<float>* GetFloatSourceByName(const str& id) const { return GetTSourceByName(id, mFloatSources); }
    const ArrayAccessor<int>* GetIntSourceByName(const str& id) const { return GetTSourceByName(id, mIntSources); }
    const ArrayAccessor<str>* GetStringSourceByName(const str& id) const {
      return GetTSourceByName(id, mNameSources);
    }
    // The id given to the last add-array call, and the array it found or
    // made (the two other kinds null).
    str GetLastAddedArray(const std::vector<int>** ints, const std::vector<float>** floats,
                          const std::vector<str>** names) const;

   private:
    template <class T>
    static const T* GetTArrayById(const str& id, const std::map<str, T>& map) {
      const auto found = map.find(id);
      return found == map.end() ? nullptr : &found->second;
    }
    template <class T>
    static const T* GetTSourceByName(const str& id, const std::map<str, T>& map) {
      const auto found = map.find(id);
      return found == map.end() ? nullptr : &found->second;
    }
    // Makes `id` the last array id, with the array of that id in `map` (or
    // none) as the last array; true when the array is yet to be read.
    template <class T>
    bool StartArray(const str& id, std::map<str, std::vector<T>>& map, const std::vector<T>*& last);

    str mDocument;
    std::map<str, std::vector<int>> mIntArrays;
    std::map<str, std::vector<float>> mFloatArrays;
    std::map<str, std::vector<str>> mNameArrays;
    std::map<str, ArrayAccessor<float>> mFloatSources;
    std::map<str, ArrayAccessor<int>> mIntSources;
    std::map<str, ArrayAccessor<str>> mNameSources;
    str mLastArrayId;
    const std::vector<int>* mLastIntArray = nullptr;
    const std::vector<float>* mLastFloatArray = nullptr;
    const std::vector<str>* mLastNameArray = nullptr;
  };

  // What a sampler of an effect reads: its texture and modes (-1, which
  // changes nothing in the renderer, for a mode not given).
  struct TextureSampler {
    boost::shared_ptr<TTexture> texture;
    TBasicEffect::EFilteringMode filteringMode = TBasicEffect::EFilteringMode(-1);
    TBasicEffect::ETextureMapMode wrapS = TBasicEffect::ETextureMapMode(-1);
    TBasicEffect::ETextureMapMode wrapT = TBasicEffect::ETextureMapMode(-1);
  };

  // An input of a primitive: its source (null for none) and its offset.
  typedef std::pair<const ArrayAccessor<float>*, uint32_t> TInput;

  // Reads the whole document. An empty texture folder means the folder
  // "textures" beside the document (the base name's folder).
  TDAEModelParser(const str& baseName, TiXmlHandle root, const str& textureFolder);
  ~TDAEModelParser();

  TZvLinkList<boost::shared_ptr<TCamera>> cameras;
  TZvLinkList<boost::shared_ptr<TMesh>> meshes;
  TZvLinkList<boost::shared_ptr<TAnimation>> animations;
  TZvLinkList<boost::shared_ptr<TModel>> models;
  bool success = true;

  float GetUnitScale() const { return mUnitScale; }
  const str& GetTextureFolder() const { return mTextureFolder; }
  StateMaps& GetStateMaps() { return mState; }

  // Shared by the phases.
  bool ParseSource(const TiXmlElement* source);
  const ArrayAccessor<float>* GetFloatSourceFromInput(const TiXmlElement* input) const;
  const ArrayAccessor<str>* GetStringSourceFromInput(const TiXmlElement* input) const;
  // Every element of a source of sixteen named components, translations
  // multiplied by `scale`. A source whose elements are not sixteen named
  // values is refused with a line naming `what`.
  bool ReadMat4s(std::vector<TMat4>& out, const ArrayAccessor<float>& source, float scale, const str& what);

  // Geometry.
  bool ReadAllMeshes();
  bool ParseGeometry(const TiXmlElement* geometry);
  bool ParseMesh(const str& id, const TiXmlElement* mesh);
  const ArrayAccessor<float>* ParseMeshVertices(const TiXmlElement* mesh);
  bool ParseMeshTypeElement(const str& id, const ArrayAccessor<float>* positions, const TiXmlElement* element,
                            TRenderer::EDrawType type);
  bool FindMesh(std::vector<TMeshMaterialData>& out, const str& geometryId) const;

  // Images, effects and materials.
  bool FindMaterial(boost::shared_ptr<TEffect>& out, const str& name);
  bool AddImage(const TiXmlElement* image);
  bool AddEffect(const TiXmlElement* effect);
  bool AddMaterial(const TiXmlElement* material);

  // Skins and skeletons.
  bool FindSkin(std::vector<TMeshMaterialData>& out, const str& controllerId, const str& skeletonRoot);
  bool FindRootSkeletonNode(const TiXmlElement* node, str& rootName, const TiXmlElement* scene);
  bool FindMutualAncestorBone(const TiXmlElement* scene, const str& a, const str& b, str& out);
  bool FindSkeleton(boost::shared_ptr<TSkeleton>& out, const str& rootName);

  // Visual scenes and models.
  bool ReadAllModels();
  bool ParseVisualScene(const TiXmlElement* scene);

  // Animations.
  bool ReadAllAnimations();

 private:
  struct TVertexKey;
  struct TPrimitive;
  struct TAnimationLibrary;

  // Geometry.
  bool AddMesh(const str& id, const TPrimitive& primitive);
  template <class Vert>
  bool AddMeshPieces(const str& id, const TPrimitive& primitive);
  void RegisterMesh(const str& name, const boost::shared_ptr<TMesh>& mesh);

  // Images, effects and materials.
  void ReadMaterialLibraries();
  bool ParseNewParamSurfaces(const TiXmlElement* profile);
  bool ParseNewParamSamplers(const TiXmlElement* profile);
  bool ParseTechnique(const TiXmlElement* profile, const str& effectId);
  bool ReadEffect(const TiXmlElement* shading, const boost::shared_ptr<T3dEffect>& effect);

  // Skins and skeletons.
  bool ParseController(const TiXmlElement* controller);
  bool ParseSkin(const str& controllerId, const TiXmlElement* skin, const TMeshMaterialData& entry);
  // The nodes of one visual scene in document order, each with its parent's
  // place (kTop for a top-level node) and its depth, so that ancestors are
  // found by walking up rather than by searching the scene.
  struct TNodeTree {
    static constexpr uint32_t kTop = 0xFFFFFFFFu;
    void Add(const TiXmlElement* node, uint32_t parent);
    std::vector<uint32_t> parents;
    std::vector<uint32_t> depths;
    std::vector<str> ids;
    std::map<str, uint32_t> placeById;  // the first node of each id
  };
  const TNodeTree& NodeTreeOf(const TiXmlElement* scene);
  bool CreateSkeletonFromNode(boost::shared_ptr<TSkeleton>& out, const str& rootName, const TiXmlElement* element);
  bool CreateSkeletonFromRootNode(boost::shared_ptr<TSkeleton>& out, const TiXmlElement* node, const str& rootName);
  bool AddSkeletonBoneFromNode(std::vector<TBone>& bones, const TiXmlElement* node, uint32_t parent);

  // Visual scenes and models.
  bool ParseNode(const TiXmlElement* node, const str& sceneId, const str& rootName);
  bool ParseMeshInstances(const str& nodeId, const TiXmlElement* instance, const str& rootName,
                          std::vector<TMeshMaterialData>& entries);
  bool MakeModel(const str& sceneId);

  // Animations.
  bool ParseLibraryAnimations(const TiXmlElement* library, TAnimationLibrary& out);
  bool ParseAnimations(const TiXmlElement* animation, std::vector<TAnimationChannel>& channels,
                       std::vector<std::vector<float>>& times, float& duration);

  str mBaseName;
  str mTextureFolder;
  float mUnitScale = 1.0f;
  const TiXmlElement* mRoot;
  StateMaps mState;
  std::map<str, boost::shared_ptr<TTexture>> mTexturesByName;
  std::map<str, boost::shared_ptr<TEffect>> mEffectsByName;
  std::map<str, boost::shared_ptr<TSkeleton>> mSkeletonsByRootName;
  std::map<boost::shared_ptr<TMesh>, std::map<uint32_t, std::vector<uint32_t>>> mVertexListsByMesh;
  std::map<str, std::vector<TMeshMaterialData>> mEntriesByVisualScene;
  std::map<str, std::vector<TMeshMaterialData>> mEntriesByGeometry;
  std::map<str, std::vector<TMeshMaterialData>> mEntriesByController;
  std::map<str, TextureSampler> mSamplersBySid;
  bool mLibrariesRead = false;
  // Made at the first ancestor search in a scene.
  std::map<const TiXmlElement*, TNodeTree> mNodeTreesByScene;
  // By registration base name, the number of names tried for it so far.
  std::map<str, size_t> mRegistrationTries;
  // The keys the animation channels read so far hold.
  size_t mAnimationKeys = 0;
};

}  // namespace QL51
