// The ad window's banner and the interstitials on hostkit's null ad client,
// with a key window over the game's view, the display turned as the game
// turns it, the engine's sound groups and the profiles module: what is
// requested, where the banner goes and when it goes away, and the music
// while an interstitial is on screen.
#include "ads/ad_window.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ads/admob_platform.h"
#include "ads/admob_window_data.h"
#include "hostkit/ad_network.h"
#include "hostkit/gl_context.h"
#include "hostkit/screen.h"
#include "hostkit/window.h"
#include "iphone/gl_view.h"
#include "options/options_module.h"
#include "profiles/profiles_module.h"
#include "support/debug_capture.h"
#include "support/engine_services.h"
#include "zv/iphone_display.h"
#include "zv/modal_window.h"
#include "zv/platform.h"
#include "zv/prefs.h"
#include "zv/sound_manager.h"
#include "zv/window_manager.h"

namespace {

using hostkit::AdNetwork;
using QL51::THandheldPlatform;

// SetUp builds the services, the host window with its views and the display, in that order, and
// TearDown takes them down again. A test plays two parts: it calls the ad code as the game would,
// then answers for the network through AdNetwork's Deliver, Open and Close calls, so an ad
// arrives, fails or closes at a known point in the test.
class AdTest : public testing::Test {
 protected:
  void SetUp() override {
    // The key goes into the configuration before the services exist, so code that reads it while
    // they start finds it.
    QL51::TPlatform::SetConfig("encryptionkey", "ad test key");
    services.reset(new zvtest::EngineServices(zvtest::EngineServices::kAllServices));
    manager = QL51::TWindowManager::GetInstance();
    sounds = QL51::TSoundManager::GetInstance();
    ASSERT_TRUE(manager && sounds);
    TAdWindow::Register();
    // The two kinds get different ids, so a request's publisherId tells which kind was asked for.
    TAdMobPlatform::SetPublisherID("0123456789abcde", TAdMobPlatform::kBannerId);
    TAdMobPlatform::SetPublisherID("edcba9876543210", TAdMobPlatform::kInterstitialId);
    TAdMobPlatform::SetTestDevices({"Simulator", "0123456789012345678901234567890123456789"});
    // The log is static and shared by the tests of one process; the counts below rely on it
    // starting empty.
    AdNetwork::ClearRequests();

    // The game's window: a root view controller with its view.
    window.reset(new hostkit::Window(hostkit::MakeRect(0, 0, 480, 320)));
    root.reset(new hostkit::ViewController());
    rootView.reset(new hostkit::View(hostkit::MakeRect(0, 0, 480, 320)));
    root->SetView(rootView.get());
    window->SetRootViewController(root.get());
    window->MakeKeyAndVisible();
    // The display and the GL view, as the application makes them.
    TDisplay::CreateInstance();
    view = TGLView::Create(hostkit::Screen::Main().Bounds());
    ASSERT_TRUE(view);
    view->AwakeFromNib();

    // Ad windows are made as children of this modal. It is handed to the manager here, and the
    // fixture keeps a plain pointer that it never deletes.
    modal = new QL51::TModalWindow();
    manager->PushModal(modal);
  }
  void TearDown() override {
    // The ad objects go first, while the window manager, the sounds and the host views they work
    // with are still there.
    TAdMobPlatform::Release();
    TProfilesModule::Destroy();
    manager->BeginShutdown();
    manager->ClearDestroyedWindows();
    // The window was given a plain pointer to the controller, and the controller one to the view,
    // so they are released from the outside in and none is left pointing at a deleted object.
    window.reset();
    root.reset();
    rootView.reset();
    view.reset();
    TDisplay::DestroyInstance();
    hostkit::GLContext::SetCurrent(nullptr);
    hostkit::Screen::Main().Close();
    services.reset();
    // The configuration is static too: without this, a banner setting of "1" would carry over into
    // the next test.
    QL51::TPlatform::SetConfig("admobbanner", "");
  }

  // The display turned as the game turns it: orientation 1 for a screen
  // held sideways (320 points high).
  void TurnDisplay(int orientation) {
    // The mode stays 960 by 640 pixels for both orientations; only the last argument differs. The
    // assertion below ends this helper alone, so the calling test runs on after a failure here.
    THandheldPlatform::GetInstance()->SetDisplay(
        THandheldPlatform::TDisplayMode(QL51::TPlatform::TDisplayMode(960, 640, 0, true, false), 0, orientation));
    ASSERT_EQ(THandheldPlatform::GetInstance()->GetDisplay().orientation, orientation);
  }

  TAdWindow* MakeAdWindow() {
    // The window is made through a script, then looked up by its name. If the script made none,
    // the null is passed on instead of being cast.
    manager->DoLuaString(modal, "MakeDialog { AdWindow { name = 'ads', x = 0, y = 0, w = 320, h = 48 } }");
    QL51::TWindow* made = modal->GetChildWindow("ads", 1);
    return made ? made->GetCast<TAdWindow>() : nullptr;
  }
  // The cast is unchecked, so the window must be one whose data really is a TAdMobWindowData, as
  // with those from MakeAdWindow.
  TAdMobWindowData* Data(TAdWindow* ads) { return static_cast<TAdMobWindowData*>(ads->GetData()); }
  void DestroyAdWindow(TAdWindow* ads) {
    // Detached from its parent before it is deleted, so that the modal does not keep a deleted
    // child.
    modal->OrphanChild(ads);
    delete ads;
  }
  float Music() { return sounds->GetVolume(TOptionsModule::kMusicGroup); }
  void DefineFinishCallback() {
    // The ad code finds the callback by its global name. Defining it sets the counter back to 0,
    // so call this before the first show.
    manager->GetScript()->DoLuaString(
        "gFinished = 0 function admobInterstitialFinishCallback() gFinished = gFinished + 1 end");
  }
  int Finished() { return static_cast<int>(manager->GetScript()->GetGlobalNumber("gFinished")); }

  std::unique_ptr<zvtest::EngineServices> services;
  // These three are borrowed pointers, while the unique_ptr members are owned and reset by hand in
  // TearDown, where the order matters.
  QL51::TWindowManager* manager = nullptr;
  QL51::TSoundManager* sounds = nullptr;
  QL51::TModalWindow* modal = nullptr;
  std::unique_ptr<hostkit::Window> window;
  std::unique_ptr<hostkit::ViewController> root;
  std::unique_ptr<hostkit::View> rootView;
  std::unique_ptr<TGLView> view;
};

TEST_F(AdTest, WithTheBannerSettingOffNoBannerIsMade) {
  QL51::TPlatform::SetConfig("admobbanner", "0");
  TAdWindow* ads = MakeAdWindow();
  ASSERT_TRUE(ads);
  // The window and its data still exist with the setting off; the banner alone is missing, and
  // nothing was requested.
  EXPECT_EQ(Data(ads)->GetBanner(), nullptr);
  EXPECT_TRUE(AdNetwork::Requests().empty());
  EXPECT_TRUE(AdNetwork::Banners().empty());
}

TEST_F(AdTest, TheBannerLiesAlongTheBottomOfTheScreenAsItIsHeld) {
  QL51::TPlatform::SetConfig("admobbanner", "1");
  const struct {
    int orientation;
    float y;
  } cases[] = {{1, 272}, {0, 432}};
  // The expected y is the screen's height in points less the banner's 48: held sideways 320 - 48 =
  // 272, upright 480 - 48 = 432.
  for (const auto& c : cases) {
    TurnDisplay(c.orientation);
    AdNetwork::ClearRequests();
    TAdWindow* ads = MakeAdWindow();
    ASSERT_TRUE(ads);
    hostkit::AdBannerView* banner = Data(ads)->GetBanner();
    ASSERT_TRUE(banner);
    const hostkit::Rect frame = banner->Frame();
    EXPECT_EQ(frame.origin.x, 0);
    EXPECT_EQ(frame.origin.y, c.y) << c.orientation;
    EXPECT_EQ(frame.size.width, 320);
    EXPECT_EQ(frame.size.height, 48);
    ASSERT_EQ(AdNetwork::Requests().size(), 1u);
    EXPECT_EQ(AdNetwork::Requests()[0].kind, hostkit::AdRequest::Kind::kBanner);
    EXPECT_EQ(AdNetwork::Requests()[0].publisherId, "0123456789abcde");
    // Both passes name their window 'ads', so the first must be gone before the second is looked
    // up by that name.
    DestroyAdWindow(ads);
  }
}

TEST_F(AdTest, AReceivedBannerJoinsTheGamesViewUntilTheWindowGoes) {
  QL51::TPlatform::SetConfig("admobbanner", "1");
  TAdWindow* ads = MakeAdWindow();
  hostkit::AdBannerView* banner = Data(ads)->GetBanner();
  ASSERT_TRUE(banner);
  EXPECT_EQ(banner->Superview(), nullptr) << "not on screen before an ad arrives";
  AdNetwork::DeliverBanner(*banner, true);
  // The parent is the root view of the key window, not the TGLView made in SetUp.
  EXPECT_EQ(banner->Superview(), rootView.get());

  // Its full-screen view hides it from the window's point of view meanwhile.
  Data(ads)->SetVisible(true);
  // The window was set visible just before, so the change to false can come only from the
  // full-screen view opening.
  AdNetwork::OpenBannerFullScreen(*banner);
  EXPECT_FALSE(Data(ads)->IsVisible());
  AdNetwork::CloseBannerFullScreen(*banner);
  EXPECT_TRUE(Data(ads)->IsVisible());

  DestroyAdWindow(ads);
  EXPECT_TRUE(rootView->Subviews().empty());
  EXPECT_TRUE(AdNetwork::Banners().empty());
}

// Drawn, the window takes its banner along: the banner lies over the
// window's place (pixels, the banner's frame in points) as the window moves.
TEST_F(AdTest, TheBannerRidesOverItsWindowOnceTheWindowIsDrawn) {
  QL51::TPlatform::SetConfig("admobbanner", "1");
  TurnDisplay(1);
  TAdWindow* ads = MakeAdWindow();
  hostkit::AdBannerView* banner = Data(ads)->GetBanner();
  ASSERT_TRUE(banner);
  AdNetwork::DeliverBanner(*banner, true);
  // Window positions are in pixels and banner frames in points; dividing by this scale turns one
  // into the other.
  const float scale = THandheldPlatform::GetInstance()->GetDeviceScale();
  float before = 272;
  for (const int y : {900, 640, 544}) {
    ads->SetWindowPos(20, y);
    // Moving the window leaves the banner where the last pass put it: 272 from its creation in the
    // first pass, 900 / scale in the second. Draw is what carries the new place over.
    EXPECT_EQ(banner->Frame().origin.y, before) << "not before the window is drawn";
    ads->Draw();
    before = y / scale;
    EXPECT_EQ(banner->Frame().origin.x, 20 / scale) << y;
    EXPECT_EQ(banner->Frame().origin.y, y / scale) << y;
    EXPECT_EQ(banner->Frame().size.width, 320);
    EXPECT_EQ(banner->Frame().size.height, 48);
  }
  DestroyAdWindow(ads);
}

TEST_F(AdTest, AFailedBannerIsRemovedWithItsLineAndNotAskedForAgain) {
  QL51::TPlatform::SetConfig("admobbanner", "1");
  TAdWindow* ads = MakeAdWindow();
  hostkit::AdBannerView* banner = Data(ads)->GetBanner();
  ASSERT_TRUE(banner);
  // A first ad is delivered so that the failure meets a banner already on screen. The capture
  // starts after it and so holds the failure's line alone.
  AdNetwork::DeliverBanner(*banner, true);
  zvtest::DebugCapture capture;
  AdNetwork::DeliverBanner(*banner, false);
  EXPECT_EQ(capture.Lines(), std::vector<std::string>{"Failed to receive ad-mob ad."});
  EXPECT_EQ(Data(ads)->GetBanner(), nullptr);
  EXPECT_TRUE(rootView->Subviews().empty());
  EXPECT_TRUE(AdNetwork::Banners().empty());
  // Still the one request from creating the window: a failure does not start another.
  EXPECT_EQ(AdNetwork::Requests().size(), 1u);
}

TEST_F(AdTest, AShowBeforeAnyInterstitialArrivedIsFalseAndKeepsTheMusic) {
  sounds->SetTypeVolume(TOptionsModule::kMusicGroup, 0.6f);
  // Three cases give false: nothing requested, requested but not arrived, and, at the end, a
  // request that failed.
  EXPECT_FALSE(TAdMobPlatform::ShowInterstitial());
  TAdMobPlatform::FetchInterstitialAd();
  EXPECT_FALSE(TAdMobPlatform::ShowInterstitial()) << "requested, not arrived";
  EXPECT_FLOAT_EQ(Music(), 0.6f);

  // One fetch made one request, so the refused shows asked for nothing themselves.
  ASSERT_EQ(AdNetwork::Requests().size(), 1u);
  const hostkit::AdRequest& request = AdNetwork::Requests()[0];
  EXPECT_EQ(request.kind, hostkit::AdRequest::Kind::kInterstitial);
  EXPECT_EQ(request.eventCode, 1);
  EXPECT_EQ(request.publisherId, "edcba9876543210");
  EXPECT_EQ(request.testDevices, (std::vector<std::string>{"Simulator", "0123456789012345678901234567890123456789"}));
  EXPECT_EQ(request.testAdAction, "video_int");

  AdNetwork::DeliverInterstitial(*TAdMobPlatform::GetCurrentInterstitial(), false);
  EXPECT_FALSE(TAdMobPlatform::IsShowable());
  EXPECT_FALSE(TAdMobPlatform::ShowInterstitial());
}

TEST_F(AdTest, AnInterstitialMutesTheMusicWhileOnScreenAndGivesItsVolumeBack) {
  DefineFinishCallback();
  // A volume other than 1 lets the check after closing tell a restored volume from one simply set
  // to full.
  sounds->SetTypeVolume(TOptionsModule::kMusicGroup, 0.6f);
  TAdMobPlatform::FetchInterstitialAd();
  hostkit::AdInterstitial* ad = TAdMobPlatform::GetCurrentInterstitial();
  AdNetwork::DeliverInterstitial(*ad, true);
  EXPECT_TRUE(TAdMobPlatform::IsShowable());
  ASSERT_TRUE(TAdMobPlatform::ShowInterstitial());
  EXPECT_EQ(Music(), 0.0f);
  EXPECT_TRUE(ad->IsShowing());
  // An interstitial can be shown once: from the moment it is on screen it no longer counts as
  // ready.
  EXPECT_FALSE(TAdMobPlatform::IsShowable());

  AdNetwork::CloseInterstitial(*ad);
  EXPECT_FLOAT_EQ(Music(), 0.6f) << "the volume from before the show, not full volume";
  EXPECT_EQ(Finished(), 1);
  EXPECT_FALSE(ad->IsShowing());
  // The game's view is in front again.
  EXPECT_EQ(window->Subviews().back(), rootView.get());
}

TEST_F(AdTest, AProfileThatMutesMusicKeepsItMutedAfterAnInterstitial) {
  DefineFinishCallback();
  ASSERT_TRUE(TProfilesModule::Create());
  // The mute is stored before the user is created, and by the time the user exists the music is at
  // 0. The volume noted before the show is then 0 as well, and that is what closing gives back.
  TProfilesModule::GetInstance()->GetPrefs().SetInt(TOptionsModule::kMusicMute, 1, -1, true);
  TProfilesModule::GetInstance()->CreateNewUser("Ann");
  ASSERT_EQ(Music(), 0.0f);
  TAdMobPlatform::FetchInterstitialAd();
  AdNetwork::DeliverInterstitial(*TAdMobPlatform::GetCurrentInterstitial(), true);
  ASSERT_TRUE(TAdMobPlatform::ShowInterstitial());
  AdNetwork::CloseInterstitial(*TAdMobPlatform::GetCurrentInterstitial());
  EXPECT_EQ(Music(), 0.0f);
  EXPECT_EQ(Finished(), 1);
}

TEST_F(AdTest, ASecondFetchReplacesARequestUnlessOneArrivedAlready) {
  TAdMobPlatform::FetchInterstitialAd();
  TAdMobPlatform::FetchInterstitialAd();
  // Two requests were logged but one object is left, since the second fetch replaced the first
  // while it was still waiting.
  ASSERT_EQ(AdNetwork::Interstitials().size(), 1u) << "the first request was let go";
  EXPECT_EQ(AdNetwork::Requests().size(), 2u);
  hostkit::AdInterstitial* arrived = TAdMobPlatform::GetCurrentInterstitial();
  AdNetwork::DeliverInterstitial(*arrived, true);
  // With an ad arrived and not yet shown, a fetch does nothing: same object, and the count stays
  // at 2.
  TAdMobPlatform::FetchInterstitialAd();
  EXPECT_EQ(TAdMobPlatform::GetCurrentInterstitial(), arrived);
  EXPECT_EQ(AdNetwork::Requests().size(), 2u);
  EXPECT_TRUE(TAdMobPlatform::IsShowable());
}

// The game asks for the next interstitial right after showing one: the one
// on screen stays there, with its callback object, until the player closes
// it, and the next one arrives meanwhile.
TEST_F(AdTest, TheNextFetchLeavesTheInterstitialOnScreenUntilItCloses) {
  DefineFinishCallback();
  sounds->SetTypeVolume(TOptionsModule::kMusicGroup, 0.6f);
  TAdMobPlatform::FetchInterstitialAd();
  hostkit::AdInterstitial* shown = TAdMobPlatform::GetCurrentInterstitial();
  AdNetwork::DeliverInterstitial(*shown, true);
  ASSERT_TRUE(TAdMobPlatform::ShowInterstitial());
  TAdMobPlatform::FetchInterstitialAd();
  // Two objects are alive now, the one on screen and the new request, and the current one is
  // already the new request.
  ASSERT_EQ(AdNetwork::Interstitials().size(), 2u);
  EXPECT_TRUE(shown->IsShowing());
  hostkit::AdInterstitial* next = TAdMobPlatform::GetCurrentInterstitial();
  ASSERT_NE(next, shown);
  AdNetwork::DeliverInterstitial(*next, true);
  // The first ad closes when it is no longer the current one, yet it must still restore the music,
  // run the callback and leave the next ad ready.
  AdNetwork::CloseInterstitial(*shown);
  EXPECT_FLOAT_EQ(Music(), 0.6f);
  EXPECT_EQ(Finished(), 1);
  EXPECT_TRUE(TAdMobPlatform::IsShowable()) << "the next one, arrived while the first was on screen";
  // Shown in turn, then the fetch after it lets the first one go.
  ASSERT_TRUE(TAdMobPlatform::ShowInterstitial());
  TAdMobPlatform::FetchInterstitialAd();
  // Two again, not three: the closed first ad was dropped by this fetch, leaving the one on screen
  // and the new request. The pointer to the one on screen therefore stays valid for the close
  // below.
  EXPECT_EQ(AdNetwork::Interstitials().size(), 2u);
  AdNetwork::CloseInterstitial(*next);
  EXPECT_EQ(Finished(), 2);
}

}  // namespace
