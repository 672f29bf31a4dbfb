/*
 * Finds or creates model containers by file name and looks up the cameras, meshes, models and
 * animations inside them. Get returns a container the asset manager already holds, or picks a file
 * class by name, registers the new object and loads or queues it. The list getters load on first
 * use, so a lookup by member name may trigger the whole load. Members are registered under names
 * of the form "base<member>", which the name helpers take apart again.
 */
#include "zv/container_file.h"

#include <string>

#include "core/model/dae_file.h"
#include "core/model/p3d_file.h"
#include "zv/asset_manager.h"

namespace QL51 {

ZV_IMPLEMENT_WIDE_IDENTITY(TContainerFile, TAsset, ZV_OWN_CLASS_ID(TContainerFile))
ZV_IMPLEMENT_WIDE_IDENTITY(TContainerFileImpl, TContainerFile, ZV_OWN_CLASS_ID(TContainerFileImpl))

namespace {

// Matches anywhere in the text, so "tank.p3d?x" and "tank.p3d<Body>" count as well as a plain file
// name.
bool Contains(const str& text, const char* part) { return std::string(text.get_utf8()).find(part) != std::string::npos; }

template <class T>
boost::shared_ptr<T> SearchListForAsset(TZvList<boost::shared_ptr<T>>& list, const str& name) {
  for (auto it = list.GetIter(); it.HasNext();) {
    const boost::shared_ptr<T>& member = it.GetNext();
    // The first match wins, so a later member of the same name in the same list cannot be reached
    // this way.
    if (member && member->GetName() == name) return member;
  }
  return boost::shared_ptr<T>();
}

template <class T>
void RegisterList(TAssetManager* manager, const str& baseName, TZvList<boost::shared_ptr<T>>& list) {
  for (auto it = list.GetIter(); it.HasNext();) {
    const boost::shared_ptr<T>& member = it.GetNext();
    if (member) manager->AddAsset(baseName + "<" + member->GetName() + ">", member, false);
  }
}

}  // namespace

boost::shared_ptr<TContainerFile> TContainerFile::Get(const str& name, bool loadNow) {
  TAssetManager* manager = TAssetManager::GetInstance();
  boost::shared_ptr<TContainerFile> container;
  if (boost::shared_ptr<TAsset> found = manager ? manager->GetAsset(name) : boost::shared_ptr<TAsset>()) {
    container = found->GetSharedCast<TContainerFile>();
    // Only a container not yet started is loaded here; one in any other state is returned as it
    // stands.
    if (container && loadNow && container->GetLoadState() == kNotLoaded) container->InternalLoadNow();
    return container;
  }
  if (Contains(name, ".p3d")) {
    container.reset(new TP3dFile(name));
  } else if (Contains(name, ".dae")) {
    container.reset(new TDaeFile(name));
  } else {
    if (!manager) return container;
    // With neither extension in the name, the choice of class is left to the asset manager, and
    // the result counts only if it is a container.
    if (const boost::shared_ptr<TAsset> loaded = manager->LoadAsset(name, loadNow, false)) {
      container = loaded->GetSharedCast<TContainerFile>();
    }
    if (!container) return container;
  }
  // Registered before loading begins, so a Get for the same name from then on finds this container
  // instead of making a second one.
  if (manager) manager->AddAsset(name, container, false);
  if (container->GetLoadState() != kLoaded) {
    if (loadNow) {
      container->InternalLoadNow();
    } else {
      container->QueueToLoad(false);
    }
  }
  return container;
}

str TContainerFile::GetContainerName(const str& name) {
  const std::string text = name.get_utf8();
  const size_t open = text.rfind('<');
  // "tank<Body>" gives "tank"; a name without a bracket is returned whole.
  return open == std::string::npos ? name : str(text.substr(0, open).c_str());
}

str TContainerFile::GetContainedName(const str& name) {
  const std::string text = name.get_utf8();
  const size_t open = text.rfind('<');
  const size_t close = text.rfind('>');
  // "tank<Body>" gives "Body". Missing or reversed brackets give an empty name.
  if (open == std::string::npos || close == std::string::npos || close < open) return str();
  return str(text.substr(open + 1, close - open - 1).c_str());
}

boost::shared_ptr<TCamera> TContainerFile::GetCamera(const str& name) { return SearchListForAsset(GetCameras(), name); }
boost::shared_ptr<TMesh> TContainerFile::GetMesh(const str& name) { return SearchListForAsset(GetMeshes(), name); }
boost::shared_ptr<TModel> TContainerFile::GetModel(const str& name) { return SearchListForAsset(GetModels(), name); }

boost::shared_ptr<TAnimation> TContainerFile::GetAnimation(const str& name) {
  return SearchListForAsset(GetAnimations(), name);
}

boost::shared_ptr<TAsset> TContainerFile::GetAsset(const str& name) {
  // The order matters when kinds share a name: a camera hides a mesh, a mesh hides a model, and an
  // animation is found last.
  if (boost::shared_ptr<TAsset> camera = GetCamera(name)) return camera;
  if (boost::shared_ptr<TAsset> mesh = GetMesh(name)) return mesh;
  if (boost::shared_ptr<TAsset> model = GetModel(name)) return model;
  return GetAnimation(name);
}

boost::shared_ptr<TAsset> TContainerFile::GetMemberAsset(const str& member) {
  // Accepts both "Body" and "tank<Body>"; the part before the bracket is not compared with this
  // container's name.
  const bool qualified = std::string(member.get_utf8()).find('<') != std::string::npos;
  return GetAsset(qualified ? GetContainedName(member) : member);
}

TContainerFileImpl::~TContainerFileImpl() { Release(); }

void TContainerFileImpl::LoadIfNotLoaded() {
  if (GetLoadState() == kNotLoaded) InternalLoadNow();
}

TContainerFile::TCameraList& TContainerFileImpl::GetCameras() {
  LoadIfNotLoaded();
  return mCameras;
}

TContainerFile::TMeshList& TContainerFileImpl::GetMeshes() {
  LoadIfNotLoaded();
  return mMeshes;
}

TContainerFile::TModelList& TContainerFileImpl::GetModels() {
  LoadIfNotLoaded();
  return mModels;
}

TContainerFile::TAnimationList& TContainerFileImpl::GetAnimations() {
  LoadIfNotLoaded();
  return mAnimations;
}

str TContainerFileImpl::GetBaseName() const {
  std::string base = GetName().get_utf8();
  // Cutting at find is harmless when the character is absent, since substr with npos keeps the
  // whole text. "models/tank.p3d?x<Body>" ends up as "models/tank".
  base = base.substr(0, base.find('?'));
  base = base.substr(0, base.find('<'));
  for (const char* extension : {".dae", ".p3d"}) {
    // The extensions are tried in turn, so "a.p3d.dae" loses both, while "a.dae.p3d" loses only
    // the last.
    if (base.size() >= 4 && base.compare(base.size() - 4, 4, extension) == 0) base.resize(base.size() - 4);
  }
  return str(base.c_str());
}

void TContainerFileImpl::RegisterAssetsWithManager() {
  TAssetManager* manager = TAssetManager::GetInstance();
  if (!manager) return;
  const str base = GetBaseName();
  // The lists are read directly because the getters would start a load if the container were not
  // loaded yet.
  RegisterList(manager, base, mCameras);
  RegisterList(manager, base, mMeshes);
  RegisterList(manager, base, mModels);
  RegisterList(manager, base, mAnimations);
}

}  // namespace QL51
