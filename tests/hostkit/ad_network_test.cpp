// The null ad client: what it records of each request, and what a test
// delivers in the network's place reaching the program's callbacks.
#include "hostkit/ad_network.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "hostkit/clock.h"
#include "hostkit/run_loop.h"
#include "hostkit/screen.h"
#include "hostkit/settings.h"
#include "hostkit/view.h"
#include "recording_app.h"

namespace {

using hostkit::AdNetwork;

// Answers the client's questions and writes down what it was told; may let
// go of its banner or interstitial when told it failed.
class Program : public hostkit::AdDelegate, public hostkit::AdInterstitialDelegate {
 public:
  std::string PublisherId() override { return "a1b2c3d4e5f6a7b"; }
  hostkit::ViewController* CurrentViewController() override { return &presenter; }
  std::vector<std::string> TestDevices() override { return {"Simulator"}; }
  std::string TestAdAction() override { return "video_int"; }
  void DidReceiveAd(hostkit::AdBannerView&) override { heard.push_back("banner"); }
  void DidFailToReceiveAd(hostkit::AdBannerView&) override {
    heard.push_back("banner failed");
    banner.reset();
  }
  void WillPresentFullScreenModal() override { heard.push_back("full screen"); }
  void DidDismissFullScreenModal() override { heard.push_back("full screen closed"); }
  void DidReceiveInterstitial(hostkit::AdInterstitial&) override { heard.push_back("interstitial"); }
  void DidFailToReceiveInterstitial(hostkit::AdInterstitial&) override {
    heard.push_back("interstitial failed");
    interstitial.reset();
  }
  void InterstitialWillDisappear(hostkit::AdInterstitial& ad) override {
    heard.push_back(std::string("disappearing") + (presenter.ModalViewController() ? " over the game" : ""));
    EXPECT_TRUE(ad.IsShowing());
  }
  void InterstitialDidDisappear(hostkit::AdInterstitial&) override {
    heard.push_back(std::string("gone") + (presenter.ModalViewController() ? " over the game" : ""));
  }

  hostkit::ViewController presenter;
  std::unique_ptr<hostkit::AdBannerView> banner;
  std::shared_ptr<hostkit::AdInterstitial> interstitial;
  std::vector<std::string> heard;
};

TEST(AdNetwork, RequestsAreRecordedWithWhatTheClientAskedTheProgram) {
  AdNetwork::ClearRequests();
  Program program;
  program.banner = hostkit::AdBannerView::RequestWithDelegate(&program);
  program.interstitial = hostkit::AdInterstitial::RequestWithEventCode(1, &program, &program);
  ASSERT_EQ(AdNetwork::Requests().size(), 2u);
  const hostkit::AdRequest& banner = AdNetwork::Requests()[0];
  EXPECT_EQ(banner.kind, hostkit::AdRequest::Kind::kBanner);
  EXPECT_EQ(banner.publisherId, "a1b2c3d4e5f6a7b");
  const hostkit::AdRequest& interstitial = AdNetwork::Requests()[1];
  EXPECT_EQ(interstitial.kind, hostkit::AdRequest::Kind::kInterstitial);
  EXPECT_EQ(interstitial.eventCode, 1);
  EXPECT_EQ(interstitial.testDevices, std::vector<std::string>{"Simulator"});
  EXPECT_EQ(interstitial.testAdAction, "video_int");
  EXPECT_EQ(AdNetwork::Banners(), std::vector<hostkit::AdBannerView*>{program.banner.get()});
  EXPECT_EQ(AdNetwork::Interstitials(), std::vector<hostkit::AdInterstitial*>{program.interstitial.get()});
  // Nothing arrives by itself.
  EXPECT_FALSE(program.banner->HasAd());
  EXPECT_FALSE(program.interstitial->IsReady());
  EXPECT_TRUE(program.heard.empty());
}

TEST(AdNetwork, DeliveriesReachTheCallbacksEvenWhenTheProgramLetsGoInItsAnswer) {
  Program program;
  program.banner = hostkit::AdBannerView::RequestWithDelegate(&program);
  AdNetwork::DeliverBanner(*program.banner, true);
  AdNetwork::OpenBannerFullScreen(*program.banner);
  AdNetwork::CloseBannerFullScreen(*program.banner);
  AdNetwork::DeliverBanner(*program.banner, false);
  EXPECT_FALSE(program.banner);
  EXPECT_TRUE(AdNetwork::Banners().empty());

  program.interstitial = hostkit::AdInterstitial::RequestWithEventCode(1, &program, &program);
  EXPECT_FALSE(program.interstitial->Show()) << "not arrived";
  AdNetwork::DeliverInterstitial(*program.interstitial, true);
  ASSERT_TRUE(program.interstitial->Show());
  EXPECT_FALSE(program.interstitial->IsReady()) << "an interstitial shows once";
  EXPECT_NE(program.presenter.ModalViewController(), nullptr);
  AdNetwork::CloseInterstitial(*program.interstitial);
  EXPECT_EQ(program.presenter.ModalViewController(), nullptr);

  AdNetwork::DeliverInterstitial(*program.interstitial, false);
  EXPECT_FALSE(program.interstitial);
  EXPECT_TRUE(AdNetwork::Interstitials().empty());
  EXPECT_EQ(program.heard,
            (std::vector<std::string>{"banner", "full screen", "full screen closed", "banner failed", "interstitial",
                                      "disappearing over the game", "gone", "interstitial failed"}));
}

// With HOSTKIT_AD_FILL the network answers every request half a second
// later, unless the program let go of it meanwhile; a full-screen ad takes
// the touches that begin on it and closes at the player's tap, while a
// finger already down on the application lifts there; while it shows, and while a
// banner with an ad lies in the program's views, they are painted over the
// game.
class FilledAdNetwork : public ::testing::Test {
 protected:
  void SetUp() override {
    hostkit::Clock::Shared().UseVirtualTime(16);
    hostkit::RunLoop::Main().Reset();
    hostkit::Settings::Current().adFill = true;
  }
  void TearDown() override {
    hostkit::Settings::Current().adFill = false;
    hostkit::RunLoop::Main().Reset();
    hostkit::Clock::Shared().UseRealTime();
  }
  // The rectangles painted over a frame of 960 x 720 pixels.
  static std::vector<hostkit::Screen::OverlayRect> Painted() {
    const hostkit::Screen::OverlaySource& overlay = hostkit::Screen::Main().GetOverlaySource();
    return overlay ? overlay(hostkit::Size{960, 720}) : std::vector<hostkit::Screen::OverlayRect>();
  }
};

TEST_F(FilledAdNetwork, RequestsAreAnsweredLaterAndAFullScreenAdClosesAtATap) {
  Program program;
  program.banner = hostkit::AdBannerView::RequestWithDelegate(&program);
  program.interstitial = hostkit::AdInterstitial::RequestWithEventCode(1, &program, &program);
  auto dropped = hostkit::AdInterstitial::RequestWithEventCode(1, &program, &program);
  dropped.reset();
  EXPECT_FALSE(program.banner->HasAd()) << "not at once";
  EXPECT_EQ(hostkit::RunLoop::Main().Run(), hostkit::RunLoop::StopReason::kIdle);
  EXPECT_EQ(hostkit::Clock::Shared().MicrosSinceStart(), 500000);
  EXPECT_TRUE(program.banner->HasAd());
  ASSERT_TRUE(program.interstitial->IsReady());
  EXPECT_EQ(program.heard, (std::vector<std::string>{"banner", "interstitial"})) << "the dropped one is not answered";

  // The banner is painted once it lies in the program's views.
  EXPECT_TRUE(Painted().empty());
  hostkit::View game(hostkit::MakeRect(0, 0, 480, 360));
  program.banner->SetFrame(hostkit::MakeRect(0, 272, 320, 48));
  game.AddSubview(program.banner.get());
  std::vector<hostkit::Screen::OverlayRect> painted = Painted();
  ASSERT_FALSE(painted.empty());
  EXPECT_EQ(painted[0].y, 544);
  EXPECT_EQ(painted[0].width, 640);

  // The application's window, whose controller records the touches it is
  // given (in points); a finger is down on it as the full-screen ad comes.
  hostkit_test::RecordingWindow application;
  hostkit_test::TheLog().Clear();
  auto finger = [&application](uint32_t id, hostkit::TouchPhase phase) {
    application.window.SendTouches(phase, {hostkit::Touch(id, phase, hostkit::Point{20, 40}, 0)});
  };
  finger(1, hostkit::TouchPhase::kBegan);
  ASSERT_TRUE(program.interstitial->Show());
  EXPECT_EQ(hostkit::ViewController::LastPresented(), program.presenter.ModalViewController())
      << "the full-screen ad has the touches, whoever presented it";
  painted = Painted();
  ASSERT_GT(painted.size(), 2u);
  const hostkit::Screen::OverlayRect& backdrop = painted[painted.size() - 4];
  EXPECT_EQ(backdrop.width, 960);
  EXPECT_EQ(backdrop.height, 720);
  // That finger moves and lifts on the application, and closes nothing; a
  // tap on the ad closes it and reaches nothing beneath.
  finger(1, hostkit::TouchPhase::kMoved);
  finger(1, hostkit::TouchPhase::kEnded);
  EXPECT_TRUE(program.interstitial->IsShowing()) << "a finger that went down before it came";
  finger(2, hostkit::TouchPhase::kBegan);
  finger(2, hostkit::TouchPhase::kEnded);
  EXPECT_FALSE(program.interstitial->IsShowing());
  EXPECT_EQ(hostkit::ViewController::LastPresented(), nullptr);
  EXPECT_EQ(hostkit_test::TheLog().events,
            (std::vector<std::string>{"touches [began 1 10,20]", "touches [moved 1 10,20]", "touches [ended 1 10,20]"}));
  EXPECT_EQ(Painted().size(), 2u) << "the banner alone";
  program.banner->RemoveFromSuperview();
  EXPECT_TRUE(Painted().empty());
}

}  // namespace
