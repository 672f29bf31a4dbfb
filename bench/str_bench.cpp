// Costs of the engine string against their plain C references: typed
// formatting against snprintf on the same format and arguments (into a stack
// buffer only, and building the same result string from it), and
// code-point access on a long UTF-8 text against a raw pointer walk. Prints
// the figures as ratios after the usual table.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "bench_support.h"
#include "zv/str.h"
#include "zv/utf8.h"

using QL51::str;

namespace {

// Both snprintf and the engine calls must supply a string, an int and two unsigneds in this order.
// With "crate", 42, 0xbeef and 7 the result is "crate: 42 items, id beef (7 left)", 33 characters.
const char* const kPlainFormat = "%s: %d items, id %x (%u left)";
// Left-justified, zero-padded, fixed-precision and forced-sign fields: "name", 42, 3.14159 and 5
// give "name      |00042|   3.142|+5", 28 characters.
const char* const kFlagsFormat = "%-10s|%05d|%8.3f|%+d";

std::string MakeText(int codePoints) {
  // Mostly ASCII with two-, three- and four-byte characters mixed in.
  static const char* const pieces[] = {"a", "b", " ", "\xC3\xA9", "c", "\xE2\x82\xAC", "d", "e", "\xF0\x9F\x98\x80", "f"};
  std::string t;
  // The index sequence starts 0, 7, 4, 2, 9 and repeats every 30 code points, which take 48 bytes,
  // so 100,000 code points come to 159,997 bytes. The text is the same on every run, and no piece
  // holds a zero byte, so the C-string walks reach its end.
  for (int i = 0; i < codePoints; ++i) t += pieces[(i * 7 + i / 3) % 10];
  return t;
}

void Format_Snprintf_Plain(benchmark::State& state) {
  char buf[1024];
  for (auto _ : state) {
    std::snprintf(buf, sizeof buf, kPlainFormat, "crate", 42, 0xbeefu, 7u);
    // Marks the buffer as used; otherwise the compiler could drop the snprintf call, whose result
    // nothing else reads.
    benchmark::DoNotOptimize(buf);
  }
}
BENCHMARK(Format_Snprintf_Plain);

// snprintf followed by the result string the engine side returns.
void Format_SnprintfToStr_Plain(benchmark::State& state) {
  char buf[1024];
  for (auto _ : state) {
    const int n = std::snprintf(buf, sizeof buf, kPlainFormat, "crate", 42, 0xbeefu, 7u);
    // snprintf returns the length it wanted to write, so n is the string's length only while the
    // output fits buf. Building and destroying r both fall inside the timed iteration.
    str r(buf, static_cast<unsigned long>(n));
    benchmark::DoNotOptimize(r.get_utf8());
  }
}
BENCHMARK(Format_SnprintfToStr_Plain);

void Format_GetFormatted_Plain(benchmark::State& state) {
  for (auto _ : state) {
    str r = str::getFormatted(kPlainFormat, "crate", 42, 0xbeefu, 7u);
    benchmark::DoNotOptimize(r.get_utf8());
  }
}
BENCHMARK(Format_GetFormatted_Plain);

void Format_GetFormattedUnsafe_Plain(benchmark::State& state) {
  for (auto _ : state) {
    str r = str::getFormattedUnsafe(kPlainFormat, "crate", 42, 0xbeefu, 7u);
    benchmark::DoNotOptimize(r.get_utf8());
  }
}
BENCHMARK(Format_GetFormattedUnsafe_Plain);

void Format_Snprintf_Flags(benchmark::State& state) {
  char buf[1024];
  for (auto _ : state) {
    std::snprintf(buf, sizeof buf, kFlagsFormat, "name", 42, 3.14159, 5);
    benchmark::DoNotOptimize(buf);
  }
}
BENCHMARK(Format_Snprintf_Flags);

void Format_SnprintfToStr_Flags(benchmark::State& state) {
  char buf[1024];
  for (auto _ : state) {
    const int n = std::snprintf(buf, sizeof buf, kFlagsFormat, "name", 42, 3.14159, 5);
    str r(buf, static_cast<unsigned long>(n));
    benchmark::DoNotOptimize(r.get_utf8());
  }
}
BENCHMARK(Format_SnprintfToStr_Flags);

void Format_GetFormatted_Flags(benchmark::State& state) {
  for (auto _ : state) {
    // The value is a float here and a double in the snprintf runs; at three decimals both round to
    // 3.142.
    str r = str::getFormatted(kFlagsFormat, "name", 42, 3.14159f, 5);
    benchmark::DoNotOptimize(r.get_utf8());
  }
}
BENCHMARK(Format_GetFormatted_Flags);

void Text_RawWalk(benchmark::State& state) {
  const std::string text = MakeText(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    unsigned long sum = 0;
    // The sum forces every code point to be decoded, not just stepped over.
    for (const char* p = text.c_str(); *p; p += QL51::zv_utf8::sizeof_utf8_char(p)) sum += QL51::zv_utf8::to_utf32(p);
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(Text_RawWalk)->Arg(100000);

void Text_IndexForward(benchmark::State& state) {
  const str s(MakeText(static_cast<int>(state.range(0))).c_str());
  for (auto _ : state) {
    unsigned long sum = 0;
    const int n = s.length_u();
    // The same sum as the raw walk, but each character is found by its code-point index.
    for (int i = 0; i < n; ++i) sum += s[i];
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(Text_IndexForward)->Arg(1000)->Arg(100000);

void Text_IndexBackward(benchmark::State& state) {
  const str s(MakeText(static_cast<int>(state.range(0))).c_str());
  for (auto _ : state) {
    unsigned long sum = 0;
    // The signed index lets the loop end at -1, and an empty text skips it. Going backward, a lead
    // byte can't give the step as it does forward; restarting from the front for each index would
    // cost about 5 billion character steps at 100,000.
    for (int i = s.length_u() - 1; i >= 0; --i) sum += s[i];
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(Text_IndexBackward)->Arg(100000);

void Text_LengthRepeated(benchmark::State& state) {
  const str s(MakeText(static_cast<int>(state.range(0))).c_str());
  for (auto _ : state) {
    int total = 0;
    for (int k = 0; k < 1000; ++k) {
      // Makes the compiler assume s may have changed, so it can't compute the length once and
      // reuse it for all 1000 calls.
      benchmark::DoNotOptimize(s);
      total += s.length_u();
    }
    benchmark::DoNotOptimize(total);
  }
}
// Two sizes show whether the cost follows the length: recounting on each call would put their
// ratio near 100, a remembered length near 1.
BENCHMARK(Text_LengthRepeated)->Arg(1000)->Arg(100000);

void Text_LengthCountOnce(benchmark::State& state) {
  const std::string text = MakeText(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    // One count per iteration, against 1000 calls in Text_LengthRepeated, so recounting on every
    // call would show as a ratio near 1000.
    benchmark::DoNotOptimize(QL51::zv_utf8::utf8delta(text.c_str(), 0xFFFFFFFFu));
  }
}
BENCHMARK(Text_LengthCountOnce)->Arg(100000);

}  // namespace

int main(int argc, char** argv) {
  // Each row names its two benchmarks by their registered names, including the "/100000" argument
  // suffix, so renaming a function or changing an Arg means changing the rows too. The 100.0 in
  // the per-character row equals 100,000 / 1,000, the ratio of the two text lengths.
  return zvbench::Main(
      argc, argv,
      {{"getFormatted/snprintf (plain directives) ratio", "Format_GetFormatted_Plain", "Format_Snprintf_Plain"},
       {"getFormatted/snprintf (flags, width, precision) ratio", "Format_GetFormatted_Flags", "Format_Snprintf_Flags"},
       {"getFormattedUnsafe/snprintf ratio", "Format_GetFormattedUnsafe_Plain", "Format_Snprintf_Plain"},
       // The same, against snprintf that also builds the result string.
       {"getFormatted/snprintf+str (plain directives) ratio", "Format_GetFormatted_Plain",
        "Format_SnprintfToStr_Plain"},
       {"getFormatted/snprintf+str (flags, width, precision) ratio", "Format_GetFormatted_Flags",
        "Format_SnprintfToStr_Flags"},
       {"getFormattedUnsafe/snprintf+str ratio", "Format_GetFormattedUnsafe_Plain", "Format_SnprintfToStr_Plain"},
       {"sequential operator[]/raw pointer walk ratio", "Text_IndexForward/100000", "Text_RawWalk/100000"},
       {"backward operator[]/raw pointer walk ratio", "Text_IndexBackward/100000", "Text_RawWalk/100000"},
       {"operator[] per character, 100k/1k code points ratio", "Text_IndexForward/100000", "Text_IndexForward/1000",
        false, 2, 100.0},
       // 1000 calls against one full count of the same text.
       {"1000 repeated length_u()/one full count ratio", "Text_LengthRepeated/100000", "Text_LengthCountOnce/100000"},
       {"repeated length_u(), 100k/1k code points ratio", "Text_LengthRepeated/100000", "Text_LengthRepeated/1000"}});
}
