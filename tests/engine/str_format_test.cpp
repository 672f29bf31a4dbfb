/*
 * Formats texts through str and compares them with literals or with what the C library prints for
 * the same value. Most cases are rows of a table that Check walks; C supplies snprintf's answer,
 * and Hex and Dec spell out addresses, which differ from run to run. The tables fix how arguments
 * are picked and converted, loops compare plain directives with the C library over many flags and
 * values, and random formats look for memory errors. The remaining tests cover long results, the
 * pointer helpers and the diagnostic lines, read back through a capture.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "support/debug_capture.h"
#include "zv/debug.h"
#include "zv/diagnostic.h"
#include "zv/str.h"
#include "support/str_text.h"

using QL51::str;

namespace {

using zvtest::S;

// Stand-ins for engine and framework classes: any class pointer formats as
// an address, any class derived from str as a text.
struct TFakeWindow {
  int id;
};
class TFakeFrameworkString : public str {
 public:
  using str::str;
};
enum EFakeMode { eModeA = 3 };

// Results longer than 511 characters would be cut. The longest needed here, 1e300 under %f, has
// 301 digits before the point and fits. The arguments must match the directives exactly, as for
// any C variadic call.
template <typename... A>
std::string C(const char* format, A... args) {
  char buf[512];
  std::snprintf(buf, sizeof buf, format, args...);
  return buf;
}

// Addresses go through uintptr_t to the widest unsigned type so that they print whole, in lower
// case and without a 0x prefix.
std::string Hex(const void* p) { return C("%llx", static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(p))); }
std::string Dec(const void* p) { return C("%llu", static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(p))); }

// The result is stored, not computed on demand, so a whole table is formatted before Check
// compares its first row.
struct TCase {
  str got;
  std::string expected;
  const char* what;
};

// Uses EXPECT, so one wrong row does not hide the ones after it; the row's description tells which
// it was.
void Check(const std::vector<TCase>& cases) {
  for (const TCase& c : cases) EXPECT_EQ(S(c.got), c.expected) << c.what;
}

}  // namespace

TEST(StrFormat, OrderedAndNumberedDirectives) {
  // Ordered directives such as %d take the arguments in turn; numbered ones such as %2% pick
  // theirs and leave that turn alone, so "%2% %s %s" with a and b gives "b a b". An argument
  // number that does not exist falls back to the first argument. In "50% off" the directive is "%
  // o", a space flag with octal, and the "ff" after it is ordinary text.
  Check({
      {str::getFormatted("%d items", 5), "5 items", "plain %d"},
      {str::getFormatted("%5.1f", 2), "  2.0", "int under %f"},
      {str::getFormatted("%s", 42), "42", "int under %s"},
      {str::getFormatted("%x", str("255")), "ff", "text under %x"},
      {str::getFormatted("%1% of %2%", 3, 7), "3 of 7", "numbered"},
      {str::getFormatted("%2% %1%", "a", "b"), "b a", "numbered out of order"},
      {str::getFormatted("%2% %s %s", "a", "b"), "b a b", "numbered do not move the ordered count"},
      {str::getFormatted("%d-%d-%d", 1, 2), "1-2-1", "directives beyond the arguments take the first"},
      {str::getFormatted("%3%", "x", "y"), "x", "number beyond the arguments"},
      {str::getFormatted("%0%", "x", "y"), "x", "number 0"},
      {str::getFormatted("%9%", 1, 2, 3, 4, 5, 6, 7, 8, 9), "9", "number 9"},
      {str::getFormatted("100%%", 1), "100%", "%% is a percent sign"},
      {str::getFormatted("%%%d%%", 5), "%5%", "pairs around a directive"},
      {str::getFormatted("%d%", 5), "5%", "a trailing lone %"},
      {str::getFormatted("50% off", 5), "50" + C("% o", 5u) + "ff", "a lone % takes up to the next conversion"},
      {str::getFormatted("a %q", 5), "a %q", "a % without conversion is text"},
      {str::getFormatted("%1%%2%", "x", "y"), "xy", "adjacent numbered"},
      {str::getFormatted("caf\xC3\xA9 %s!", "\xE2\x82\xAC"), "caf\xC3\xA9 \xE2\x82\xAC!", "UTF-8 around"},
      {str::getFormatted("%ws", "abc"), "abc", "%ws"},
      {str::getFormatted("%-4s|", "ab"), "ab  |", "left-justified text"},
      {str::getFormatted("%5s|%.2s|%-6.3s|", str("abc"), "xyz", 12345), "  abc|xy|123   |", "text width and precision"},
      {str::getFormatted("%Lf", "2.5"), "2.500000", "C text under %Lf is read as a number"},
      {str::getFormatted("50%% off %d"), "50% off %d", "no arguments: only %% changes"},
  });
  // EXPECT_EQ on C strings compares addresses, not characters. An empty result must therefore be
  // the very null string that a default str holds, not merely another empty text.
  EXPECT_EQ(str::getFormatted("").get_utf8(), str().get_utf8());
  EXPECT_EQ(str::getFormatted("", 1).get_utf8(), str().get_utf8());
  EXPECT_EQ(str::getFormatted("%s", "").get_utf8(), str().get_utf8()) << "nothing produced: the null string";
}

TEST(StrFormat, EveryArgumentKindUnderEveryDirectiveKind) {
  TFakeWindow window{1};
  TFakeWindow* win = &window;
  const TFakeWindow* constWin = &window;
  TFakeWindow* noWin = nullptr;
  void* voidPtr = &window;
  // An address above 4 GiB shows that nothing is cut to 32 bits.
  TFakeWindow* high = reinterpret_cast<TFakeWindow*>(static_cast<uintptr_t>(0x7f12345678abULL));
  // Starts with digits so that its reading as a number shows: %Lf gives 12. The writable copy
  // below has type char*, which takes another path and prints its address under %Lf.
  const char* ctext = "12abc";
  char mtextBuf[] = "12abc";
  char* mtext = mtextBuf;
  // The low 32 bits are 0x41, the letter A. Were the value cut to 32 bits, %c would print A and %d
  // would print 65; instead %c prints nothing and %d prints 4294967361.
  const unsigned long ul = 0x100000041ul;
  const char ch = 'A';
  // The same byte in two types: as a signed char it is -23 and no character, as an unsigned char
  // it is 233, which %c writes as the two UTF-8 bytes of U+00E9.
  const char highChar = '\xE9';
  const unsigned char uch = 0xE9;
  const TFakeFrameworkString derived("255");

  // The value is converted to suit the directive, whatever its own type. Integers print nothing
  // under %c when negative or past the last Unicode code point, as 0x110000 is. Floats lose their
  // fraction under integer directives, so 66.9 becomes 66, the letter B, and 1e20 is held to the
  // largest int. Unsigned 4000000000 under %d wraps to 4000000000 - 4294967296 = -294967296. Class
  // pointers print as a bracketed address under %s and as # under %c.
  Check({
      {str::getFormatted("%c|%d|%u|%x|%s", -5, -5, -5, -5, -5), "|-5|4294967291|fffffffb|-5", "int"},
      {str::getFormatted("%f|%Lf|%e|%5.1g", -5, -5, -5, -5), "-5.000000|-5.000000|-5.000000e+00|   -5", "int as floating"},
      {str::getFormatted("%c", 65), "A", "int as character"},
      {str::getFormatted("%c|%d|%u|%x|%s", 4000000000u, 4000000000u, 4000000000u, 4000000000u, 4000000000u),
       "|-294967296|4000000000|ee6b2800|4000000000", "unsigned int"},
      {str::getFormatted("%c|%d|%x|%s|%f", ul, ul, ul, ul, ul),
       "|4294967361|100000041|4294967361|4294967361.000000", "unsigned long keeps all its bits"},
      {str::getFormatted("%c|%d|%s", ch, ch, ch), "A|65|65", "char"},
      {str::getFormatted("%c|%d|%u|%s", highChar, highChar, highChar, highChar), "|-23|4294967273|-23",
       "char is sign-extended"},
      {str::getFormatted("%c|%d|%s|%x", uch, uch, uch, uch), "\xC3\xA9|233|233|e9", "unsigned char"},
      {str::getFormatted("%c|%d|%x|%f|%s|%.1Lf", 66.9f, -2.7f, 255.5f, 2.5f, 2.5f, 2.5f),
       "B|-2|ff|2.500000|2.500000|2.5", "float"},
      {str::getFormatted("%d|%d|%c", 1e20f, -1e20f, -3.0f), "2147483647|-2147483648|", "float out of int range"},
      {str::getFormatted("%c|%s|%Lf|%.3s", ctext, ctext, ctext, ctext), "1|12abc|12.000000|12a", "const char*"},
      {str::getFormatted("%d|%x", ctext, ctext), Dec(ctext) + "|" + Hex(ctext), "const char* under integers: its address"},
      {str::getFormatted("%c|%s|%d", mtext, mtext, mtext), "1|12abc|" + Dec(mtext), "char*"},
      {str::getFormatted("%.0Lf", mtext), C("%.0Lf", static_cast<long double>(reinterpret_cast<uintptr_t>(mtext))),
       "char* under %Lf: its address"},
      {str::getFormatted("%s|%c", static_cast<const char*>(nullptr), static_cast<const char*>(nullptr)), "|",
       "null C text"},
      {str::getFormatted("%c|%d|%x|%f|%s", str("255"), str("255"), str("255"), str("255"), str("255")),
       "2|255|ff|255.000000|255", "str"},
      {str::getFormatted("%c|%d|%x|%s", derived, derived, derived, derived), "2|255|ff|255", "class derived from str"},
      {str::getFormatted("%c|%d|%s", str(), str(), str()), "|0|", "null str"},
      {str::getFormatted("%c|%s|%d|%x", win, win, win, win), "#|[" + Hex(win) + "]|" + Dec(win) + "|" + Hex(win),
       "engine class pointer"},
      {str::getFormatted("%s|%d", constWin, high), "[" + Hex(constWin) + "]|" + Dec(high), "const pointer, high address"},
      {str::getFormatted("%s|%x", high, high), "[7f12345678ab]|7f12345678ab", "no 32-bit truncation"},
      {str::getFormatted("%s|%d|%c|%s", noWin, noWin, noWin, nullptr), "[null]|0|#|[null]", "null pointers"},
      {str::getFormatted("%s|%c", voidPtr, voidPtr), "[" + Hex(voidPtr) + "]|#", "void*"},
      {str::getFormatted("%.0f", win), C("%.0f", static_cast<double>(reinterpret_cast<uintptr_t>(win))),
       "pointer under %f: its address"},
      {str::getFormatted("%p", win), C("%p", static_cast<void*>(win)), "%p"},
      {str::getFormatted("%d|%s|%d|%s", true, eModeA, -1234567890123LL, 18446744073709551615ULL),
       "1|3|-1234567890123|18446744073709551615", "bool, enum, 64-bit"},
      {str::getFormatted("%1%|%1%", 1.5f), "1.500000|1.500000", "float numbered"},
      {str::getFormatted("%1%", 7u), "7", "unsigned numbered"},
      {str::getFormatted("%c|%c|%5c|%c", 0xE9, str("\xC3\xA9t\xC3\xA9"), 65, 0x110000), "\xC3\xA9|\xC3\xA9|A|",
       "characters"},
  });
}

TEST(StrFormat, ArgumentListsOfTheEngine) {
  TFakeWindow window{2};
  TFakeWindow* win = &window;
  const TFakeFrameworkString a("left"), b("right");
  const std::string w = "[" + Hex(win) + "]";
  // Mixed argument types in one call, up to seven. In the float row 1.25 lies exactly between two
  // results and goes to the even digit, 1.2, while 2.75 goes to 2.8.
  Check({
      {str::getFormatted("%c%d", 'x', 5), "x5", "(char, int)"},
      {str::getFormatted("%s=%d", "k", 5), "k=5", "(const char*, int)"},
      {str::getFormatted("%s/%s", a, b), "left/right", "(derived, derived)"},
      {str::getFormatted("%s %s %s", "a", str("b"), win), "a b " + w, "(const char*, str, pointer)"},
      {str::getFormatted("%s %s %u", win, str("t"), 9u), w + " t 9", "(pointer, str, unsigned)"},
      {str::getFormatted("%d %lu %lu", 1, 2ul, 3ul), "1 2 3", "(int, unsigned long, unsigned long)"},
      {str::getFormatted("%.1f %.1f %u %d", 1.25f, 2.75f, 3u, -4), "1.2 2.8 3 -4", "(float, float, unsigned, int)"},
      {str::getFormatted("%d,%d,%d,%d %s", static_cast<unsigned char>(1), static_cast<unsigned char>(2),
                         static_cast<unsigned char>(3), 4, a),
       "1,2,3,4 left", "(unsigned char x3, int, derived)"},
      {str::getFormatted("%s%s%s%s%s", "a", "b", "c", "d", "e"), "abcde", "five texts"},
      {str::getFormatted("%s %u %u %u %u %s %d", str("s"), 1u, 2u, 3u, 4u, "t", 5), "s 1 2 3 4 t 5", "seven"},
  });
  str s("old");
  s.format("%d-%d-%d-%d", 1, 2, 3, 4);
  EXPECT_EQ(S(s), "1-2-3-4");
  // The argument points into the text of the string being overwritten, so the new text has to be
  // complete before the old one is let go.
  s.format("%s!", s.get_utf8());
  EXPECT_EQ(S(s), "1-2-3-4!");
  // Format replaces the whole text; nothing of the longer one before it remains.
  s.format("%d", 7);
  EXPECT_EQ(S(s), "7");
}

TEST(StrFormat, PlainDirectivesMatchTheCLibrary) {
  const char* flagSets[] = {"", "-", "+", " ", "0", "#", "-+", "+0", " 0", "#0", "-#", "-0"};
  const char* widths[] = {"", "1", "8"};
  const char* precisions[] = {"", ".0", ".3"};
  // The lowest int is written as a subtraction because 2147483648 does not fit an int literal.
  const int ints[] = {0, 1, -1, 42, -2147483647 - 1, 2147483647};
  // Chosen for their edges: negative zero, the smallest denormal, infinities and not-a-number, 2.5
  // as an exact tie under .0, and 9.9999996, which gains a digit when rounded to 10.000000.
  const double doubles[] = {0.0, -0.0, -1.5, 3.14159, 1e10, 1e-5, 123456.789, 2.5, 0.125, 9.9999996,
                            1e300, -4.9e-324, 1.0 / 0.0, -1.0 / 0.0, 0.0 / 0.0};
  for (const char* flags : flagSets) {
    for (const char* width : widths) {
      for (const char* precision : precisions) {
        for (char conv : std::string("diouxX")) {
          if (std::string(flags).find('#') != std::string::npos && (conv == 'd' || conv == 'i' || conv == 'u')) {
            continue;  // undefined for the C library; dropped here
          }
          const std::string format = std::string("%") + flags + width + precision + conv;
          for (int v : ints) {
            // The octal, unsigned and hexadecimal conversions expect an unsigned argument from the
            // C library, while str is given the plain int and must reach the same text.
            const std::string expected = (conv == 'd' || conv == 'i') ? C(format.c_str(), v)
                                                                      : C(format.c_str(), static_cast<unsigned>(v));
            // ASSERT ends the test at the first difference, since one broken flag would otherwise
            // fail in a great many combinations.
            ASSERT_EQ(S(str::getFormatted(format.c_str(), v)), expected) << format << " " << v;
          }
        }
        for (char conv : std::string("eEfgG")) {
          const std::string format = std::string("%") + flags + width + precision + conv;
          for (double v : doubles) {
            ASSERT_EQ(S(str::getFormatted(format.c_str(), v)), C(format.c_str(), v)) << format << " " << v;
            // The expected value takes the same detour through float, so the digits lost there, as
            // with 3.14159, are lost on both sides.
            ASSERT_EQ(S(str::getFormatted(format.c_str(), static_cast<float>(v))),
                      C(format.c_str(), static_cast<double>(static_cast<float>(v))))
                << format << " " << v;
          }
        }
      }
    }
  }
}

TEST(StrFormat, HostileDirectivesNeverReachTheCLibraryAsWritten) {
  // Stays 1234 unless a %n stores a count through the pointer.
  int target = 1234;
  // Length modifiers are accepted but change nothing, so %hhd prints 300 whole and %llx prints -1
  // as 32 bits. A * takes no argument: in "[%*d]|[%-*d]" the 7 and 8 are the values. Positions
  // such as 2$ are skipped too, so the directives go on in order, 5 then 6, and those past the end
  // return to the first argument. Stray characters are passed over up to the next conversion,
  // which is why "%a%d" is one directive.
  Check({
      {str::getFormatted("a%nb", &target), "ab", "%n produces nothing"},
      {str::getFormatted("%n%d", 5), "5", "%n takes its argument and writes nothing"},
      {str::getFormatted("%lld|%lld|%llx", 5, -1, -1), "5|-1|ffffffff", "ll on a 32-bit value"},
      {str::getFormatted("%ld|%lu|%lx", -1, 7u, 255), "-1|7|ff", "l"},
      {str::getFormatted("%hhd|%hd|%hu", 300, 70000, 70000), "300|70000|70000", "h and hh do not cut"},
      {str::getFormatted("%jd|%zd|%td|%qd|%Ld|%Zd", 5, 5, 5, 5, 5, 5), "5|5|5|5|5|5", "other modifiers"},
      {str::getFormatted("%ls|%lc|%hs", str("abc"), 65, "x"), "abc|A|x", "l on texts"},
      {str::getFormatted("%lf|%lLf", 2.5f, 2.5f), "2.500000|2.500000", "l and L on floating"},
      {str::getFormatted("[%*d]|[%-*d]", 7, 8), "[7]|[8]", "* width"},
      {str::getFormatted("[%.*f]|[%*.*f]|[%5.*s]", 2.5f, 2.5f, "abc"), "[2.500000]|[2.500000]|[  abc]",
       "* precision"},
      {str::getFormatted("%2$d|%1$s|%*1$d|%.*2$f|%1$*2$d", 5, 6), "5|6|5|5.000000|5", "argument positions"},
      {str::getFormatted("%I64d|%a%d|%5 i|%0-8.2d|", 5, 6, 7, 8), "5|6|    7|08      |", "stray characters"},
      {str::getFormatted("%#s|%0s|%+s|%#c|%#p", "a", "b", "c", 'd', nullptr), "a|b|c|d|" + C("%p", nullptr),
       "flags a conversion does not define"},
  });
  EXPECT_EQ(target, 1234);
  // A width of 4096 holds the digit and its padding, 4096 bytes in all. A precision of 4096 adds
  // the "1." in front, hence 4098.
  EXPECT_EQ(str::getFormatted("%99999999999d", 1).bytes(), 4096) << "width held to 4096";
  EXPECT_EQ(str::getFormatted("%.99999999f", 1).bytes(), 4098) << "precision held to 4096";
}

TEST(StrFormat, RandomFormatTextsAreSafe) {
  // Format texts from configuration may hold anything; under the sanitizers
  // no combination of directive characters may read or write out of place.
  const std::string alphabet = "%%%%%%%dsxcnpfLlhjzqt*$.0123456789-+ #wIa%%";
  // The fixed seed gives the same formats on every run, so a failure can be repeated.
  std::mt19937 rng(2024);
  TFakeWindow window{3};
  char mutableText[] = "mutable";
  for (int i = 0; i < 20000; ++i) {
    std::string format;
    const int len = 1 + static_cast<int>(rng() % 16);
    for (int k = 0; k < len; ++k) format += alphabet[rng() % alphabet.size()];
    // Three argument lists take turns, so that numbers, texts, pointers and null all meet the
    // random directives, with arguments often too few or of another kind than the directive
    // expects.
    const str r = (i % 3 == 0)   ? str::getFormatted(format.c_str(), 5, "text", 2.5f)
                  : (i % 3 == 1) ? str::getFormatted(format.c_str(), &window, str("\xC3\xA9"), 4000000000ul)
                                 : str::getFormatted(format.c_str(), mutableText, static_cast<char>(-3), nullptr);
    // With widths and precisions held to 4096, a format of at most 16 characters cannot come near
    // this bound; passing it would mean that a limit no longer holds.
    ASSERT_LE(r.bytes(), 64 * 4200) << format;
  }
}

TEST(StrFormat, LongResultsAreComplete) {
  const std::string text(2000, 'x');
  EXPECT_EQ(S(str::getFormatted("<%s>", text.c_str())), "<" + text + ">");
  // The padding alone is longer than the texts in the other tables: 2999 spaces before the single
  // digit.
  EXPECT_EQ(S(str::getFormatted("%3000d", 1)), std::string(2999, ' ') + "1");
  EXPECT_EQ(S(str::getFormattedUnsafe("<%s>", text.c_str())), "<" + text + ">");
  // This variant gets 3.5 as a double and prints it with the directive as written. A null format
  // is accepted and gives the null string, compared by address as above.
  EXPECT_EQ(S(str::getFormattedUnsafe("%s-%d-%.1f", "a", 2, 3.5)), "a-2-3.5");
  EXPECT_EQ(str::getFormattedUnsafe("%s", "").get_utf8(), str().get_utf8());
  EXPECT_EQ(str::getFormattedUnsafe(nullptr).get_utf8(), str().get_utf8());
}

TEST(StrFormat, PointerTextHelpers) {
  TFakeWindow window{4};
  EXPECT_EQ(S(QL51::zvStrFormat::ConvertParamToStr(&window)), "[" + Hex(&window) + "]");
  EXPECT_EQ(S(QL51::zvStrFormat::ConvertParamToStr(nullptr)), "[null]");
  // Reads the number at the front and ignores what follows it; null counts as zero.
  EXPECT_EQ(QL51::zvStrFormat::ConvertParamToLongDouble("2.5x"), 2.5L);
  EXPECT_EQ(QL51::zvStrFormat::ConvertParamToLongDouble(nullptr), 0.0L);
}

TEST(StrFormat, DiagnosticLinesTakeFormattedText) {
  // The capture must exist before the first line is written. Errors and warnings get a prefix,
  // debug lines none, so the null string leaves just an empty line at the end.
  zvtest::DebugCapture capture;
  QL51::zvWriteError(str::getFormatted("%s missing (%d)", "a.png", 2));
  QL51::zvWriteWarning(TFakeFrameworkString("derived"));
  QL51::zvWriteDbg(str());
  EXPECT_EQ(capture.Text(), "ERROR: a.png missing (2)\nWarning: derived\n\n");
}
