#include "gui/comic_page.h"

#include <tinyxml.h>

#include <algorithm>

#include "game/data/data_reading.h"
#include "razu5/application/swt_application.h"
#include "zv/diagnostic.h"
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

// A size in pixels held to 0 .. most, with a line naming the file when it
// was not.
int Held(int value, int most, const swtString& file, const char* what) {
  const int held = std::clamp(value, 0, most);
  if (held != value) {
    QL51::zvWriteWarning(QL51::str::getFormatted("%s: %s %i is read as %i", file, what, value, held));
  }
  return held;
}

}  // namespace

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
  if (const TiXmlElement* entries = root->FirstChildElement("fonts")) {
    ForEach(entries, "font", [&](const TiXmlElement* e) {
      ComicFont font;
      font.id = Text(e, "id");
      font.font = application ? application->getGlobalString(Text(e, "font")) : swtString();
      font.size = unsigned(Held(HalfUnits(e, "size"), kComicFontSizeMax, file, "a font size of"));
      font.color = QL51::TColor(Int(e, "red") / 255.0f, Int(e, "green") / 255.0f, Int(e, "blue") / 255.0f, 1.0f);
      fonts->push_back(font);
    });
  }
  const TiXmlElement* entries = root->FirstChildElement("texts");
  if (!entries) return texts;
  ForEach(entries, "text", [&](const TiXmlElement* e) {
    const QL51::str fontId = Text(e, "font");
    auto font = std::find_if(fonts->begin(), fonts->end(), [&](const ComicFont& f) { return f.id == fontId; });
    if (font == fonts->end()) return;
    ComicText text;
    text.font = *font;
    text.w = HalfUnits(e, "w");
    text.h = HalfUnits(e, "h");
    if (text.w <= 0 || text.h <= 0) return;
    text.w = Held(text.w, kComicBoxMax, file, "a text box width of");
    text.h = Held(text.h, kComicBoxMax, file, "a text box height of");
    text.x = HalfUnits(e, "x");
    text.y = HalfUnits(e, "y");
    text.flags = HorizontalAlign(Attribute(e, "halign")) + VerticalAlign(Attribute(e, "valign"));
    text.text = Translate(Text(e, "text"));
    texts.push_back(text);
  });
  return texts;
}
