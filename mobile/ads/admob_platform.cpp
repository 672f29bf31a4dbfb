#include "ads/admob_platform.h"

#include <memory>

#include "ads/admob_view_controllers.h"
#include "hostkit/window.h"
#include "options/options_module.h"
#include "profiles/profiles_module.h"
#include "zv/iphone_display.h"
#include "zv/prefs.h"
#include "zv/sound_manager.h"
#include "zv/window_manager.h"
#include "zv/window_script.h"

namespace {

struct TInterstitialState {
  QL51::str publisherIds[TAdMobPlatform::kIdTypeCount];
  std::vector<QL51::str> testDevices;
  std::shared_ptr<hostkit::AdInterstitial> current;
  std::unique_ptr<AdMobInterstitialViewController> controller;
  // The interstitial last shown and its callback object, kept from the
  // fetch that follows a show until the next such fetch or the release: the
  // ad stays on screen, and tells its callback object when it closes, after
  // the game has asked for the next one.
  std::shared_ptr<hostkit::AdInterstitial> shown;
  std::unique_ptr<AdMobInterstitialViewController> shownController;
  bool showable = false;
  // The music volume when the interstitial went on screen.
  float musicVolume = 1.0f;

  // Each interstitial goes before the callback object it reports to: one
  // still on screen takes its full-screen view off that object's view as
  // it goes. So at the release and at the process's end alike.
  void LetGo() {
    current.reset();
    controller.reset();
    shown.reset();
    shownController.reset();
    showable = false;
  }
  ~TInterstitialState() { LetGo(); }
};

TInterstitialState& State() {
  static TInterstitialState state;
  return state;
}

// Whether the current profile keeps its music muted.
bool ProfileMutesMusic() {
  TProfilesModule* profiles = TProfilesModule::GetInstance();
  if (!profiles) return false;
  QL51::TPrefsBase& prefs = profiles->GetPrefs();
  const int user = prefs.GetInt(TProfilesModule::kCurrentUser, -1, -1);
  return prefs.GetInt(TOptionsModule::kMusicMute, 0, user) == 1;
}

// The music group's own volume (the manager answers it times the master).
float MusicGroupVolume(const QL51::TSoundManager& sounds) {
  const float master = sounds.GetVolume(-1);
  return master > 0 ? sounds.GetVolume(TOptionsModule::kMusicGroup) / master : 1.0f;
}

}  // namespace

void TAdMobPlatform::SetPublisherID(const QL51::str& id, EADMOB_ID_TYPE kind) {
  if (kind >= 0 && kind < kIdTypeCount) State().publisherIds[kind] = id;
}

QL51::str TAdMobPlatform::GetPublisherId(EADMOB_ID_TYPE kind) {
  return kind >= 0 && kind < kIdTypeCount ? State().publisherIds[kind] : QL51::str();
}

void TAdMobPlatform::SetTestDevices(const std::vector<QL51::str>& devices) { State().testDevices = devices; }

const std::vector<QL51::str>& TAdMobPlatform::GetTestDevices() { return State().testDevices; }

void TAdMobPlatform::FetchInterstitialAd() {
  TInterstitialState& state = State();
  if (state.showable) return;
  if (state.current && state.current->IsShowing()) {
    // An earlier shown one has closed by now: it and its callback object go.
    state.shown = std::move(state.current);
    state.shownController = std::move(state.controller);
  }
  // The interstitial goes before the callback object it reports to.
  state.current.reset();
  state.controller.reset(new AdMobInterstitialViewController());
  state.current = hostkit::AdInterstitial::RequestWithEventCode(1, state.controller.get(), state.controller.get());
}

bool TAdMobPlatform::ShowInterstitial() {
  TInterstitialState& state = State();
  if (!state.showable) return false;
  if (!state.current || !state.current->IsReady()) {
    state.showable = false;
    return false;
  }
  QL51::TSoundManager* sounds = QL51::TSoundManager::GetInstance();
  if (sounds) {
    state.musicVolume = MusicGroupVolume(*sounds);
    sounds->SetTypeVolume(TOptionsModule::kMusicGroup, 0.0f);
  }
  state.current->Show();
  state.showable = false;
  return true;
}

bool TAdMobPlatform::IsShowable() { return State().showable; }

bool TAdMobPlatform::InterstitialOnScreen() {
  // The one shown last is the current one until the fetch that follows its
  // show, the shown one after it.
  const TInterstitialState& state = State();
  return (state.current && state.current->IsShowing()) || (state.shown && state.shown->IsShowing());
}

hostkit::AdInterstitial* TAdMobPlatform::GetCurrentInterstitial() { return State().current.get(); }

void TAdMobPlatform::Release() { State().LetGo(); }

void TAdMobPlatform::InterstitialReceived(const hostkit::AdInterstitial& ad) {
  if (&ad == State().current.get()) State().showable = true;
}

void TAdMobPlatform::InterstitialFailed() { State().showable = false; }

void TAdMobPlatform::InterstitialWillDisappear() {
  QL51::TSoundManager* sounds = QL51::TSoundManager::GetInstance();
  if (sounds && !ProfileMutesMusic()) sounds->SetTypeVolume(TOptionsModule::kMusicGroup, State().musicVolume);
  QL51::TWindowManager* manager = QL51::TWindowManager::GetInstance();
  if (QL51::TWindowScript* script = manager ? manager->GetScript() : nullptr) {
    // The network calls back outside the game's frame and events: the
    // script may draw or load pictures (a screen it opens), which wants
    // the game's GL context, as the frame and events have it.
    TIPhoneDisplay::MakeGLContextCurrent();
    script->DoLuaString("admobInterstitialFinishCallback();");
    TIPhoneDisplay::ReleaseCurrentGLContext();
  }
}

void TAdMobPlatform::InterstitialGone(const hostkit::AdInterstitial& ad) {
  if (&ad == State().current.get()) State().showable = false;
  // The game's view comes back to the front, so that touches reach it again.
  hostkit::Window* key = hostkit::Window::Key();
  hostkit::ViewController* root = key ? key->RootViewController() : nullptr;
  hostkit::View* view = root ? root->GetView() : nullptr;
  if (view && view->Superview()) view->Superview()->BringSubviewToFront(view);
}
