// The text file of a comic page: each text lies in its box aligned as the
// page says, across and down.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "gui/comic_page.h"
#include "support/file_bytes.h"
#include "support/test_paths.h"
#include "zv/file.h"

namespace {

TEST(ComicPage, EachTextIsAlignedAsItsPageSaysAcrossAndDown) {
  zvtest::TempDir dir;
  zvtest::WorkingDir working;
  ASSERT_TRUE(working.Enter(dir.path()));
  ASSERT_TRUE(mkdir("res", 0777) == 0 && mkdir("res/comic", 0777) == 0);
  QL51::TFile::ShutDownFileSystem();

  struct Case {
    const char* across;  // halign, none when null
    const char* down;    // valign, none when null
    unsigned flags;
  } const cases[] = {
      {nullptr, nullptr, 0},  {"left", "top", 0},      {"center", "top", 1},     {"right", "top", 2},
      {"left", "center", 4},  {"center", "center", 5}, {"right", "center", 6},   {"left", "bottom", 8},
      {"center", "bottom", 9}, {"right", "bottom", 10}, {"middle", "centre", 0}, {"right", nullptr, 2},
      {nullptr, "bottom", 8},
  };
  std::string page = "<comic><fonts><font id='speech' font='kComicFont' size='40'/></fonts><texts>";
  for (const Case& c : cases) {
    page += "<text font='speech' x='40' y='40' w='400' h='80' text='x'";
    if (c.across) page += std::string(" halign='") + c.across + "'";
    if (c.down) page += std::string(" valign='") + c.down + "'";
    page += "/>";
  }
  zvtest::WriteFile(dir.file("res/comic/page.xml"), page + "</texts></comic>");
  QL51::TFile::ScanFolderForResources("res", ".");

  std::vector<ComicFont> fonts;
  const std::vector<ComicText> texts = ReadComicPage("page", &fonts);
  ASSERT_EQ(texts.size(), std::size(cases));
  for (size_t i = 0; i < texts.size(); ++i) {
    const Case& c = cases[i];
    EXPECT_EQ(texts[i].flags, c.flags) << "halign " << (c.across ? c.across : "none") << ", valign "
                                       << (c.down ? c.down : "none");
  }
  QL51::TFile::ShutDownFileSystem();
}

}  // namespace
