/*
 * Checks QL51::str, a UTF-8 string whose positions count code points and whose copies share one
 * buffer until one of them is written. Table-driven tests run rows of text, flags and start
 * positions through one call each, and the row values are the specification of how ends, negatives
 * and flags combine. After edits, LengthsConsistent recounts the bytes, because a str carries its
 * lengths along and an edit could leave them stale. The last tests feed truncated sequences,
 * replay random edits against a std::u32string model, and copy one text on eight threads.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "zv/str.h"
#include "zv/utf8.h"
#include "support/str_text.h"

using QL51::str;

namespace {

// The empty flag set is a StrFlag object while the others are bare enumerators. A single
// enumerator converts by itself in a call or a table row; several have to be joined as StrFlag(a,
// b).
const str::StrFlag kNone;
const str::EStrFlags kIgnore = str::eIgnoreCase;
const str::EStrFlags kAll = str::eReplaceAll;
const str::EStrFlags kRev = str::eReverse;
const str::EStrFlags kAfter = str::eAfterMatch;
const str::EStrFlags kAnchor = str::eAnchored;

using zvtest::S;

// True when the cached lengths agree with a fresh count of the same bytes.
::testing::AssertionResult LengthsConsistent(const str& s) {
  // Built from the bare char pointer, so no cached count of s can carry over into it. The pointer
  // brings no length either, so this check suits texts without an embedded NUL.
  const str fresh(s.get_utf8());
  if (s.length_u() != fresh.length_u() || s.bytes() != fresh.bytes()) {
    return ::testing::AssertionFailure() << "'" << s.get_utf8() << "' cached " << s.length_u() << "/"
                                         << s.bytes() << ", counted " << fresh.length_u() << "/"
                                         << fresh.bytes();
  }
  return ::testing::AssertionSuccess();
}

// Encodes without going through str, so the model test has an independent source of expected
// bytes. to_utf8 returns how many bytes it wrote and adds no terminator, hence the append with a
// length: 0x20AC gives 3 bytes, 0x1F600 fills all 4 of buf.
std::string EncodeAll(const std::u32string& cps) {
  std::string out;
  for (char32_t c : cps) {
    char buf[4];
    out.append(buf, static_cast<size_t>(QL51::zv_utf8::to_utf8(c, buf)));
  }
  return out;
}

}  // namespace

TEST(Str, NullStringBehavesAsEmptyText) {
  const str null;
  EXPECT_TRUE(null.empty());
  EXPECT_EQ(null.length_u(), 0);
  EXPECT_EQ(null.bytes(), 0);
  EXPECT_STREQ(null.get_utf8(), "");
  EXPECT_TRUE(null.is_ascii());
  EXPECT_EQ(null[0], 0u);
  // Both sides are char pointers, so EXPECT_EQ compares addresses here, not text. It demands that
  // an empty result reuses the null string's own buffer; EXPECT_STREQ would accept a separate
  // empty buffer.
  EXPECT_EQ(null.substr(0).get_utf8(), null.get_utf8()) << "an empty substring is the null string";
  EXPECT_EQ(null.find('a'), -1);
  EXPECT_EQ(null.to_int(), 0);

  // The cast picks the char pointer constructor. Its empty text has an address of its own, yet
  // must still compare equal to the null string, so equality cannot rest on pointers alone.
  const str allocated(static_cast<const char*>(nullptr));
  EXPECT_TRUE(allocated.empty());
  EXPECT_NE(allocated.get_utf8(), null.get_utf8()) << "str(nullptr) allocates an empty text";
  EXPECT_TRUE(allocated == null);
  EXPECT_EQ(null.compare(allocated), 0);
  EXPECT_EQ(str::dupchar(0, 'x'), str(""));
  EXPECT_EQ(S(str::dupchar(3, '-')), "---");
}

TEST(Str, CodePointConstruction) {
  // A literal 0 is an int first and a null pointer only by conversion, so this calls the code
  // point constructor. The result holds one NUL: bytes() and length_u() are 1 while empty() is
  // true, so empty() does not mean that bytes() is 0.
  const str nul(0);
  EXPECT_EQ(nul.bytes(), 1);
  EXPECT_EQ(nul.length_u(), 1);
  EXPECT_TRUE(nul.empty());

  // Refused values are the noncharacters 0xFFFE and 0xFFFF, the byte order mark 0xFEFF, the first
  // value past the Unicode range, and a negative. Constructing from one gives empty text, and
  // appending one must change neither the bytes nor either count.
  for (int refused : {0xFFFE, 0xFEFF, 0xFFFF, 0x110000, -1}) {
    EXPECT_STREQ(str(refused).get_utf8(), str().get_utf8()) << "refused code point " << refused;
    str s("ab");
    s += refused;
    EXPECT_EQ(S(s), "ab");
    EXPECT_EQ(s.length_u(), 2);
    EXPECT_EQ(s.bytes(), 2);
    EXPECT_EQ(S(s + refused), "ab");
  }
  str s("x");
  s += 0x20AC;
  s += 0x1F600;
  // One, three and four bytes in turn: 8 bytes but 3 code points.
  EXPECT_EQ(S(s), "x\xE2\x82\xAC\xF0\x9F\x98\x80");
  EXPECT_EQ(s.length_u(), 3);
  EXPECT_TRUE(LengthsConsistent(s));
  EXPECT_FALSE(str("\xC3\xA9").is_ascii());
}

TEST(Str, PositionsCountCodePointsAndNegativesCountFromTheEnd) {
  const str s("h\xC3\xA9llo");
  EXPECT_EQ(s.length_u(), 5);
  EXPECT_EQ(s.bytes(), 6);
  // Negative positions count from the end and stop at the start: with length 5, -4 is 5 - 4 = 1,
  // and -6 or -1000 both read position 0. Positions at or past the end read as 0 instead.
  const struct {
    int pos;
    unsigned int cp;
  } at[] = {{0, 'h'}, {1, 0xE9}, {2, 'l'}, {4, 'o'}, {5, 0}, {99, 0},
            {-1, 'o'}, {-4, 0xE9}, {-5, 'h'}, {-6, 'h'}, {-1000, 'h'}};
  for (const auto& c : at) EXPECT_EQ(s[c.pos], c.cp) << c.pos;

  // A count of -1 means up to the end; 0 or any other negative count gives the null string, as
  // does a start at or past the end. In the row with 2147483647, start + count would overflow an
  // int, so the count has to be limited to what is left rather than added first.
  const struct {
    int start, count;
    const char* expected;  // nullptr: the null string
  } subs[] = {
      {1, 2, "\xC3\xA9l"}, {-2, -1, "lo"}, {3, 10, "lo"}, {0, -1, "h\xC3\xA9llo"},
      {-99, 2, "h\xC3\xA9"}, {5, 1, nullptr}, {1, 0, nullptr}, {1, -2, nullptr}, {7, -1, nullptr},
      {1, 2147483647, "\xC3\xA9llo"},
  };
  for (const auto& c : subs) {
    const str sub = s.substr(c.start, c.count);
    if (!c.expected) {
      EXPECT_EQ(sub.get_utf8(), str().get_utf8()) << c.start << "," << c.count;
    } else {
      EXPECT_EQ(S(sub), c.expected) << c.start << "," << c.count;
      EXPECT_TRUE(LengthsConsistent(sub));
    }
  }
  // Position 2 lies at byte 3, because the second code point takes two bytes.
  EXPECT_EQ(std::string(s.GetPfromU(2)), "llo");
  // The default start depends on direction: the last code point, 4, when searching backward and 0
  // when forward. An explicit start too large for a forward search is cut to the length, 5, which
  // is one past the last code point.
  EXPECT_EQ(s.absolutestart(str::kDefaultStart, kRev), 4);
  EXPECT_EQ(s.absolutestart(str::kDefaultStart, kNone), 0);
  EXPECT_EQ(s.absolutestart(40, kNone), 5);
}

TEST(Str, CachedPositionAgreesWithAFreshWalkInAnyOrder) {
  // Texts with sequences of every length, and malformed ones whose bytes a
  // backward walk would split differently from the forward count.
  const std::string texts[] = {
      "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80z\xC3\xA9\xC3\xA9xyz\xE2\x82\xAC",
      "ab\x80\x80\x80\x80" "cd\xC3\x80\x80" "ef\xE2" "AB" "gh\x80",
      "\x80\x80\x80\x80\x80\x80\x80\x80x",
      "\xF0\x80\x80\x80\x80\x80\x80\x80\x80y",
  };
  // The fixed seed makes a failing sequence of positions repeat on the next run.
  std::mt19937 rng(7);
  for (const std::string& t : texts) {
    // One str serves every look-up below, so the position remembered from one read is the starting
    // point of the next. A new str for each read would not test that.
    const str s(t.c_str());
    const int n = s.length_u();
    std::vector<unsigned int> expected;
    for (int i = 0; i < n; ++i) {
      // Expected values come from walking the raw bytes from the start each time, independent of
      // anything s remembers.
      expected.push_back(QL51::zv_utf8::to_utf32(t.c_str() + QL51::zv_utf8::utf8delta(t.c_str(), i)));
    }
    for (int i = 0; i < n; ++i) ASSERT_EQ(s[i], expected[i]) << "forward " << i;
    for (int i = n - 1; i >= 0; --i) ASSERT_EQ(s[i], expected[i]) << "backward " << i;
    // The range 0 to n - 1 is valid only if n is at least 1, so each text in the list must hold at
    // least one code point.
    std::uniform_int_distribution<int> pick(0, n - 1);
    for (int k = 0; k < 2000; ++k) {
      const int i = pick(rng);
      ASSERT_EQ(s[i], expected[i]) << "random " << i;
    }
  }
}

TEST(Str, CopiesShareTheBufferUntilOneSideWrites) {
  // One entry for each way of writing to a str. A new modifying method belongs here too, and its
  // write should really change the sample text, or a missing separation of the buffers would go
  // unnoticed.
  const std::vector<std::pair<const char*, std::function<void(str&)>>> writes = {
      {"+= str", [](str& s) { s += str("!"); }},
      {"+= code point", [](str& s) { s += 0xE9; }},
      {"append", [](str& s) { s.append("xyz", 2); }},
      {"insert", [](str& s) { s.insert(2, "--"); }},
      {"erase", [](str& s) { s.erase(1, 2); }},
      {"erase to end", [](str& s) { s.erase(2); }},
      {"replace", [](str& s) { s.replace("l", "L", kAll); }},
      {"downcase", [](str& s) { s.downcase(); }},
      {"format", [](str& s) { s.format("%d", 7); }},
      {"assign", [](str& s) { s.assign("zz", 2); }},
      {"reserve", [](str& s) { s.reserve(200); s += str("r"); }},
  };
  for (const auto& w : writes) {
    str original("HeLlo w\xC3\xB6rld");
    // A std::string copy, so it keeps the old text even if a faulty write went through the shared
    // buffer.
    const std::string before = S(original);
    str copy(original);
    EXPECT_EQ(copy.get_utf8(), original.get_utf8()) << w.first << ": a copy shares the text";
    w.second(copy);
    EXPECT_EQ(S(original), before) << w.first << " on the copy changed the original";
    EXPECT_TRUE(LengthsConsistent(copy)) << w.first;

    // The second round writes through the other owner. Both rounds apply the same write to the
    // same starting text, so original and copy must end up equal although their buffers parted.
    str other(original);
    w.second(original);
    EXPECT_EQ(S(other), before) << w.first << " on the original changed the copy";
    EXPECT_EQ(S(original), S(copy)) << w.first;
  }
}

TEST(Str, FindsCodePointsWithEveryFlag) {
  const str s("h\xC3\xA9llo");
  // With eAfterMatch the result is the position behind the match: ignoring case, 'L' matches at 2
  // and 3 is reported. eAnchored tests the start position alone and does not move on, so 'h'
  // anchored at 1 fails even though it stands at 0.
  const struct {
    unsigned int cp;
    str::StrFlag flags;
    int start;
    int expected;
  } cases[] = {
      {'l', kNone, str::kDefaultStart, 2},
      {'L', kNone, str::kDefaultStart, -1},
      {'L', kIgnore, str::kDefaultStart, 2},
      {'L', str::StrFlag(kIgnore, kRev), str::kDefaultStart, 3},
      {'L', str::StrFlag(kIgnore, kAfter), str::kDefaultStart, 3},
      {'l', str::StrFlag(kRev, kAfter), str::kDefaultStart, 4},
      {'h', kAnchor, 1, -1},
      {'h', kAnchor, 0, 0},
      {'l', str::StrFlag(kAnchor, kRev), 3, 3},
      {'h', str::StrFlag(kAnchor, kRev), 3, -1},
      {0xE9, kNone, str::kDefaultStart, 1},
      {0xC9, kIgnore, str::kDefaultStart, -1},  // no case folding above ASCII
      {'l', kNone, -2, 3},
      {'h', kNone, 1, -1},
      {'o', kNone, 99, -1},
      {'l', kRev, 99, 3},   // a backward start past the end begins at the last
      {'h', kRev, 0, 0},
      {'x', kRev, str::kDefaultStart, -1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(s.find(static_cast<int>(c.cp), c.flags, c.start), c.expected)
        << "cp " << c.cp << " flags " << c.flags.bits() << " start " << c.start;
  }
}

TEST(Str, FindsPatternsWithEveryFlag) {
  // Starts and results are code points even where the match is longer in bytes: in the row with
  // eIgnoreCase and eAfterMatch on accented text, the match begins at 1 and is 2 code points (3
  // bytes) long, so 3 is reported. Searching backward, start is the highest position where a match
  // may begin: "abc" from 2 in "abcabc" gives 0, not 3. An empty pattern matches at its start
  // position, but not at the end of the text.
  const struct {
    const char* text;
    const char* pattern;
    str::StrFlag flags;
    int start;
    int expected;
  } cases[] = {
      {"hello", "lo", kNone, str::kDefaultStart, 3},
      {"hello", "LO", kNone, str::kDefaultStart, -1},
      {"hello", "LO", kIgnore, str::kDefaultStart, 3},
      {"hello", "l", kRev, str::kDefaultStart, 3},
      {"hello", "lo", kRev, str::kDefaultStart, 3},
      {"hello", "ll", kAfter, str::kDefaultStart, 4},
      {"hello", "LL", str::StrFlag(kIgnore, kRev, kAfter), str::kDefaultStart, 4},
      {"hello", "el", kAnchor, 1, 1},
      {"hello", "el", kAnchor, 0, -1},
      {"hello", "he", str::StrFlag(kAnchor, kRev), 3, -1},
      {"hello", "", kNone, 2, 2},
      {"hello", "", kNone, 5, -1},
      {"", "", kNone, str::kDefaultStart, -1},
      {"", "a", kRev, str::kDefaultStart, -1},
      {"hello", "hello!", kNone, str::kDefaultStart, -1},
      {"hello", "o", kNone, -1, 4},
      {"abcabc", "abc", kNone, 1, 3},
      {"abcabc", "abc", kRev, 2, 0},
      {"\xC3\xA9t\xC3\xA9", "t\xC3\xA9", kNone, str::kDefaultStart, 1},
      {"\xC3\xA9t\xC3\xA9", "\xC3\xA9", kRev, str::kDefaultStart, 2},
      {"\xC3\xA9T\xC3\xA9", "t\xC3\xA9", str::StrFlag(kIgnore, kAfter), str::kDefaultStart, 3},
      {"ABC\xC3\x89", "c\xC3\xA9", kIgnore, str::kDefaultStart, -1},  // no folding above ASCII
  };
  for (const auto& c : cases) {
    EXPECT_EQ(str(c.text).find(str(c.pattern), c.flags, c.start), c.expected)
        << "'" << c.text << "' find '" << c.pattern << "' flags " << c.flags.bits() << " start " << c.start;
  }
  // The argument is a set, not a pattern: the result is the earliest position in the text holding
  // any member, here the comma at 1, although ";" is listed first.
  EXPECT_EQ(str("a,b;c").find_first_of(";,"), 1);
  EXPECT_EQ(str("a,b;c").find_first_of(";,", 2), 3);
  EXPECT_EQ(str("a\xC3\xA9" "b").find_first_of("\xE2\x82\xAC\xC3\xA9"), 1);
  EXPECT_EQ(str("abc").find_first_of("xyz"), -1);
  EXPECT_EQ(str("abc").find_first_of(""), -1);
  EXPECT_EQ(str("abc").find_first_of("a", 3), -1);
}

TEST(Str, ReplacesWithEveryFlag) {
  // With eReplaceAll the search resumes behind the inserted text, so replacing "a" by "aa" ends.
  // Anchored and repeated, each further match must begin right there: "banana" from 2 becomes
  // "baXna", then "na" is found at 3, giving "baXX". Backward with an empty pattern, "ab" gets a
  // dash at 1, then at 0, giving "-a-b".
  const struct {
    const char* text;
    const char* pattern;
    const char* replacement;
    str::StrFlag flags;
    int start;
    const char* expected;
  } cases[] = {
      {"banana", "a", "bc", kAll, str::kDefaultStart, "bbcnbcnbc"},
      {"banana", "a", "bc", kNone, str::kDefaultStart, "bbcnana"},
      {"banana", "an", "", kAll, str::kDefaultStart, "ba"},
      {"banana", "a", "aa", kAll, str::kDefaultStart, "baanaanaa"},
      {"banana", "a", "X", kRev, str::kDefaultStart, "bananX"},
      {"banana", "a", "X", str::StrFlag(kRev, kAll), str::kDefaultStart, "bXnXnX"},
      {"banana", "a", "X", str::StrFlag(kRev, kAll), 2, "bXnana"},
      {"banana", "A", "X", str::StrFlag(kIgnore, kAll), str::kDefaultStart, "bXnXnX"},
      {"banana", "a", "X", kAll, 2, "banXnX"},
      {"banana", "a", "X", kAnchor, 0, "banana"},
      {"banana", "b", "X", kAnchor, 0, "Xanana"},
      {"banana", "na", "X", str::StrFlag(kAll, kAnchor), 2, "baXX"},  // adjacent matches chain
      {"banana", "na", "X", str::StrFlag(kAll, kAnchor), 1, "banana"},
      {"abc", "", "-", kNone, 1, "a-bc"},
      {"abc", "", "-", kAll, str::kDefaultStart, "-abc"},  // stops instead of looping for ever
      {"abc", "", "", kAll, str::kDefaultStart, "abc"},
      {"ab", "", "-", str::StrFlag(kAll, kRev), str::kDefaultStart, "-a-b"},
      {"", "a", "b", kAll, str::kDefaultStart, ""},
      {"x\xC3\xA9y\xC3\xA9", "\xC3\xA9", "\xE2\x82\xAC!", kAll, str::kDefaultStart,
       "x\xE2\x82\xAC!y\xE2\x82\xAC!"},
      // The position after a match is what find reports with eAfterMatch;
      // replace still replaces the match itself.
      {"xab", "ab", "Z", kAfter, str::kDefaultStart, "xZ"},
      {"abab", "ab", "Z", str::StrFlag(kAfter, kAll), str::kDefaultStart, "ZZ"},
  };
  for (const auto& c : cases) {
    str s(c.text);
    s.replace(c.pattern, c.replacement, c.flags, c.start);
    EXPECT_EQ(S(s), c.expected) << "'" << c.text << "' '" << c.pattern << "' -> '" << c.replacement
                                << "' flags " << c.flags.bits();
    EXPECT_TRUE(LengthsConsistent(s)) << c.text;
  }
  str b("banana");
  b.replace("a", "bc", kAll);
  // Three matches each grow by one code point, 6 + 3 = 9; a length adjusted for one match only
  // would give 7.
  EXPECT_EQ(b.length_u(), 9);

  str self("abc");
  // Pattern and target are the same object, so the pattern must stay readable while the text is
  // being rewritten.
  self.replace(self, "x");
  EXPECT_EQ(S(self), "x");
}

TEST(Str, CaseBlindReplaceReplacesTheBytesTheTextHolds) {
  // Code points compare equal while byte counts differ when one side holds
  // an over-long sequence; the text's own bytes of the match are replaced.
  str longer("a\xC0\xAF" "b");
  // The bytes C0 AF decode to 0x2F, the slash, so a one-byte pattern matches two bytes of text.
  // Removing only as many bytes as the pattern has would leave AF behind.
  longer.replace("/", "x", kIgnore);
  EXPECT_EQ(S(longer), "axb");

  str shorter("a/b/");
  // The reverse case: the pattern is three bytes, each match in the text one. Removing three bytes
  // at the first match would take "/b/" and leave "ax".
  shorter.replace("\xE0\x80\xAF", "x", str::StrFlag(kIgnore, kAll));
  EXPECT_EQ(S(shorter), "axbx");
  EXPECT_TRUE(LengthsConsistent(shorter));
}

TEST(Str, ErasesAndInserts) {
  // Positions resolve as for substr: -2 is 5 - 2 = 3, -10 stops at 0, and 10 lies past the end and
  // erases nothing. A count of -1 erases to the end, and the largest int must not overflow when
  // combined with position 3.
  const struct {
    int pos, count;
    const char* expected;
  } erases[] = {{1, 2, "hlo"}, {-2, -1, "hel"}, {10, 1, "hello"}, {-10, 2, "llo"}, {0, -1, ""},
                {2, 0, "hello"}, {3, 2147483647, "hel"}, {4, 1, "hell"}};
  for (const auto& c : erases) {
    str s("hello");
    s.erase(c.pos, c.count);
    EXPECT_EQ(S(s), c.expected) << c.pos << "," << c.count;
    EXPECT_TRUE(LengthsConsistent(s));
  }
  str wide("a\xC3\xA9\xE2\x82\xAC" "b");
  wide.erase(1, 2);
  EXPECT_EQ(S(wide), "ab");

  // Insertion goes in front of the resolved position, so -1 lands before the last letter and not
  // behind it. Positions past the end append.
  const struct {
    int pos;
    const char* expected;
  } inserts[] = {{0, "xhello"}, {5, "hellox"}, {99, "hellox"}, {-1, "hellxo"}, {2, "hexllo"}, {-99, "xhello"}};
  for (const auto& c : inserts) {
    // Built so that neither side's code-point length has been counted yet.
    str s(std::string("hello").c_str(), 5);
    str x(std::string("x").c_str(), 1);
    s.insert(c.pos, x);
    EXPECT_EQ(S(s), c.expected) << c.pos;
    // The sum 5 + 1 is right only if both lengths are known or counted afresh; adding up "not
    // counted yet" markers would show here.
    EXPECT_EQ(s.length_u(), 6) << c.pos;
  }
  str s("h\xC3\xA9llo");
  s.insert(2, str("\xE2\x82\xAC"));
  EXPECT_EQ(S(s), "h\xC3\xA9\xE2\x82\xAC" "llo");
  EXPECT_EQ(s[2], 0x20ACu);
  EXPECT_EQ(s[3], unsigned('l'));
  str t("abc");
  // The inserted text is the buffer being opened up: "a" + "abc" + "bc". Moving the tail before
  // the source is secured would insert bytes already shifted.
  t.insert(1, t);
  EXPECT_EQ(S(t), "aabcbc");
  str u("ab");
  u += u;
  EXPECT_EQ(S(u), "abab");
}

TEST(Str, ComparesBytesAsUnsigned) {
  // Bytes from 0x80 up must sort above ASCII, which a signed char comparison would reverse: 0x80
  // would count as -128, below 0x7F. The "[" row fixes the direction of case folding: 0x5B is
  // below "a" (0x61) but above "A" (0x41), so folding to upper case would flip the sign.
  const struct {
    const char* a;
    const char* b;
    str::StrFlag flags;
    int sign;
  } cases[] = {
      {"b", "a", kNone, 1},
      {"a", "\xC3\xA9", kNone, -1},
      {" ", "\xC3\xA9", kNone, -1},
      {"\xC3\xA9", "z", kNone, 1},
      {"\xFF", "\x01", kNone, 1},
      {"z\x80", "z\x7F", kNone, 1},
      {"abc", "abcd", kNone, -1},
      {"abc", "abc", kNone, 0},
      {"A", "a", kIgnore, 0},
      {"A", "a", kNone, -1},
      {"Hello\xC3\xA9", "hELLO\xC3\xA9", kIgnore, 0},
      {"\xC3\x89", "\xC3\xA9", kIgnore, -1},  // no folding above ASCII
      {"[", "a", kIgnore, -1},                // as strcasecmp: letters compare lower-case
      {"", "", kNone, 0},
  };
  // Reduces a result to -1, 0 or 1, so the table asks for the sign and not the size. Each row is
  // also run with its sides swapped, which must give the opposite sign; std::sort relies on that
  // consistency.
  auto sign = [](int v) { return (v > 0) - (v < 0); };
  for (const auto& c : cases) {
    EXPECT_EQ(sign(str(c.a).compare(str(c.b), c.flags)), c.sign) << c.a << " vs " << c.b;
    EXPECT_EQ(sign(str(c.b).compare(str(c.a), c.flags)), -c.sign) << c.b << " vs " << c.a;
  }
  EXPECT_EQ(str().compare(str("a")), -1);
  EXPECT_EQ(str("a").compare(str()), 1);
  EXPECT_LT(str("z"), str("\xC3\xA9"));
  EXPECT_FALSE(str("ab") == str("abc"));
  EXPECT_TRUE(str("ab") != str("abc"));

  // Sorting by operator< gives the unsigned byte order of std::string.
  std::vector<std::string> words = {"\xC3\xA9t\xC3\xA9", "zoo", "Zoo", "", "\x7F", "\x80", "a", "ab", "\xFF"};
  std::vector<str> strs;
  // Filled before words is sorted, so both lists start in the same order and are sorted
  // independently, one by str and one by std::string.
  for (const std::string& w : words) strs.emplace_back(w.c_str());
  std::sort(words.begin(), words.end());
  std::sort(strs.begin(), strs.end());
  for (size_t i = 0; i < words.size(); ++i) EXPECT_EQ(S(strs[i]), words[i]) << i;
}

TEST(Str, ConvertsNumbers) {
  // Leading blanks are skipped and reading stops at the first character that is no digit.
  EXPECT_EQ(str(" 42x").to_int(), 42);
  EXPECT_EQ(str("-17").to_int(), -17);
  EXPECT_EQ(str("abc").to_int(), 0);
  EXPECT_EQ(str("ab12").to_int(2), 12);
  EXPECT_EQ(str("ab12").to_int(-1), 2);
  // The start is a code point position: 1 skips the two bytes of the accented letter and reads the
  // 7.
  EXPECT_EQ(str("\xC3\xA9" "7").to_int(1), 7);
  EXPECT_EQ(str("12").to_int(2), 0);
  EXPECT_EQ(str("12").to_int(9), 0);
  // Values beyond the int range stick at its limits instead of wrapping. The lower limit is
  // written as a subtraction because 2147483648 itself does not fit an int.
  EXPECT_EQ(str("99999999999").to_int(), 2147483647);
  EXPECT_EQ(str("-99999999999").to_int(), -2147483647 - 1);
  EXPECT_EQ(str().to_int(), 0);
  EXPECT_EQ(str("ff").to_uint(0, str::eHexadecimal), 255ul);
  EXPECT_EQ(str("4294967295").to_uint(), 4294967295ul);
  EXPECT_FLOAT_EQ(str("2.5").to_float(), 2.5f);
  EXPECT_FLOAT_EQ(str("x-0.25").to_float(1), -0.25f);
  // 1e300 is far beyond the largest float, about 3.4e38, so the result is infinity.
  EXPECT_EQ(str("1e300").to_float(), std::numeric_limits<float>::infinity());
}

TEST(Str, DowncaseTouchesAsciiOnly) {
  str s("\xC3\x89T\xC3\xA9 ABC");
  const int n = s.length_u();
  s.downcase();
  EXPECT_EQ(S(s), "\xC3\x89t\xC3\xA9 abc");
  // Changing ASCII letters swaps one byte for one byte, so the count taken before downcase must
  // still hold after it.
  EXPECT_EQ(s.length_u(), n);
  EXPECT_EQ(s[1], unsigned('t'));
}

TEST(Str, MalformedTextIsNeverReadPastItsEnd) {
  // Long enough that the buffer holds exactly the text and its NUL, so a
  // read past the NUL leaves the block and the address sanitizer sees it.
  const char* texts[] = {
      "abcdefgh\xE2", "abcdefgh\xF0\x9F\x98", "abcdefgh\xC3", "\x80\x80\x80\x80\x80\x80\x80\x80\xF4",
      "abcdefgh\xF8\x80",
  };
  for (const char* t : texts) {
    str s(t);
    const int n = s.length_u();
    // Runs one position past either end. The values are discarded, since the point is that
    // decoding a cut-off sequence stops at the NUL.
    for (int i = -n - 1; i <= n + 1; ++i) (void)s[i];
    for (int i = 0; i <= n; ++i) (void)s.GetPfromU(i);
    EXPECT_EQ(s.find(str("zz")), -1);
    EXPECT_EQ(s.find(str("ZZ"), kIgnore), -1);
    (void)s.find(0x20AC, kRev);
    (void)s.substr(n - 1, 5);
    (void)s.to_float(n - 1);
    str e(t);
    e.erase(n - 1, 3);
    str r(t);
    r.replace("\xE2\x82\xAC", "x", str::StrFlag(kIgnore, kAll));
    str a(t);
    // Behind the first text, which ends in E2, these two bytes complete a three-byte sequence.
    // Fragments counted apart can therefore add up to more than the joined text holds, and the
    // cached length has to match a fresh count of the joined bytes.
    a += str("\x82\xAC");
    a.insert(-1, str("\xC3"));
    EXPECT_TRUE(LengthsConsistent(a));
    EXPECT_TRUE(LengthsConsistent(e));
  }
}

TEST(Str, EditsKeepLengthsAndTextInStepWithAModel) {
  std::mt19937 rng(12345);
  // Covers encodings of one to four bytes, including both sides of a boundary: 0x7FF is the last
  // two-byte code point and 0x800 the first of three bytes.
  const char32_t alphabet[] = {'a', 'b', 'A', 'B', ' ', 0xE9, 0xC9, 0x20AC, 0x1F600, 0x7FF, 0x800};
  auto randomText = [&](int maxLen) {
    std::u32string t;
    const int n = std::uniform_int_distribution<int>(0, maxLen)(rng);
    for (int i = 0; i < n; ++i) t += alphabet[rng() % (sizeof alphabet / sizeof alphabet[0])];
    return t;
  };
  // Repeats the position rule of str for the model: with n = 5, -2 gives 3 and -9 gives 0. It sets
  // no upper limit, so each operation below has to deal with positions past the end itself.
  auto resolve = [](int pos, int n) { return pos >= 0 ? pos : std::max(0, n + pos); };

  for (int round = 0; round < 300; ++round) {
    std::u32string model = randomText(12);
    str s(EncodeAll(model).c_str());
    for (int step = 0; step < 30; ++step) {
      const int n = static_cast<int>(model.size());
      const int pos = std::uniform_int_distribution<int>(-n - 2, n + 2)(rng);
      const int op = static_cast<int>(rng() % 6);
      // Shares its buffer with s across the coming edit, so every step also tests that a write
      // separates the two.
      str before(s);
      const std::string beforeText = S(before);
      if (op == 0) {
        const std::u32string add = randomText(4);
        s += str(EncodeAll(add).c_str());
        model += add;
      } else if (op == 1) {
        const char32_t c = alphabet[rng() % 11];
        // The 11 is the number of entries in alphabet and has to change with it.
        s += static_cast<int>(c);
        model += c;
      } else if (op == 2) {
        const std::u32string add = randomText(3);
        s.insert(pos, str(EncodeAll(add).c_str()));
        // std::u32string::insert throws for a position past its end, where str appends, hence the
        // min.
        if (!add.empty()) model.insert(std::min<size_t>(resolve(pos, n), model.size()), add);
      } else if (op == 3) {
        const int count = std::uniform_int_distribution<int>(-1, 4)(rng);
        s.erase(pos, count);
        const int p = resolve(pos, n);
        // Without the check, a position past the end would make the model's erase throw, while str
        // leaves its text alone.
        if (p < n) model.erase(p, count < 0 ? std::u32string::npos : static_cast<size_t>(count));
      } else if (op == 4) {
        const std::u32string pattern = randomText(2);
        const std::u32string with = randomText(2);
        // The model's loop below would never end on an empty pattern, as find would succeed again
        // at the same or the next insertion point. The step is dropped before s is touched.
        if (pattern.empty()) continue;
        s.replace(str(EncodeAll(pattern).c_str()), str(EncodeAll(with).c_str()), kAll);
        size_t at = 0;
        while ((at = model.find(pattern, at)) != std::u32string::npos) {
          model.replace(at, pattern.size(), with);
          // Steps over the replacement so that text just inserted is not matched again, as
          // eReplaceAll does.
          at += with.size();
        }
      } else {
        const int count = std::uniform_int_distribution<int>(-1, 5)(rng);
        s = s.substr(pos, count);
        const int p = resolve(pos, n);
        // Mirrors the cases where substr gives the null string; the p >= n part also keeps the
        // model's own substr from throwing.
        if (p >= n || (count != -1 && count < 1)) {
          model.clear();
        } else {
          model = model.substr(p, count == -1 ? std::u32string::npos : static_cast<size_t>(count));
        }
      }
      ASSERT_EQ(S(s), EncodeAll(model)) << "round " << round << " step " << step << " op " << op;
      ASSERT_EQ(s.length_u(), static_cast<int>(model.size())) << "round " << round << " op " << op;
      ASSERT_TRUE(LengthsConsistent(s));
      ASSERT_EQ(S(before), beforeText) << "a held copy changed, op " << op;
      if (!model.empty()) {
        const int i = static_cast<int>(rng() % model.size());
        // Besides checking one code point, the read leaves s with a remembered position at a
        // random place, which the next edit must not leave pointing at the wrong byte.
        ASSERT_EQ(s[i], static_cast<unsigned int>(model[i]));
      }
    }
  }
}

TEST(Str, CopiesOnManyThreadsKeepOneCount) {
  const str shared("shared text h\xC3\xA9ld by every thread");
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    // Each round takes a hold on the shared text through a, another through b, drops a's early
    // with RemoveRef and b's at the end of the scope. The destructor of a still runs afterwards,
    // so RemoveRef must leave nothing for it to release twice. If updates of the count were lost
    // between threads, the text could be freed while shared still uses it.
    threads.emplace_back([&shared] {
      for (int i = 0; i < 20000; ++i) {
        str a(shared);
        str b;
        b = a;
        a.RemoveRef();
      }
    });
  }
  // The threads hold shared by reference, so they must finish before it is read for the last time
  // and destroyed.
  for (auto& t : threads) t.join();
  EXPECT_STREQ(shared.get_utf8(), "shared text h\xC3\xA9ld by every thread");
}
