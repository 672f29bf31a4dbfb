#include "gui/comic_page.h"

#include <tinyxml.h>

#include <algorithm>

#include "game/data/data_reading.h"
#include "razu5/application/swt_application.h"
#include "zv/diagnostic.h"
#include "zv/texture.h"
#include "zv/tinyxml_loader.h"

namespace {

using namespace gamedata;

unsigned HorizontalAlign(const char* word) {
  const swtString align = word ? word : "";
  return align == "center" ? 1u : align == "right" ? 2u : 0u;
}

unsigned VerticalAlign(const char* word) {
  const swtString align = word ? word : "";
  return align == "center" ? 4u : align == "bottom" ? 8u : 0u;
}

// A number in pixels held to least .. most, with a line naming the file when
// it was not.
int Held(int value, int least, int most, const swtString& file, const char* what) {
  const int held = std::clamp(value, least, most);
  if (held != value) {
    QL51::zvWriteWarning(QL51::str::getFormatted("%s: %s %i is read as %i", file, what, value, held));
  }
  return held;
}

}  // namespace

long long ComicTextStorage(const ComicText& text) {
  // As the text cache makes its picture: the smallest power of two, at
  // least 2, not below each side.
  auto side = [](int pixels) {
    long long p = 2;
    while (p < pixels) p *= 2;
    return p;
  };
  return side(text.w) * side(text.h);
}

int ComicBoxLargest() {
  const unsigned texture = QL51::TTexture::GetMaxTextureSize();
  int side = 1;
  while (side < kComicBoxMax && unsigned(side) * 2 <= texture) side *= 2;
  return side;
}

std::vector<ComicText> ReadComicPage(const swtString& pageName, std::vector<ComicFont>* fonts) {
  std::vector<ComicText> texts;
  const swtString file = swtString("comic/") + pageName + ".xml";
  TiXmlDocument document;
  if (!QL51::zvLoadXmlFile(document, file)) return texts;
  const TiXmlElement* root = document.RootElement();
  if (!root || !IsNamed(root, "comic")) {
    QL51::zvWriteError(QL51::str::getFormatted("%s has no \"comic\" root; the page has no texts", file));
    return texts;
  }
  swtApplication* application = swtApplication::mInstance;
  int fontsLeftOut = 0;
  if (const TiXmlElement* entries = root->FirstChildElement("fonts")) {
    int read = 0;
    ForEach(entries, "font", [&](const TiXmlElement* e) {
      if (read >= kComicPageFontsMax) {
        ++fontsLeftOut;
        return;
      }
      ++read;
      ComicFont font;
      font.id = Text(e, "id");
      font.font = application ? application->getGlobalString(Text(e, "font")) : swtString();
      font.size = unsigned(Held(HalfUnits(e, "size"), 0, kComicFontSizeMax, file, "a font size of"));
      font.color = QL51::TColor(Int(e, "red") / 255.0f, Int(e, "green") / 255.0f, Int(e, "blue") / 255.0f, 1.0f);
      fonts->push_back(font);
    });
  }
  if (fontsLeftOut > 0) {
    QL51::zvWriteWarning(QL51::str::getFormatted(
        "%s: the page gives %i font entries, more than a page holds (%i); the last %i are left out", file,
        kComicPageFontsMax + fontsLeftOut, kComicPageFontsMax, fontsLeftOut));
  }
  const TiXmlElement* entries = root->FirstChildElement("texts");
  if (!entries) return texts;
  // Boxes larger than the device can cache are held to it, said once for
  // the page; so are the texts left out past the page's text storage.
  const int largest = ComicBoxLargest();
  int oversized = 0;
  ComicText firstOversized;
  long long storage = 0;
  int leftOut = 0;
  long long askedFor = 0;
  int pastCount = 0;
  ForEach(entries, "text", [&](const TiXmlElement* e) {
    // Past the page's count nothing more is looked at, not even its font.
    if (int(texts.size()) + leftOut >= kComicPageTextsMax) {
      ++pastCount;
      return;
    }
    const QL51::str fontId = Text(e, "font");
    auto font = std::find_if(fonts->begin(), fonts->end(), [&](const ComicFont& f) { return f.id == fontId; });
    if (font == fonts->end()) return;
    ComicText text;
    text.font = *font;
    text.w = HalfUnits(e, "w");
    text.h = HalfUnits(e, "h");
    if (text.w <= 0 || text.h <= 0) return;
    if (text.w > largest || text.h > largest) {
      if (oversized++ == 0) firstOversized = text;
      text.w = std::min(text.w, largest);
      text.h = std::min(text.h, largest);
    }
    // Once a text does not fit, it and every text after it are left out.
    askedFor += ComicTextStorage(text);
    if (leftOut > 0 || storage + ComicTextStorage(text) > kComicPageTextPixels) {
      ++leftOut;
      return;
    }
    storage += ComicTextStorage(text);
    text.x = Held(HalfUnits(e, "x"), -kComicPositionMax, kComicPositionMax, file, "a text box x of");
    text.y = Held(HalfUnits(e, "y"), -kComicPositionMax, kComicPositionMax, file, "a text box y of");
    text.flags = HorizontalAlign(Attribute(e, "halign")) + VerticalAlign(Attribute(e, "valign"));
    text.text = Translate(Text(e, "text"));
    texts.push_back(text);
  });
  if (oversized > 0) {
    QL51::zvWriteWarning(QL51::str::getFormatted(
        "%s: %i text boxes (the first %i x %i pixels) are larger than the device can cache; each is held to at most "
        "%i x %i",
        file, oversized, firstOversized.w, firstOversized.h, largest, largest));
  }
  if (pastCount > 0) {
    QL51::zvWriteWarning(QL51::str::getFormatted(
        "%s: the page gives more texts than a page holds (%i); the %i after them are left out, the page is shown "
        "with the first",
        file, kComicPageTextsMax, pastCount));
  }
  if (leftOut > 0) {
    QL51::zvWriteWarning(QL51::str::getFormatted(
        "%s: the text boxes ask for %lld pixels of text storage, more than a page holds (%lld); the last %i of "
        "%i texts are left out, the page is shown with the rest",
        file, askedFor, kComicPageTextPixels, leftOut, int(texts.size()) + leftOut));
  }
  return texts;
}
