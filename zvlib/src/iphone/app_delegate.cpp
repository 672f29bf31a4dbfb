/*
 * Carries the application from launch to running and keeps the game in step with it afterwards.
 * Launching makes the display, the views and last the frame controller, whose steps call
 * ContinueInitialization until the services are assembled and the game has started. Activation and
 * deactivation before that point only set a flag, and the last start-up stage replays an
 * activation that is still in force. From then on the callbacks reach the game as events sent
 * through the platform data. Termination undoes the start-up in reverse order.
 */
#include "iphone/app_delegate.h"

#include <boost/make_shared.hpp>
#include <thread>

#include "hostkit/bundle.h"
#include "hostkit/gl_context.h"
#include "hostkit/image.h"
#include "hostkit/screen.h"
#include "iphone/app_controller.h"
#include "iphone/gl_view.h"
#include "iphone/gl_view_controller.h"
#include "iphone/render/gl_frame_recorder.h"
#include "iphone/texture/spare_storages.h"
#include "zv/asset_manager.h"
#include "zv/bootstrapper.h"
#include "zv/cached_text_graphic.h"
#include "zv/debug.h"
#include "zv/diagnostic.h"
#include "zv/iphone_display.h"
#include "zv/platform.h"
#include "zv/picture_read_ahead.h"
#include "zv/platform_data.h"
#include "zv/raw_memory_cache.h"
#include "zv/sound_manager.h"
#include "zv/touch_manager.h"
#include "zv/window_manager.h"
#include "zv/window_script.h"

namespace {

QL51::TEvent MakeTEvent(uint32_t type, uint32_t param, QL51::TPoint point, uint32_t flags) {
  return QL51::TEvent(type, param, point, flags);
}

// Null while there is no platform; Send then drops its event, so life cycle callbacks may come
// before the services exist.
QL51::TPlatformData* PlatformData() {
  QL51::TPlatform* platform = QL51::TPlatform::GetInstance();
  return platform ? platform->GetPlatformData() : nullptr;
}

void Send(const QL51::TEvent& event) {
  if (QL51::TPlatformData* data = PlatformData()) data->SendEvent(event);
}

}  // namespace

TAppDelegate::TAppDelegate()
    : mDidApplicationFinishLaunching(false), mApplicationActive(false), mView(nullptr), mInitializationStage(0) {}

// The frame controller goes before the objects its steps use, as it was made with a pointer to
// this delegate. Each view controller goes before the view whose raw pointer it was given. mView
// is only a second pointer to the view that mGLView owns, so it is cleared and not deleted.
TAppDelegate::~TAppDelegate() {
  mView = nullptr;
  mAppController.reset();
  mBootstrapper.reset();
  mSplashController.reset();
  mSplashView.reset();
  mController.reset();
  mGLView.reset();
  mContainer.reset();
  mWindow.reset();
}

TAppDelegate* TAppDelegate::Current() {
  hostkit::Application* app = hostkit::Application::Shared();
  return app ? dynamic_cast<TAppDelegate*>(app->Delegate()) : nullptr;
}

// Puts the start-up back to stage 0 with a fresh bootstrapper and no frame controller. SetupViews
// calls it on both of its paths, before DidFinishLaunching makes the frame controller; a call
// after that would destroy the controller and restart the stages.
void TAppDelegate::AwakeFromNib() {
  // Once: an empty background thread, as the device needs one started before
  // its libraries take locks for threads.
  static bool sThreadStarted = false;
  if (!sThreadStarted) {
    sThreadStarted = true;
    std::thread([] {}).detach();
  }
  mBootstrapper.reset(new QL51::TBootstrapper());
  mApplicationActive = false;
  mDidApplicationFinishLaunching = false;
  mInitializationStage = 0;
  mAppController.reset();
}

// Failure is reported through mGLView: it stays null, and DidFinishLaunching tests it before going
// on.
void TAppDelegate::SetupViews() {
  const hostkit::Rect bounds = hostkit::Screen::Main().Bounds();
  mWindow.reset(new hostkit::Window(bounds));
  mController.reset(new TGLViewController());
  mGLView = TGLView::Create(bounds);
  mContainer.reset(new hostkit::View(bounds));
  if (!mGLView) {
    QL51::zvWriteError("the GL view cannot be made; the application ends");
    AwakeFromNib();
    return;
  }
  // The view must be set before the controller's AwakeFromNib, which looks it up to apply the
  // display mode's transform.
  mController->SetView(mGLView.get());
  mGLView->SetOpaque(true);
  AwakeFromNib();
  mController->AwakeFromNib();
  mGLView->AwakeFromNib();
  mContainer->AddSubview(mGLView.get());
  mWindow->AddSubview(mContainer.get());
  mWindow->SetRootViewController(mController.get());
  mWindow->MakeKeyAndVisible();
  mGLView->SetMultipleTouchEnabled(true);
}

void TAppDelegate::StartReadingSplash() {
  // The names are settled here, on the main thread, which alone reads the
  // configuration and the bundle.
  const bool large = TIPhoneDisplay::GetDeviceResolutionType() == 2;
  const std::string folder = hostkit::Bundle::Main().ResourcePath();
  // The task works on copies of the flag and the folder, so it shares nothing with the main
  // thread. When the large picture is not wanted or cannot be read it takes Default.png, and the
  // result is null when that fails too.
  mSplashImage = std::async(std::launch::async, [large, folder] {
    std::shared_ptr<hostkit::Image> image;
    if (large) image = hostkit::Image::FromFile(folder + "/Default@2x.png");
    if (!image) image = hostkit::Image::FromFile(folder + "/Default.png");
    return image;
  });
}

// Waits for the reading thread if it has not finished. Taking the result empties the future, so a
// second call returns at the first line. Without a picture nothing is presented, and stage 1 then
// finds no modal controller to dismiss.
void TAppDelegate::ShowSplash() {
  if (!mSplashImage.valid()) return;
  const std::shared_ptr<hostkit::Image> image = mSplashImage.get();
  if (!image) return;
  mSplashView.reset(new hostkit::ImageView(image));
  mSplashView->SetFrame(hostkit::Screen::Main().Bounds());
  mSplashController.reset(new hostkit::ViewController());
  mSplashController->SetView(mSplashView.get());
  mController->PresentModalViewController(mSplashController.get(), false);
}

// The display must exist before SetupViews, because the transform is worked out from its mode and
// is skipped without one. The frame controller comes last: making it arms the first step, and that
// step needs the bootstrapper and the views.
void TAppDelegate::DidFinishLaunching(hostkit::Application& app) {
  StartReadingSplash();
  TDisplay::CreateInstance();
  SetupViews();
  if (!mGLView) {
    // A fatal start-up ends with the status of the shell's other fatal paths.
    app.Terminate(255);
    return;
  }
  mView = TGLView::GetInstance();
  ShowSplash();
  mAppController.reset(new TAppController(this));
}

// Does one stage per call. Stage 0 returns false, so its step runs no frame and the game's
// start-up waits for the next step; stage 1 returns true as soon as the game has started.
bool TAppDelegate::ContinueInitialization() {
  switch (mInitializationStage) {
    case 0:
      mBootstrapper->AssembleServices();
      mInitializationStage = 1;
      return false;
    case 1: {
      TRenderView view{mView};
      if (TDisplay* display = TDisplay::GetInstance()) display->PushRenderView(view);
      if (QL51::TPlatformData* data = PlatformData()) data->HandleAppStartup();
      // Must be set before the call below, since DidBecomeActive returns early without it. An
      // activation during launch has only set mApplicationActive, so its event, sound and frame
      // chain are made up for here.
      mDidApplicationFinishLaunching = true;
      if (mApplicationActive) {
        if (hostkit::Application* app = hostkit::Application::Shared()) DidBecomeActive(*app);
      }
      // The splash stays up until the game's start-up has returned. Its controller is freed before
      // the picture view it points to.
      if (mController->ModalViewController()) {
        mGLView->SetNeedsLayout();
        mController->DismissModalViewController(false);
        mGLView->SetNeedsLayout();
        mSplashController.reset();
        mSplashView.reset();
      }
      mInitializationStage = 2;
      return true;
    }
    default:
      return true;
  }
}

// Before start-up ends this only records the state. Afterwards it sets the current display mode
// again, tells the game, resumes the sounds unless the system holds them paused, and arms the
// frame chain last.
void TAppDelegate::DidBecomeActive(hostkit::Application&) {
  mApplicationActive = true;
  if (!mDidApplicationFinishLaunching) return;
  if (TDisplay* display = TDisplay::GetInstance()) display->SetDisplayMode(display->GetDisplayMode());
  Send(MakeTEvent(QL51::TEvent::kActivate, 1, QL51::TPoint(0, 0), 0));
  QL51::TSoundManager* sound = QL51::TSoundManager::GetInstance();
  if (sound && !sound->IsSystemPaused()) sound->PauseAllSounds(false, -1);
  mAppController->SetActive(true);
}

void TAppDelegate::WillResignActive(hostkit::Application&) {
  if (!mDidApplicationFinishLaunching) {
    mApplicationActive = false;
    return;
  }
  // A repeated call stops here, so the game gets one deactivation for each activation.
  if (!mApplicationActive) return;
  mApplicationActive = false;
  QL51::TTouchManager::GetInstance().InvalidateAllTouches();
  QL51::TEvent cancel = MakeTEvent(QL51::TEvent::kTouchList, 0, QL51::TPoint(0, 0), 0);
  cancel.mTouches = boost::make_shared<QL51::TEvent::TTouchList>();
  QL51::TEvent::TTouchInfo touch{0xDADABABA, QL51::TPlatform::GetTime(), QL51::TEvent::kTouchCancelled, 0, 0};
  cancel.mTouches->PushBack(touch);
  Send(cancel);
  QL51::TSoundManager* sound = QL51::TSoundManager::GetInstance();
  if (sound && !sound->IsSystemPaused()) sound->PauseAllSounds(true, -1);
  mAppController->SetActive(false);
  Send(MakeTEvent(QL51::TEvent::kActivate, 0, QL51::TPoint(0, 0), 0));
}

void TAppDelegate::DidReceiveMemoryWarning(hostkit::Application&) {
  static unsigned sLastHandled = 0;
  const unsigned now = QL51::TPlatform::GetTime();
  // The cleaning runs at most once in 2000 ms, while the event below is sent for every warning.
  // Unsigned subtraction keeps the gap right when the clock wraps: from 4294967000 to 1500 it
  // gives 1796, which is still too soon.
  if (now - sLastHandled > 2000) {
    sLastHandled = now;
    TRawMemoryCache::FreeMemory();
    QL51::TCachedTextGraphic::ReleaseCaches();
    // Textures that their files can give back leave GL memory and reload on
    // their next use,
    // so do the pictures kept for screens that open again.
    if (QL51::TAssetManager* assets = QL51::TAssetManager::GetInstance()) {
      assets->ReleaseKept();
      assets->ReleaseAssets();
    }
    // The storages those let go are not kept for the next pictures.
    QL51::TSpareStorages::DeleteAll();
    // Nor are the pictures decoded ahead for the next screen.
    QL51::TPictureReadAhead::DropAll();
    // And the pictures of frames kept under dialogs.
    TIPhoneDisplay::MakeGLContextCurrent();
    // Deleting the kept pictures needs a current context, so it is skipped when none could be made
    // current.
    if (hostkit::GLContext::Current()) QL51::TGlFrameRecorder::Instance().DeleteKept();
    TIPhoneDisplay::ReleaseCurrentGLContext();
    QL51::TWindowManager* manager = QL51::TWindowManager::GetInstance();
    if (manager && manager->GetScript()) manager->GetScript()->CollectGarbage();
  }
  Send(MakeTEvent(QL51::TEvent::kMemoryWarning, 0, QL51::TPoint(0, 0), 0));
}

// The game shuts down while its services still exist, then the services go, and the display, which
// was made first, goes last. The bootstrapper is null if launching never got as far as SetupViews.
void TAppDelegate::WillTerminate(hostkit::Application&) {
  if (QL51::TPlatformData* data = PlatformData()) data->HandleAppShutdown();
  if (mBootstrapper) mBootstrapper->DestroyServices();
  TDisplay::DestroyInstance();
}
