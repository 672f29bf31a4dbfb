// The engine's platform object for tests that need it, without the
// application: in a scratch per-user root and a bundle folder (scratch unless
// given), either the platform object alone over its platform data, or every
// service the bootstrapper assembles. The working folder and hostkit's
// settings are put back when it goes. Header-only: only engine tests, which
// link the engine, include it.
#pragma once

#include <unistd.h>

#include <climits>
#include <functional>
#include <memory>
#include <string>

#include "hostkit/settings.h"
#include "support/test_paths.h"
#include "zv/asset_manager.h"
#include "zv/bootstrapper.h"
#include "zv/platform.h"
#include "zv/platform_data.h"
#include "zv/string_table.h"
#include "zv/window_manager.h"

namespace zvtest {

class EngineServices {
 public:
  enum EMode { kPlatformOnly, kAllServices };

  // Lays out files before the services start: given the per-user root and
  // the bundle folder.
  typedef std::function<void(const std::string& home, const std::string& bundle)> TPrepare;

  explicit EngineServices(EMode mode = kPlatformOnly, TPrepare prepare = TPrepare(),
                          const std::string& bundle = std::string()) {
    char cwd[PATH_MAX];
    if (getcwd(cwd, sizeof cwd)) mCwd = cwd;
    hostkit::Settings::Current() = hostkit::Settings();
    hostkit::Settings::Current().home = mHome.path();
    hostkit::Settings::Current().bundlePath = bundle.empty() ? mBundle.path() : bundle;
    if (prepare) prepare(mHome.path(), hostkit::Settings::Current().bundlePath);
    if (mode == kAllServices) {
      mBootstrapper.reset(new QL51::TBootstrapper());
      mBootstrapper->AssembleServices();
    } else {
      mPlatform = new QL51::TPlatform(new QL51::TPlatformData(
          new QL51::TWindowManager(), new QL51::TAssetManager(), new QL51::TStringTable()));
    }
  }

  ~EngineServices() {
    if (mBootstrapper) {
      mBootstrapper->DestroyServices();
    } else {
      delete mPlatform;
    }
    if (!mCwd.empty() && chdir(mCwd.c_str()) != 0) mCwd.clear();
    hostkit::Settings::Current() = hostkit::Settings();
  }

  EngineServices(const EngineServices&) = delete;
  EngineServices& operator=(const EngineServices&) = delete;

  const std::string& Home() const { return mHome.path(); }
  // The Documents folder behind "user:".
  std::string UserDir() const { return mHome.path() + "/Documents"; }

 private:
  TempDir mHome;
  TempDir mBundle;
  std::string mCwd;
  std::unique_ptr<QL51::TBootstrapper> mBootstrapper;
  QL51::TPlatform* mPlatform = nullptr;
};

}  // namespace zvtest
