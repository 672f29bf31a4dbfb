#include "gui/credits_text.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "zv/diagnostic.h"
#include "zv/file.h"
#include "zv/markup_escape.h"
#include "zv/text_graphic.h"

namespace {

std::string FontOpen(const std::string& color, const std::string& size) {
  return "<font color='" + color + "' size='" + size + "'>";
}

// A credits line names people: whatever else it holds shows as written,
// never as a tag of the layout's markup.
void AppendLiteral(std::string& out, std::string& run) {
  if (run.empty()) return;
  out += QL51::zvEscapeMarkup(QL51::str(run.c_str())).get_utf8();
  run.clear();
}

}  // namespace

std::string ConvertCreditsLine(const std::string& raw, const CreditsStyle& style) {
  std::string line = raw;
  if (!line.empty()) line.pop_back();
  if (line.find('|') != std::string::npos) return std::string();
  const size_t first = line.find_first_not_of(" \t");
  if (first == std::string::npos) return std::string();
  const size_t last = line.find_last_not_of(" \t");
  line = line.substr(first, last - first + 1);
  std::string out;
  std::string run;
  for (size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (c == '[' || c == ']') AppendLiteral(out, run);
    if (c == '[') {
      if (i + 1 < line.size() && line[i + 1] == '[') {
        out += FontOpen(style.sectionColor, style.sectionSize);
        ++i;
      } else {
        out += FontOpen(style.headerColor, style.headerSize);
      }
    } else if (c == ']') {
      out += "</font>";
      if (i + 1 < line.size() && line[i + 1] == ']') ++i;
    } else {
      run += c;
    }
  }
  AppendLiteral(out, run);
  return out;
}

std::string BuildCreditsText(const std::vector<std::string>& rawLines, const CreditsStyle& style, int height,
                             int fontSize) {
  std::string once = "\n";
  for (const std::string& raw : rawLines) once += ConvertCreditsLine(raw, style) + "\n";
  const int closing = fontSize > 0 ? std::clamp(height, 0, kCreditsSideMax) / fontSize : 0;
  once.append(size_t(closing), '\n');
  return once;
}

int CreditsBoxHeight(int windowHeight, bool loop, int stopY) {
  const long long reach = loop ? 0 : std::max(stopY, 0);
  return int(std::clamp<long long>((long long)windowHeight + reach, 0, kCreditsSideMax));
}

int CreditsUsualStop(const QL51::TTextGraphic& text, int windowHeight) {
  long long bottom = 0;
  long long lineTop = 0;
  for (const std::shared_ptr<QL51::TTextLine>& line : text.GetLines()) {
    lineTop += line->mHeight;
    // A line of text is one whose runs take width; a line break takes none.
    const bool shows = std::any_of(line->mRuns.begin(), line->mRuns.end(),
                                   [](const QL51::TTextRun& run) { return run.mXEnd > run.mX; });
    if (shows) bottom = lineTop;
  }
  const int window = std::clamp(windowHeight, 0, kCreditsSideMax);
  return int(std::clamp<long long>(bottom - window, 0, kCreditsSideMax - window));
}

int CreditsLinesShown(int height, int fontSize, const CreditsStyle& style) {
  const int smallest = std::max(1, std::min({fontSize, std::atoi(style.headerSize.c_str()),
                                             std::atoi(style.sectionSize.c_str())}));
  return std::clamp(height, 0, kCreditsSideMax) / smallest + 1;
}

std::vector<std::string> SplitCreditsLines(const std::string& content) {
  std::vector<std::string> lines;
  size_t at = 0;
  while (at < content.size()) {
    std::string line;
    while (at < content.size() && line.size() < size_t(kCreditsLineMax - 1)) {
      const char c = content[at++];
      line += c;
      if (c == '\n') break;
      // A carriage return ends a line too; followed by a line feed, the
      // pair reads as one line feed.
      if (c == '\r' && at < content.size()) {
        if (content[at] == '\n') {
          line.back() = '\n';
          ++at;
        }
        break;
      }
    }
    lines.push_back(line);
  }
  return lines;
}

std::string CreditsColor(float r, float g, float b, float a) {
  auto byte = [](float v) { return std::clamp(int(v * 255.0f), 0, 255); };
  char text[9];
  std::snprintf(text, sizeof text, "%02x%02x%02x%02x", byte(r), byte(g), byte(b), byte(a));
  return text;
}

std::vector<std::string> ReadCreditsLines(const QL51::str& file, int most) {
  std::vector<std::string> lines;
  QL51::TFile* handle = file.empty() ? nullptr : zv_open(file.get_utf8(), 0);
  if (!handle) {
    if (!file.empty()) {
      QL51::zvWriteWarning(QL51::str::getFormatted("wndCredits: the credits file \"%s\" cannot be read", file));
    }
    return lines;
  }
  std::vector<char> buffer(kCreditsLineMax);
  while (zv_gets(handle, buffer.data(), kCreditsLineMax)) {
    if (lines.size() >= size_t(std::max(most, 0))) {
      QL51::zvWriteWarning(QL51::str::getFormatted(
          "wndCredits: the credits file \"%s\" has more than the %i lines the scroll can show; the rest is not read",
          file, most));
      break;
    }
    lines.emplace_back(buffer.data());
  }
  zv_close(handle);
  return lines;
}

std::unique_ptr<QL51::TTextGraphic> LayOutCredits(const QL51::str& file, const CreditsStyle& style, int width,
                                                  int windowHeight, int boxHeight, const QL51::str& font,
                                                  int fontSize, const QL51::TColor& color, std::string* text) {
  if (fontSize <= 0) return nullptr;
  const uint32_t kCentredTopWrapped = 1;
  const int boxWidth = std::clamp(width, 0, kCreditsSideMax);
  const int box = std::clamp(boxHeight, 0, kCreditsSideMax);
  *text = BuildCreditsText(ReadCreditsLines(file, CreditsLinesShown(box, fontSize, style)), style, windowHeight,
                           fontSize);
  return std::unique_ptr<QL51::TTextGraphic>(QL51::TTextGraphic::Create(
      QL51::str(text->c_str()), uint32_t(boxWidth), uint32_t(box), kCentredTopWrapped, font, uint32_t(fontSize),
      color));
}
