// The credits file's markup turned into the credits window's text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/credits_text.h"
#include "support/debug_capture.h"
#include "support/memory_files.h"

namespace {

const CreditsStyle kStyle{"ffd778ff", "30", "8cc8ffff", "36"};

TEST(CreditsText, EachLineTakesItsStyleWithoutItsBlanks) {
  struct Case {
    const char* raw;
    const char* converted;
  } const cases[] = {
      {"  \t[[Cast]]  \n", "<font color='8cc8ffff' size='36'>Cast</font>"},
      {"[Director]\n", "<font color='ffd778ff' size='30'>Director</font>"},
      {"Aunt Dodir\n", "Aunt Dodir"},
      // A name, a bar and a role: an empty line.
      {"Mara | Doctor Vell\n", ""},
      {"   \n", ""},
      {"\n", ""},
      // The last character read is the line end, whatever it is.
      {"Jorek", "Jore"},
      // What is no style shows as written, never as markup.
      {"<b>Vela</b> \\ x\n", "\\<b>Vela\\</b> \\\\ x"},
      {"[unclosed\n", "<font color='ffd778ff' size='30'>unclosed"},
      {"a]]]b\n", "a</font></font>b"},
  };
  for (const Case& c : cases) EXPECT_EQ(ConvertCreditsLine(c.raw, kStyle), c.converted) << c.raw;
}

TEST(CreditsText, TheTextIsGivenOnceWithTheClosingLineBreaksOfTheWindow) {
  // The first break and the closing ones fill the window, below which
  // nothing shows: no second copy follows.
  EXPECT_EQ(BuildCreditsText({"Tobin\n", "x | y\n"}, kStyle, 640, 28), "\nTobin\n\n" + std::string(640 / 28, '\n'));
  // An empty file still scrolls: one break and the closing ones.
  EXPECT_EQ(BuildCreditsText({}, kStyle, 100, 20), std::string(6, '\n'));
  // No font size (the window refuses such a style) and no height divide
  // nothing.
  EXPECT_EQ(BuildCreditsText({}, kStyle, 640, 0), "\n");
  EXPECT_EQ(BuildCreditsText({}, kStyle, -5, 20), "\n");
  // A window taller than a text picture can be closes as the largest one.
  EXPECT_EQ(BuildCreditsText({}, kStyle, 1000000000, 4), "\n" + std::string(kCreditsSideMax / 4, '\n'));
}

TEST(CreditsText, NoMoreLinesAreReadThanTheScrollShows) {
  // The box is the window and, for a scroll that stops, the rows it rises
  // past its place: a screen-high window rising 1500 pixels shows 2220 rows
  // (held to the largest box); a looping one, or one stopping at or above
  // its place, its own height.
  EXPECT_EQ(CreditsBoxHeight(720, false, 1500), kCreditsSideMax);
  EXPECT_EQ(CreditsBoxHeight(720, false, 900), 1620);
  EXPECT_EQ(CreditsBoxHeight(720, true, 900), 720);
  EXPECT_EQ(CreditsBoxHeight(720, false, -300), 720);
  EXPECT_EQ(CreditsBoxHeight(2000000000, false, 2000000000), kCreditsSideMax);
  EXPECT_EQ(CreditsBoxHeight(-5, false, 0), 0);

  // Lines are at least as high as the smallest of the three sizes.
  EXPECT_EQ(CreditsLinesShown(720, 28, kStyle), 720 / 28 + 1);
  EXPECT_EQ(CreditsLinesShown(720, 40, kStyle), 720 / 30 + 1);
  EXPECT_EQ(CreditsLinesShown(100000, 28, kStyle), kCreditsSideMax / 28 + 1);
  EXPECT_EQ(CreditsLinesShown(720, 28, CreditsStyle{"ffffffff", "0", "ffffffff", "-3"}), 721);
  EXPECT_EQ(CreditsLinesShown(-5, 28, kStyle), 1);

  // A file of a hundred thousand names gives the first lines only, said once.
  zvtest::MemoryFiles files;
  std::string names;
  for (int i = 0; i < 100000; ++i) names += "Name " + std::to_string(i) + "\n";
  files.Add("credits_long.txt", names);
  zvtest::DebugCapture capture;
  const std::vector<std::string> lines = ReadCreditsLines("credits_long.txt", 26);
  ASSERT_EQ(lines.size(), 26u);
  EXPECT_EQ(lines.back(), "Name 25\n");
  EXPECT_EQ(capture.Count("has more than the 26 lines the scroll can show; the rest is not read"), 1u)
      << capture.Text();
  // A file that fits is read whole, without a line.
  files.Add("credits_short.txt", "a\nb\n");
  EXPECT_EQ(ReadCreditsLines("credits_short.txt", 2).size(), 2u);
  EXPECT_EQ(capture.Count("the rest is not read"), 1u);
}

TEST(CreditsText, LinesAreReadAsTheEnginesLineReaderGivesThem) {
  EXPECT_EQ(SplitCreditsLines("a\nbb\n\nc"), (std::vector<std::string>{"a\n", "bb\n", "\n", "c"}));
  EXPECT_EQ(SplitCreditsLines("a\r\nb\r\rc\r"), (std::vector<std::string>{"a\n", "b\r", "\r", "c\r"}));
  EXPECT_TRUE(SplitCreditsLines("").empty());
  const std::vector<std::string> long_ = SplitCreditsLines(std::string(kCreditsLineMax + 10, 'x') + "\n");
  ASSERT_EQ(long_.size(), 2u);
  EXPECT_EQ(long_[0].size(), size_t(kCreditsLineMax - 1));
}

TEST(CreditsText, ColoursAreEightLowerCaseHexDigits) {
  EXPECT_EQ(CreditsColor(1, 1, 1, 1), "ffffffff");
  EXPECT_EQ(CreditsColor(0.5f, 0, 0.999f, 1), "7f00feff");
  EXPECT_EQ(CreditsColor(-1, 2, 0, 0), "00ff0000");
}

}  // namespace
