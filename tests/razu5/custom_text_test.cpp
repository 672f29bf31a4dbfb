// The framework's text label built by window scripts ("swtCustomText"):
// the outline markup around a bordered label, a label's own markup kept with
// and without it, a player's text drawn as typed (pixels read back), and
// when the text window is rebuilt or kept.
#include <gtest/gtest.h>

#include <string>

#include "framework_widget_fixture.h"
#include "razu5/gui/swt_custom_text.h"
#include "zv/text_window.h"

namespace {

const char* const kFont = "font = { '__DEFAULT', 24, Color(255, 255, 255) }";

class CustomTextTest : public zvtest::FrameworkWidgetFixture {
 public:
  swtCustomText* Text(const char* name) { return Find<swtCustomText>(name); }
  std::string Label(const std::string& name, int y, const std::string& keys) {
    return "swtCustomText { name = '" + name + "', x = 10, y = " + std::to_string(y) + ", w = 300, h = 40, " +
           kFont + ", " + keys + " },";
  }
  // How many times wider the ink of the label at y is than that of a single
  // "x" drawn alike at singleY.
  double WidthInXs(int y, int singleY) {
    const int single = InkIn(QL51::TRect(0, singleY, 320, singleY + 40)).Width();
    EXPECT_GT(single, 0);
    return single > 0 ? double(InkIn(QL51::TRect(0, y, 320, y + 40)).Width()) / single : 0.0;
  }
};

TEST_F(CustomTextTest, ABorderNestsTheLabelAndItsMarkupInTheOutline) {
  OpenDialog(Label("outlined", 10, "border = 3, borderColor = { 1, 0.5, 0, 1 }, label = '#Score'") +
             Label("plain", 60, "label = '#Score'") +
             Label("markup", 110, "border = 3, borderColor = { 1, 0.5, 0, 1 }, label = '#<b>x</b>'") +
             Label("single", 160, "border = 3, borderColor = { 1, 0.5, 0, 1 }, label = '#x'") +
             Label("bare markup", 210, "label = '#<b>x</b>'") + Label("bare single", 260, "label = '#x'") +
             "swtCustomText { name = 'bare', x = 10, y = 310, w = 300, h = 40, label = '#Score' }");
  EXPECT_EQ(std::string(Text("outlined")->shownText().get_utf8()),
            "<outline color='ff7f00' size='3'>Score</outline>");
  EXPECT_EQ(std::string(Text("outlined")->getTextWindow()->GetText().get_utf8()),
            "<outline color='ff7f00' size='3'>Score</outline>");
  EXPECT_EQ(std::string(Text("plain")->shownText().get_utf8()), "Score") << "no border, no markup";
  EXPECT_EQ(std::string(Text("markup")->shownText().get_utf8()),
            "<outline color='ff7f00' size='3'><b>x</b></outline>");
  EXPECT_EQ(std::string(Text("bare markup")->shownText().get_utf8()), "<b>x</b>");
  EXPECT_EQ(Text("markup")->getText(), QL51::str("<b>x</b>"));
  EXPECT_TRUE(Text("bare")->GetChildren().empty()) << "without a font the window stays empty";

  // The label's markup styles it with the outline as without: one bold x
  // either way, never the tags drawn as eight characters.
  manager->DrawStack();
  EXPECT_LT(WidthInXs(110, 160), 2) << "outlined";
  EXPECT_LT(WidthInXs(210, 260), 2) << "plain";
}

// A name typed by a player is text: its "<" and backslash are drawn, with the
// outline and without, and nothing in it is read as markup.
TEST_F(CustomTextTest, PlayerTextIsShownAsTypedInsideTheLabelsMarkup) {
  OpenDialog(Label("outlined", 10, "border = 2, label = '#'") + Label("plain", 60, "label = '#'") +
             Label("outlined single", 110, "border = 2, label = '#x'") + Label("plain single", 160, "label = '#x'"));
  for (const char* name : {"outlined", "plain"}) Text(name)->setPlainText("<b>x\\");
  EXPECT_EQ(std::string(Text("plain")->getTextWindow()->GetText().get_utf8()), "\\<b>x\\\\");
  EXPECT_EQ(std::string(Text("outlined")->getTextWindow()->GetText().get_utf8()),
            "<outline color='000000' size='2'>\\<b>x\\\\</outline>");

  // The five characters drawn.
  manager->DrawStack();
  EXPECT_GT(WidthInXs(10, 110), 3) << "outlined";
  EXPECT_GT(WidthInXs(60, 160), 3) << "plain";
}

TEST_F(CustomTextTest, ColoursAndSizeRebuildTheTextWindowAndTextDoesNot) {
  OpenDialog(Label("score", 10, "label = '#100'"));
  swtCustomText* score = Text("score");
  QL51::TText* first = score->getTextWindow();
  ASSERT_TRUE(first);
  score->setText("200");
  EXPECT_EQ(score->getTextWindow(), first);
  EXPECT_EQ(std::string(first->GetText().get_utf8()), "200");

  score->setTextAlpha(0.5f);
  EXPECT_EQ(first->GetAlpha(), 0.5f);
  score->setTextColor(QL51::TColor(0, 1, 0, 0.75f));
  ASSERT_NE(score->getTextWindow(), first);
  EXPECT_EQ(score->getTextWindow()->GetAlpha(), 1.0f) << "the colour's own alpha";
  EXPECT_EQ(score->getTextWindow()->GetColor(), QL51::TColor(0, 1, 0, 0.75f));
  QL51::TText* green = score->getTextWindow();
  score->setTextColor(1, 0.5f, 0, 1);
  ASSERT_NE(score->getTextWindow(), green);
  EXPECT_EQ(score->getTextWindow()->GetColor(), QL51::TColor(1, 0.5f, 0, 1)) << "from four channels";
  score->setSize(30);
  EXPECT_EQ(score->getTextWindow()->GetFontSize(), 30u);

  // A disabled label has no text window; its text waits for it.
  score->SetFlag(QL51::TWindow::kEnabled, false);
  EXPECT_FALSE(score->getTextWindow());
  score->setText("300");
  score->SetFlag(QL51::TWindow::kEnabled, true);
  ASSERT_TRUE(score->getTextWindow());
  EXPECT_EQ(std::string(score->getTextWindow()->GetText().get_utf8()), "300");
}

}  // namespace
