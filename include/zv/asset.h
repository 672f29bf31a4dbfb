// The base of every loadable resource: named, shared, loaded through the
// asset manager, with a load state (0 not processed, 1 loaded, 2 failed).
// Each kind keeps its own name and registers itself with the manager.
#pragma once

#include <boost/enable_shared_from_this.hpp>
#include <boost/shared_ptr.hpp>

#include "zv/class_identity.h"
#include "zv/str.h"

namespace QL51 {

class TAsset : public boost::enable_shared_from_this<TAsset> {
  ZV_ROOT_CLASS_IDENTITY(TAsset)

 public:
  enum ELoadState { kNotLoaded = 0, kLoaded = 1, kFailed = 2 };

  TAsset() : mLoadState(kNotLoaded) {}
  virtual ~TAsset();

  // Drops what can be rebuilt, and rebuilds it.
  virtual void Release() {}
  virtual void Restore() {}
  // The load step: true on success.
  virtual bool Process() { return false; }

  // Container files (3D models) hold member assets named by a "<" part;
  // every other kind holds none.
  virtual bool IsContainer() const { return false; }
  virtual boost::shared_ptr<TAsset> GetMemberAsset(const str& /*member*/) { return boost::shared_ptr<TAsset>(); }

  // The name without its "?" options.
  static str BaseName(const str& name);
  // The base name and the name's options minus those in the comma-separated
  // `flags`, sorted and each once.
  static str RemoveFlags(const str& name, const str& flags);

  // Sets the state to 0 and hands the asset to the manager, which processes
  // it at once whatever `now` says.
  void QueueToLoad(bool now);
  void InternalLoadNow() { QueueToLoad(true); }

  int GetLoadState() const { return mLoadState; }
  void SetLoadState(int state) { mLoadState = state; }

  // Shared ownership of this asset as the target class, or empty.
  template <class Target>
  boost::shared_ptr<Target> GetSharedCast() {
    if (!IsKindOf(Target::ClassId())) return boost::shared_ptr<Target>();
    return boost::static_pointer_cast<Target>(shared_from_this());
  }

 protected:
  int mLoadState;
};

}  // namespace QL51
