// The content manifest reader, its version numbers and the digest file, on
// files in a scratch user folder.
#include "system/reco_manifest.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "support/debug_capture.h"
#include "support/engine_services.h"
#include "system/reco.h"

namespace {

// Both digests are in lower case, the form in which the reader's results are printed and compared.
const std::string D1 = "0123456789abcdef0123456789abcdef";
const std::string D2 = "fedcba9876543210fedcba9876543210";
const std::string kEnd = "{reco-end-of-manifest}\n";

struct Entry {
  std::string path;
  std::string digest;
  int priority;
  // Lets whole lists of entries be compared in one check.
  bool operator==(const Entry& o) const { return path == o.path && digest == o.digest && priority == o.priority; }
};

// GoogleTest finds this by its name and prints an entry readably when a check fails.
void PrintTo(const Entry& e, std::ostream* out) { *out << e.path << "," << e.digest << "," << e.priority; }

class ManifestTest : public testing::Test {
 protected:
  // Writes the text as "user:<name>" and returns the virtual name.
  std::string Write(const std::string& name, const std::string& text) {
    // Binary mode keeps line ends and sizes exactly as the case gives them. The temporary stream
    // closes at the end of the statement, so the file is complete before it is loaded.
    std::ofstream(services.UserDir() + "/" + name, std::ios::binary) << text;
    return "user:" + name;
  }
  std::vector<Entry> Entries(const TRecoManifest& manifest) {
    std::vector<Entry> entries;
    for (size_t i = 0; i < manifest.GetNumFiles(); ++i) {
      entries.push_back({manifest.GetLocalPathForFile(i).get_utf8(),
                         QL51::str(manifest.GetMD5ChecksumForFile(i)).get_utf8(), manifest.GetPriorityForFile(i)});
    }
    return entries;
  }

  zvtest::EngineServices services;
};

TEST_F(ManifestTest, ReadsEntriesDirectivesAndTheEndMarker) {
  const struct {
    const char* name;
    // A run of commas separates like a single one, and fields after the third are ignored:
    // ",distro/a.png,,,<digest>,,4,9" gives the path, the digest and priority 4.
    std::string text;
    // True when a line starts with the end marker, wherever it stands. A blank in front of the
    // marker spoils it, while entries after it are still read.
    bool valid;
    // Entries are kept even when the load reports false, so a caller has to look at the result and
    // not at the number of files.
    std::vector<Entry> entries;
    // Counts entries rejected with a message. A line with only a path is left out silently, so it
    // adds nothing here. Among the archive cases, ".zvp" is refused in any letter case and at any
    // place in the path, but "distro/zvp.png" has no dot before those letters and passes.
    int refused;
  } cases[] = {
      {"a typical manifest",
       "-made by hand\n{reco-app-min-version 1.2.0}\n{reco-content-version-tag 3.0.1}\ndistro/a.png," + D1 + ",4\n" + kEnd,
       true,
       {{"distro/a.png", D1, 4}},
       0},
      {"no end marker", "distro/a.png," + D1 + ",4\n", false, {{"distro/a.png", D1, 4}}, 0},
      {"runs of commas", ",distro/a.png,,," + D1 + ",,4,9\n" + kEnd, true, {{"distro/a.png", D1, 4}}, 0},
      {"no priority", "a," + D1 + "\n" + kEnd, true, {{"a", D1, 0}}, 0},
      {"only a path", "a\n" + kEnd, true, {}, 0},
      {"a blank before the end marker", "a," + D1 + "\n {reco-end-of-manifest}\n", false, {{"a", D1, 0}}, 0},
      {"line ends of two characters", "a," + D1 + ",7\r\n" + "{reco-end-of-manifest}\r\n", true, {{"a", D1, 7}}, 0},
      {"lines after the end marker", kEnd + "b," + D2 + ",-3", true, {{"b", D2, -3}}, 0},
      {"an upper-case digest", "a,0123456789ABCDEF0123456789ABCDEF,1\n" + kEnd, true, {{"a", D1, 1}}, 0},
      {"refused entries",
       "/etc/a.png," + D1 + "\n../up.png," + D1 + "\ndistro/../../x.png," + D1 + "\ndistro\\a.png," + D1 +
           "\ndistro//a.png," + D1 + "\ndistro/," + D1 + "\nscripts/main.lua," + D1 + "\ndistro/X.LuA," + D1 +
           "\nshort,0123456789abcdef\nnothex,0123456789abcdef0123456789abcdeg\nok.png," + D2 + ",2\n" + kEnd,
       true,
       {{"ok.png", D2, 2}},
       10},
      // What the resource scan would index as an archive, or what would
      // register a name with a prefix.
      {"archives and prefixed names",
       "distro/pack.zvp," + D1 + "\ndistro/PACK.ZVP," + D1 + "\ndistro/pack.Zvp.png," + D1 + "\ndistro/a.zvp/b.png," +
           D1 + "\ndistro/user:prefsdb.dat," + D1 + "\ndistro/x/common:a.txt," + D1 + "\ndistro/::a.txt," + D1 +
           "\nuser:a.txt," + D1 + "\ndistro/zvp.png," + D2 + ",2\n" + kEnd,
       true,
       {{"distro/zvp.png", D2, 2}},
       8},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    zvtest::DebugCapture debug;
    TRecoManifest manifest;
    EXPECT_EQ(manifest.LoadManifest(Write("m.txt", c.text).c_str()), c.valid);
    EXPECT_EQ(Entries(manifest), c.entries);
    // The count catches an entry that was dropped without its message, which the comparison of
    // entries alone would miss.
    EXPECT_EQ(static_cast<int>(debug.Count("is refused")), c.refused) << debug.Text();
  }
}

TEST_F(ManifestTest, DirectivesGiveVersionsAndALaterOneReplacesAnEarlier) {
  TRecoManifest manifest;
  // The second minimum version replaces the first, and the content version is found although it
  // stands after the end marker.
  ASSERT_TRUE(manifest.LoadManifest(Write("m.txt", "{reco-app-min-version 1.0.0}\n{reco-app-min-version 1.10.0}\n" + kEnd +
                                                       "{reco-content-version-tag 2.3}\n")
                                        .c_str()));
  ASSERT_TRUE(manifest.HasMinAppVersion());
  // The parts compare as numbers: 9 is below 10, although as text "1.9.5" would sort after
  // "1.10.0".
  EXPECT_TRUE(tVersion<3>("1.9.5") < manifest.GetMinAppVersion());
  // A closing brace after the last number is ignored, so a version can be read straight from a
  // directive's text.
  EXPECT_TRUE(manifest.GetMinAppVersion() == tVersion<3>("1.10.0}"));
  ASSERT_TRUE(manifest.HasContentVersionTag());
  EXPECT_TRUE(manifest.GetContentVersionTag() == tVersion<3>("2.3.0"));

  // Loading again clears what an earlier file gave.
  ASSERT_TRUE(manifest.LoadManifest(Write("m.txt", kEnd).c_str()));
  EXPECT_FALSE(manifest.HasMinAppVersion());
  EXPECT_FALSE(manifest.HasContentVersionTag());

  // A missing part counts as zero (1.2 is below 1.2.1), a leading blank is skipped, and text
  // without a number still ranks below 0.0.1.
  const struct {
    const char* a;
    const char* b;
  } lower[] = {{"1.9.5", "1.10.0"}, {"0.0.0", "0.0.1"}, {"1.2", "1.2.1"}, {" 2.0.9}", "2.1.0"}, {"x", "0.0.1"}};
  for (const auto& l : lower) {
    SCOPED_TRACE(std::string(l.a) + " < " + l.b);
    EXPECT_TRUE(tVersion<3>(l.a) < tVersion<3>(l.b));
    // The reverse is checked too, since a comparison that returned true for both orders would pass
    // the first check.
    EXPECT_FALSE(tVersion<3>(l.b) < tVersion<3>(l.a));
  }
}

TEST_F(ManifestTest, AFileOf100000BytesIsRefusedWhole) {
  // The entry and the end marker come first, so a reader that merely cut the file short would
  // still find both. Zero files at 100000 bytes shows that nothing was taken.
  const std::string head = "a," + D1 + ",1\n" + kEnd;
  for (size_t size : {size_t(99999), size_t(100000)}) {
    SCOPED_TRACE(size);
    // One comment line fills up the size. The 2 stands for its dash and its line end, so a head of
    // 60 bytes needs 99937 letters to reach 99999.
    const std::string text = head + "-" + std::string(size - head.size() - 2, 'x') + "\n";
    ASSERT_EQ(text.size(), size);
    TRecoManifest manifest;
    EXPECT_EQ(manifest.LoadManifest(Write("big.txt", text).c_str()), size < 100000);
    EXPECT_EQ(manifest.GetNumFiles(), size < 100000 ? 1u : 0u);
  }
  TRecoManifest manifest;
  EXPECT_FALSE(manifest.LoadManifest("user:missing.txt"));
}

TEST_F(ManifestTest, ADigestFileNeedsThirtyTwoHexadecimalDigits) {
  // The first 32 characters decide: text after them is ignored, but one digit too few or a single
  // wrong letter fails the whole file.
  const struct {
    const char* name;
    std::string text;
    bool read;
  } cases[] = {
      {"a digest and a line end", D1 + "\n", true},
      {"a digest and more", D1 + "  manifest.txt", true},
      {"31 digits", D1.substr(0, 31), false},
      {"a letter past f", D1.substr(0, 31) + "g", false},
      {"empty", "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TMd5Checksum digest;
    EXPECT_EQ(TReco::LoadChecksumFromFile(Write("d.txt", c.text).c_str(), &digest), c.read);
    // After a failure the digest prints as 32 zeros, so no partly read value reaches the caller.
    EXPECT_EQ(std::string(QL51::str(digest).get_utf8()), c.read ? D1 : std::string(32, '0'));
  }
  TMd5Checksum digest;
  EXPECT_FALSE(TReco::LoadChecksumFromFile("user:none.txt", &digest));
}

}  // namespace
