// A container file is the asset that stands for one 3D file (a model
// container ".p3d" or a scene-interchange document ".dae"): processing it
// fills its lists of cameras, meshes, models and 3D animations, which keep
// those members alive. Members are found by their own names here, and by
// container-qualified names (the container's base name, "<", the member's
// own name, ">") in the asset manager.
#pragma once

#include <boost/shared_ptr.hpp>

#include "zv/animation.h"
#include "zv/asset.h"
#include "zv/camera.h"
#include "zv/link_list.h"
#include "zv/list.h"
#include "zv/mesh.h"
#include "zv/model.h"
#include "zv/str.h"

namespace QL51 {

class TContainerFile : public TAsset {
  ZV_CLASS_IDENTITY(TContainerFile)

 public:
  typedef TZvList<boost::shared_ptr<TCamera>> TCameraList;
  typedef TZvList<boost::shared_ptr<TMesh>> TMeshList;
  typedef TZvList<boost::shared_ptr<TModel>> TModelList;
  typedef TZvList<boost::shared_ptr<TAnimation>> TAnimationList;

  // The container registered under the name, else a new one made by the
  // name (".p3d" anywhere in it makes a model container, else ".dae" a
  // scene-interchange document, else the asset manager loads the name),
  // registered under the name and processed. Empty when the name holds
  // another kind of asset or nothing can be made.
  static boost::shared_ptr<TContainerFile> Get(const str& name, bool loadNow);
  // The text before the last "<"; the whole name when it has none.
  static str GetContainerName(const str& name);
  // The text between the last "<" and the last ">"; empty when the name has
  // no "<" or no ">" follows it.
  static str GetContainedName(const str& name);

  // The container's asset name.
  virtual str GetName() const = 0;
  // The member lists, the container processed first if it has not been.
  virtual TCameraList& GetCameras() = 0;
  virtual TMeshList& GetMeshes() = 0;
  virtual TModelList& GetModels() = 0;
  virtual TAnimationList& GetAnimations() = 0;

  // The first member of the list whose own name equals `name` byte for
  // byte; empty when none does. These take the member's own name, not the
  // container-qualified one.
  virtual boost::shared_ptr<TCamera> GetCamera(const str& name);
  virtual boost::shared_ptr<TMesh> GetMesh(const str& name);
  virtual boost::shared_ptr<TModel> GetModel(const str& name);
  virtual boost::shared_ptr<TAnimation> GetAnimation(const str& name);
  // The cameras, then the meshes, models and animations, searched as above.
  virtual boost::shared_ptr<TAsset> GetAsset(const str& name);

  // The asset manager hands over the member part of a name as it stands
  // ("<seat>"); the member is the one bearing the name within it.
  bool IsContainer() const override { return true; }
  boost::shared_ptr<TAsset> GetMemberAsset(const str& member) override;
};

// The container with its four lists; the concrete containers add their name
// and their processing.
class TContainerFileImpl : public TContainerFile {
  ZV_CLASS_IDENTITY(TContainerFileImpl)

 public:
  ~TContainerFileImpl() override;

  TCameraList& GetCameras() override;
  TMeshList& GetMeshes() override;
  TModelList& GetModels() override;
  TAnimationList& GetAnimations() override;

  // The asset name without its options, its member part and a final ".dae"
  // or ".p3d" (exact case), worked out afresh on every call.
  str GetBaseName() const;
  // Registers every member, cameras first, under its container-qualified
  // name; a later member replaces an earlier one of the same name.
  void RegisterAssetsWithManager();

 protected:
  TContainerFileImpl() = default;
  // Loads the container at once while it has not been processed.
  void LoadIfNotLoaded();

  TZvLinkList<boost::shared_ptr<TCamera>> mCameras;
  TZvLinkList<boost::shared_ptr<TMesh>> mMeshes;
  TZvLinkList<boost::shared_ptr<TModel>> mModels;
  TZvLinkList<boost::shared_ptr<TAnimation>> mAnimations;
};

}  // namespace QL51
