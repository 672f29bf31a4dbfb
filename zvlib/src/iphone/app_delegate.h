// The application delegate: builds the window, the GL view and its
// controller, shows the splash and makes the frame controller when launching
// finishes; runs the start-up stages (0 services, 1 the game's start-up, 2
// running); turns the life cycle into engine events and service calls.
#pragma once

#include <future>
#include <memory>

#include "hostkit/application.h"
#include "hostkit/image_view.h"
#include "hostkit/view_controller.h"
#include "hostkit/window.h"

namespace QL51 {
class TBootstrapper;
}

class TAppController;
class TGLView;
class TGLViewController;

class TAppDelegate : public hostkit::ApplicationDelegate {
 public:
  TAppDelegate();
  ~TAppDelegate() override;

  void DidFinishLaunching(hostkit::Application& app) override;
  void DidBecomeActive(hostkit::Application& app) override;
  void WillResignActive(hostkit::Application& app) override;
  void DidReceiveMemoryWarning(hostkit::Application& app) override;
  void WillTerminate(hostkit::Application& app) override;

  // Called at the start of every step; whether the step may run a frame.
  bool ContinueInitialization();

  int GetInitializationStage() const { return mInitializationStage; }
  bool IsApplicationActive() const { return mApplicationActive; }
  TAppController* GetAppController() const { return mAppController.get(); }
  TGLView* GetView() const { return mView; }

  // The running application's delegate when it is one of these, else null.
  static TAppDelegate* Current();

 private:
  void AwakeFromNib();
  void SetupViews();
  // Starts reading the splash picture on a thread of its own: reading it
  // needs no GL, so it overlaps the making of the GL view.
  void StartReadingSplash();
  void ShowSplash();

  std::unique_ptr<TAppController> mAppController;
  std::unique_ptr<QL51::TBootstrapper> mBootstrapper;
  bool mDidApplicationFinishLaunching;
  bool mApplicationActive;
  TGLView* mView;
  int mInitializationStage;

  std::unique_ptr<hostkit::Window> mWindow;
  std::unique_ptr<TGLViewController> mController;
  std::unique_ptr<TGLView> mGLView;
  std::unique_ptr<hostkit::View> mContainer;
  std::unique_ptr<hostkit::ViewController> mSplashController;
  std::unique_ptr<hostkit::ImageView> mSplashView;
  std::future<std::shared_ptr<hostkit::Image>> mSplashImage;
};
