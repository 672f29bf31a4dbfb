// The system's alert over a running application: drawn over its frames,
// holding its input (touches and typing) until a tap on the button answers
// it, one alert at a time.
#include "hostkit/alert_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "hostkit/image.h"
#include "hostkit/screen.h"
#include "recording_run.h"

namespace {

using hostkit::AlertView;
using hostkit_test::TheLog;

// The colour of a frame's pixel as 0xRRGGBB.
unsigned ColourAt(const hostkit::Image& frame, float x, float y) {
  const uint8_t* p = &frame.Rgba()[(size_t(y) * frame.Width() + size_t(x)) * 4];
  return (unsigned(p[0]) << 16) | (unsigned(p[1]) << 8) | p[2];
}

class AlertOverARun : public hostkit_test::RecordingRun {
 protected:
  void SetUp() override {
    RecordingRun::SetUp();
    AlertView::ClearShown();
    setenv("HOSTKIT_SCREENSHOT", dir.file("last.png").c_str(), 1);
  }
  void TearDown() override {
    unsetenv("HOSTKIT_SCREENSHOT");
    AlertView::ClearShown();
    RecordingRun::TearDown();
  }
  std::shared_ptr<hostkit::Image> Frame(const std::string& name) { return hostkit::Image::FromFile(dir.file(name)); }
};

// The recording application clears every frame to this colour.
const unsigned kAppColour = 0x4080BF;

TEST_F(AlertOverARun, AnAlertCoversTheFramesAndHoldsTheInputUntilItsButtonIsTapped) {
  // Where the button lies on the default 960 x 720 drawable (points are
  // half its pixels).
  AlertView("Progress cannot be saved", "What you do from now on is not kept.", "OK").Show();
  const hostkit::Rect button = AlertView::ButtonFrame({960, 720});
  AlertView::ClearShown();
  ASSERT_GT(button.size.width, 40);
  const int bx = int(button.origin.x + button.size.width / 2) / 2, by = int(button.origin.y + button.size.height / 2) / 2;
  const std::string tapButton = " " + std::to_string(bx) + " " + std::to_string(by) + "\n";

  TheLog().atFrame = [](uint32_t ms) {
    static bool shown = false;
    if (ms >= 200 && !shown) {
      shown = true;
      AlertView("Progress cannot be saved", "What you do from now on is not kept.", "OK").Show();
      AlertView("Saved progress was damaged", "The game starts afresh.", "OK").Show();
    }
  };
  ::testing::internal::CaptureStderr();
  Script("100 down 1 10 20\n"
         "150 screenshot before\n"
         "300 move 1 12 22\n"
         "320 up 1 12 22\n"
         "400 screenshot alert\n"
         "450 down 2 10 10\n"
         "460 up 2 10 10\n"
         "470 text x\n"
         "500 down 3" + tapButton + "520 move 3 2 2\n530 up 3 2 2\n"  // lifted off the button: no answer
         "600 down 4" + tapButton + "620 up 4" + tapButton +
         "700 screenshot second\n"
         "800 down 5" + tapButton + "820 up 5" + tapButton +
         "900 screenshot after\n"
         "950 down 6 30 40\n"
         "960 up 6 30 40\n"
         "970 text y\n"
         "1000 terminate\n");
  ASSERT_EQ(Run(), 0);
  const std::string output = ::testing::internal::GetCapturedStderr();

  // The finger the application had down is cancelled to it; what went down
  // while an alert showed, and the typing, never reach it.
  EXPECT_EQ(TheLog().events, (std::vector<std::string>{"launch", "active", "touches [began 1 10,20]",
                                                       "touches [cancelled 1 12,22]", "touches [began 6 30,40]",
                                                       "touches [ended 6 30,40]", "terminate"}));
  EXPECT_EQ(TheLog().keystrokes, std::vector<std::u16string>{u"y"});
  EXPECT_NE(output.find("input script line 8: typing while an alert shows is dropped"), std::string::npos) << output;
  // Each alert answered once, by its own tap, in the order shown.
  const size_t first = output.find("alert answered: \"Progress cannot be saved\" [OK]");
  const size_t second = output.find("alert answered: \"Saved progress was damaged\" [OK]");
  ASSERT_NE(first, std::string::npos) << output;
  ASSERT_NE(second, std::string::npos) << output;
  EXPECT_LT(first, second);
  EXPECT_EQ(output.find("alert answered", second + 1), std::string::npos) << output;
  EXPECT_EQ(AlertView::OnScreen(), nullptr);

  // Drawn over the frames while it waits, its button where it answers; the
  // second alert takes the first one's place; the frames are the
  // application's own before and after.
  const float cx = button.origin.x + button.size.width / 2, cy = button.origin.y + button.size.height / 2;
  for (const char* name : {"before", "alert", "second", "after"}) {
    SCOPED_TRACE(name);
    const std::shared_ptr<hostkit::Image> frame = Frame(std::string(name) + ".png");
    ASSERT_TRUE(frame);
    const bool shows = std::string(name) == "alert" || std::string(name) == "second";
    EXPECT_EQ(ColourAt(*frame, 4, cy), kAppColour);
    EXPECT_EQ(ColourAt(*frame, button.origin.x + 2, cy), shows ? 0x2D6CDFu : kAppColour);
    EXPECT_EQ(ColourAt(*frame, cx, button.origin.y - 40) != kAppColour, shows);
  }
  const std::shared_ptr<hostkit::Image> firstFrame = Frame("alert.png"), secondFrame = Frame("second.png");
  ASSERT_TRUE(firstFrame && secondFrame);
  EXPECT_NE(firstFrame->Rgba(), secondFrame->Rgba()) << "the second alert's own words";
}

// Texts of any length (a damaged string table's title of 3,000 characters,
// a word longer than a line, a long button) on screens large and small: the
// card lies within the screen, its button whole inside it where a tap
// answers it, with its word on it, and the title's first line is shown.
TEST(AlertLayout, EveryAlertFitsTheScreenWithItsButtonWhateverItsTexts) {
  const std::string words = [] {
    std::string text;
    while (text.size() < 3000) text += "the table is damaged ";
    return text;
  }();
  struct Case {
    const char* name;
    std::string title, message, button;
  };
  const Case cases[] = {
      {"a long title", words, "What you do from now on is not kept.", "OK"},
      {"a long title and message", words, words, "OK"},
      {"one endless word", std::string(3000, 'x'), std::string(3000, 'y'), "OK"},
      {"a long button", "Saved progress was damaged", "The game starts afresh.", words},
  };
  for (const Case& c : cases) {
    for (const hostkit::Size drawable : {hostkit::Size{960, 720}, hostkit::Size{480, 320}, hostkit::Size{2048, 1536}}) {
      SCOPED_TRACE(std::string(c.name) + " on " + std::to_string(int(drawable.width)) + "x" +
                   std::to_string(int(drawable.height)));
      AlertView::ClearShown();
      ::testing::internal::CaptureStderr();  // its line
      AlertView(c.title, c.message, c.button).Show();
      ::testing::internal::GetCapturedStderr();
      const std::vector<hostkit::Screen::OverlayRect> rects =
          hostkit::Screen::Main().GetSystemOverlaySource()(drawable);
      ASSERT_GE(rects.size(), 3u);
      const hostkit::Screen::OverlayRect& card = rects.front();
      for (const hostkit::Screen::OverlayRect& r : rects) {
        ASSERT_TRUE(r.x >= card.x && r.y >= card.y && r.x + r.width <= card.x + card.width &&
                    r.y + r.height <= card.y + card.height)
            << "a rectangle outside the card at " << r.x << "," << r.y;
      }
      EXPECT_TRUE(card.x >= 0 && card.y >= 0 && card.x + card.width <= drawable.width &&
                  card.y + card.height <= drawable.height);
      const hostkit::Rect button = AlertView::ButtonFrame(drawable);
      EXPECT_GE(button.size.height, 20);
      EXPECT_LE(button.origin.y + button.size.height, card.y + card.height);
      // Painted where a tap answers it, its word in white on it; a word
      // over the button's width cut to one line.
      const auto painted = std::find_if(rects.begin(), rects.end(), [](const auto& r) { return r.rgb == 0x2D6CDF; });
      ASSERT_NE(painted, rects.end());
      EXPECT_EQ(painted->y, int(button.origin.y));
      EXPECT_EQ(painted->height, int(button.size.height));
      const auto label = std::find_if(painted, rects.end(), [](const auto& r) { return r.rgb == 0xFFFFFF; });
      ASSERT_NE(label, rects.end());
      EXPECT_TRUE(label->y > painted->y && label->y + label->height < painted->y + painted->height);
      // The title's first line above every other word.
      const auto title = std::find_if(rects.begin(), rects.end(), [](const auto& r) { return r.rgb == 0x111111; });
      ASSERT_NE(title, rects.end());
      for (const hostkit::Screen::OverlayRect& r : rects) {
        if (r.rgb == 0x2B2B2B || r.rgb == 0xFFFFFF) {
          EXPECT_LT(title->y, r.y);
        }
      }
    }
  }
  AlertView::ClearShown();
}

}  // namespace
