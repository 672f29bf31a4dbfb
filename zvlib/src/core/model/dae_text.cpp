#include "core/model/dae_text.h"

#include <tinyxml.h>

#include <cctype>
#include <charconv>
#include <map>
#include <string>

#include "zv/diagnostic.h"

namespace QL51 {
namespace dae {

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

const char* SkipSpace(const char* p) {
  while (IsSpace(*p)) ++p;
  return p;
}

const char* WordEnd(const char* p) {
  while (*p && !IsSpace(*p)) ++p;
  return p;
}

// Calls `take(begin, end)` for each word of the text, at most `limit` times.
template <class Take>
void ForEachWord(const char* text, size_t limit, Take take) {
  if (!text) return;
  for (const char* p = SkipSpace(text); *p && limit; --limit) {
    const char* end = WordEnd(p);
    take(p, end);
    p = SkipSpace(end);
  }
}

// A leading "+" is allowed, as the C library's readers allow it.
const char* SkipPlus(const char* begin, const char* end) {
  return end - begin > 1 && *begin == '+' && begin[1] != '-' ? begin + 1 : begin;
}

}  // namespace

void ScanFloats(std::vector<float>& out, const char* text, float scale, size_t limit) {
  ForEachWord(text, limit, [&](const char* begin, const char* end) {
    float value = 0;
    if (std::from_chars(SkipPlus(begin, end), end, value).ec != std::errc()) value = 0;
    out.push_back(value * scale);
  });
}

void ScanInts(std::vector<int>& out, const char* text, size_t limit) {
  ForEachWord(text, limit, [&](const char* begin, const char* end) {
    int value = 0;
    if (std::from_chars(SkipPlus(begin, end), end, value).ec != std::errc()) value = 0;
    out.push_back(value);
  });
}

void ScanNames(std::vector<str>& out, const char* text, size_t limit) {
  ForEachWord(text, limit, [&](const char* begin, const char* end) { out.push_back(str(begin, end - begin)); });
}

bool ScanMatrix(TMat4& out, const char* text, float scale) {
  std::vector<float> values;
  values.reserve(16);
  ScanFloats(values, text, 1.0f, 16);
  if (values.size() < 16) return false;
  for (int i = 0; i < 16; ++i) out.m[i / 4][i % 4] = values[i];
  for (int r = 0; r < 3; ++r) out.m[r][3] *= scale;
  return true;
}

str Attribute(const TiXmlElement* element, const char* name) {
  const char* value = element ? element->Attribute(name) : nullptr;
  return value ? str(value) : str();
}

str ChildText(const TiXmlElement* element, const char* child) {
  const TiXmlElement* found = element ? element->FirstChildElement(child) : nullptr;
  const char* text = found ? found->GetText() : nullptr;
  return text ? str(text) : str();
}

str WithoutFirst(const str& text) {
  const char* utf8 = text.get_utf8();
  return *utf8 ? str(utf8 + 1) : str();
}

void ReportRefused(const str& document, const str& text) {
  zvWriteError(str::getFormatted("Collada File %s: %s", document, text));
}

void ReportCut(const str& document, const str& text) {
  zvWriteWarning(str::getFormatted("Collada File %s: %s", document, text));
}

int ParamTypeToNumComponents(const str& type) {
  static const std::map<std::string, int> kCounts = {
      {"bool2", 2},    {"bool3", 3},    {"bool4", 4},     {"float2", 2},   {"float3", 3},   {"float4", 4},
      {"float2x2", 4}, {"float2x3", 6}, {"float2x4", 8},  {"float3x2", 6}, {"float3x3", 9}, {"float3x4", 12},
      {"float4x2", 8}, {"float4x3", 12}, {"float4x4", 16}, {"float7", 7},   {"int2", 2},     {"int3", 3},
      {"int4", 4},     {"int2x2", 4},   {"int3x3", 9},    {"int4x4", 16}};
  std::string lower = type.get_utf8();
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  }
  const auto found = kCounts.find(lower);
  return found == kCounts.end() ? 1 : found->second;
}

}  // namespace dae
}  // namespace QL51
