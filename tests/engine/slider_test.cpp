// The slider on the real window manager: orientation from the style, values
// and the messages its parent gets, dragging and paging with pointer events,
// the rail's pieces and the slider's breadth, and the rail drawn (pixels
// read back).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "widget_fixture.h"
#include "zv/image_window.h"
#include "zv/slider.h"
#include "zv/surface_texture.h"
#include "zv/texture.h"
#include "zv/vertex_set.h"

namespace {

using QL51::TColor32;
using QL51::TEvent;
using QL51::TRect;
using QL51::TSlider;

// Builds real sliders inside a panel that fills the window and checks them through their values,
// the panel's message log and pixels read back. SetUp makes one flat-coloured texture per piece,
// so a pixel's colour tells which piece was drawn there. Make adds a slider set up from a style
// string and empties the log, and a test then acts on it by call or by pointer event. The table's
// cases share one fixture, and sliders from earlier cases are not taken out of the panel.
const TColor32 kTop(255, 0, 0, 255), kMiddle(0, 255, 0, 255), kBottom(0, 0, 255, 255), kThumb(255, 255, 255, 255);

class SliderTest : public zvtest::WidgetFixture {
 public:
  void SetUp() override {
    WidgetFixture::SetUp();
    Texture("railtop", 12, 8, kTop);
    Texture("railmid", 12, 4, kMiddle);
    Texture("railbot", 12, 8, kBottom);
    Texture("thumb", 16, 20, kThumb);
    Texture("thumbwide", 20, 16, kThumb);
    dialog = Push("dialog", TRect(0, 0, kWidth, kHeight));
    panel = Add(dialog, "panel", TRect(0, 0, kWidth, kHeight));
    panel->onMessage = [](QL51::TMessage*) { return true; };
  }

  // The static vector holds a reference to each texture past the fixture that made it; styles and
  // TTexture::Get then refer to it by name alone.
  static void Texture(const char* name, unsigned w, unsigned h, TColor32 color) {
    boost::shared_ptr<QL51::TTexture> texture = QL51::TTexture::Create(w, h, true, QL51::TTexture::kNormal, name);
    std::vector<TColor32> pixels(w * h, color);
    QL51::TSurfaceTexture::FromTexture(texture)->SetPixels(pixels.data());
    textures.push_back(texture);
  }

  // A slider named "s" at (50, 100) in the panel, set up from the keys.
  TSlider* Make(const std::string& keys) {
    TSlider* slider = new TSlider();
    panel->AdoptChild(slider, true);
    // The caller's keys come after the default place, so a repeated key replaces it: "x = 100"
    // moves the horizontal slider of the drawing test away from the vertical one at 50.
    InitFromStyle(slider, "{ name = 's', x = 50, y = 100, " + keys + " }");
    // Drops whatever setting up logged, such as the effect of a value key, so a test can compare
    // the whole log with its own actions.
    log.clear();
    return slider;
  }

  zvtest::TTestModal* dialog = nullptr;
  zvtest::TTestWindow* panel = nullptr;
  static inline std::vector<boost::shared_ptr<QL51::TTexture>> textures;
};

TEST_F(SliderTest, EdgeCases) {
  const std::pair<const char*, std::function<void(SliderTest*)>> cases[] = {
      {"orientation from the style",
       [](SliderTest* t) {
         // Without an hslider key the longer side decides: 200 by 20 lies flat, 20 by 200 stands.
         // True or false overrides the sizes.
         EXPECT_TRUE(t->Make("w = 200, h = 20")->IsHorizontal());
         EXPECT_FALSE(t->Make("w = 200, h = 20, hslider = false")->IsHorizontal()) << "whatever the sizes";
         EXPECT_FALSE(t->Make("w = 20, h = 200")->IsHorizontal());
         EXPECT_TRUE(t->Make("w = 20, h = 200, hslider = true")->IsHorizontal());
         EXPECT_TRUE(t->Make("w = 200, h = 20, hslider = -1")->IsHorizontal()) << "a negative number is no answer";
       }},
      {"SetValue clamps and tells the parent once unless silent",
       [](SliderTest* t) {
         TSlider* s = t->Make("w = 200, h = 20, sliderimage = 'thumbwide'");
         s->SetValue(1.5f, false);
         EXPECT_EQ(s->GetValue(), 1.0f);
         // A thumb 20 wide has 200 - 20 = 180 pixels of travel, so value 1 puts its left edge at
         // 180.
         EXPECT_EQ(s->GetThumb()->GetRect().left, 200 - 20) << "the far end";
         EXPECT_EQ(t->log, (zvtest::TLog{"panel: msg 9 s"}));
         s->SetValue(-2, true);
         EXPECT_EQ(s->GetValue(), 0.0f);
         EXPECT_EQ(s->GetThumb()->GetRect().left, 0);
         EXPECT_EQ(t->log.size(), 1u) << "silent";
       }},
      {"the thumb's place, and a drag grabbed at its middle",
       [](SliderTest* t) {
         TSlider* s = t->Make("w = 16, h = 100, sliderimage = 'thumb'");
         s->SetValue(0.5f, true);
         // Half of the 100 - 20 = 80 pixels of travel.
         EXPECT_EQ(s->GetThumb()->GetRect().top, 40);
         // The thumb's middle lies at (58, 150) on the screen.
         t->Send(TEvent::kMouseDown, 58, 150);
         EXPECT_TRUE(s->IsDragging());
         t->Send(TEvent::kMouseMove, 58, 160);
         // The press took the thumb 10 below its top edge, and that distance is kept while
         // dragging: the pointer at 60 within the slider puts the top at 50, and 50 / 80 is 0.625.
         EXPECT_EQ(s->GetValue(), 0.625f) << "(60 - 10 - 0) / (100 - 20)";
         t->Send(TEvent::kMouseMove, 300, 400);
         EXPECT_EQ(s->GetValue(), 1.0f) << "far outside, still dragging";
         t->Send(TEvent::kMouseUp, 300, 400);
         EXPECT_FALSE(s->IsDragging());
         // Each of the two moves sends message 9 and the release sends 10. The silent SetValue and
         // the press add nothing.
         EXPECT_EQ(t->log, (zvtest::TLog{"panel: msg 9 s", "panel: msg 9 s", "panel: msg 10 s"}));
       }},
      {"a click on the rail before or after the thumb pages",
       [](SliderTest* t) {
         TSlider* s = t->Make("w = 16, h = 100, sliderimage = 'thumb', value = 0.5");
         // The thumb covers 40 to 59 within the slider, so the press at 10 lies before it and
         // sends message 11, and the one at 95 lies after it and sends 12. The slider leaves its
         // own value alone; moving it is up to the parent.
         t->Send(TEvent::kMouseDown, 58, 110);
         t->Send(TEvent::kMouseDown, 58, 195);
         EXPECT_EQ(s->GetValue(), 0.5f);
         EXPECT_EQ(t->log, (zvtest::TLog{"panel: msg 11 s", "panel: msg 12 s"}));
       }},
      {"the middle piece stretches between the ends",
       [](SliderTest* t) {
         TSlider* s = t->Make("w = 12, h = 100, railtop = 'railtop', railmid = 'railmid', railbot = 'railbot'");
         QL51::TTransformedLitVert v[6];
         // Stretched from 8, the piece leaves room for the 8 pixel end piece: 100 - 8 - 8 = 84.
         // Its far edge is then at 8 + 84 = 92. Unstretched, a piece returns its own length, and a
         // null texture takes no room.
         EXPECT_EQ(s->BuildTexture(QL51::TTexture::Get("railmid"), 8, v, true), 84);
         EXPECT_EQ(v[4].mPos.y, 92.0f);
         EXPECT_EQ(s->BuildTexture(QL51::TTexture::Get("railtop"), 0, v, false), 8);
         EXPECT_EQ(s->BuildTexture(boost::shared_ptr<QL51::TTexture>(), 0, v, false), 0);
       }},
      {"the breadth takes the thumb and its offset",
       [](SliderTest* t) {
         TSlider* s = t->Make("w = 12, h = 100, railtop = 'railtop', railmid = 'railmid', railbot = 'railbot',"
                              " sliderimage = 'thumb', yoffset = -2");
         // The 16 wide thumb and its offset of 2 come to 18, more than the rail's 12; the length
         // along the rail is unchanged.
         EXPECT_EQ(s->GetWindowWidth(), 18);
         EXPECT_EQ(s->GetWindowHeight(), 100);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.first);
    c.second(this);
  }
}

TEST_F(SliderTest, TheRailIsDrawnTopStretchedMiddleBottomAndTheThumbOverIt) {
  TSlider* vertical = Make("w = 12, h = 100, railtop = 'railtop', railmid = 'railmid', railbot = 'railbot',"
                           " sliderimage = 'thumb', value = 0.5");
  TSlider* horizontal = Make("x = 100, w = 100, h = 12, railtop = 'railtop', railmid = 'railmid',"
                             " railbot = 'railbot'");
  ASSERT_TRUE(horizontal->IsHorizontal());
  manager->DrawStack();
  // Vertical, 16 wide (the thumb), the rail centred at x 2 to 13 on the
  // slider at (50, 100); the thumb covers y 40 to 59.
  const std::pair<int, TColor32> column[] = {{100, kTop},     {107, kTop},    {108, kMiddle}, {139, kMiddle},
                                             {140, kThumb},   {159, kThumb},  {160, kMiddle}, {191, kMiddle},
                                             {192, kBottom},  {199, kBottom}};
  // Column 57 crosses both rail and thumb. The samples sit on the last pixel of one piece and the
  // first of the next, so a border off by one shows.
  for (const auto& c : column) EXPECT_EQ(Pixel(57, c.first).value, c.second.value) << "y " << c.first;
  EXPECT_EQ(vertical->GetWindowWidth(), 16);
  // Horizontal: the pieces turned, running along x from (100, 100).
  const std::pair<int, TColor32> row[] = {{100, kTop}, {107, kTop}, {108, kMiddle}, {191, kMiddle}, {192, kBottom}};
  // This slider has no thumb, so the middle piece runs unbroken from 108 to 191.
  for (const auto& c : row) EXPECT_EQ(Pixel(c.first, 105).value, c.second.value) << "x " << c.first;
}

}  // namespace
