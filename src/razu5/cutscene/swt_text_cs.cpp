/*
 * Drives a cutscene text from the records, actions and clock ticks that the cutscene sends it. A
 * record picks a style out of the copied list and pushes it into the sprite; an action then shows
 * a text at once or starts typing it, and update reveals more of fullText on each call while
 * typing is on. Both routes end in show, which keeps the remembered text and the sprite's text
 * equal. setTextStyleList has to run before setData, or the record's style is not found.
 */
#include "razu5/cutscene/swt_text_cs.h"

#include <algorithm>
#include <string>

#include "zv/platform.h"
#include "zv/string_table.h"
#include "zv/text_sprite.h"

namespace {

// Without a platform or a string table the label itself is the answer.
QL51::str localised(const QL51::str& label) {
  QL51::TPlatform* platform = QL51::TPlatform::GetInstance();
  QL51::TStringTable* table = platform ? platform->GetStringTable() : nullptr;
  return table ? table->GetString(label, QL51::str(), QL51::str(), QL51::str(), QL51::str(), QL51::str()) : label;
}

}  // namespace

// An owner that is not an swtITextCS makes the cast null, and update then reports the end of
// typing to nobody.
swtTextCS::swtTextCS(swtIObjectCS* owner)
    : swtObjectCS(owner),
      sprite(QL51::TTextSprite::Create(200, 300, 0, "Arial", 12, QL51::TColor(0, 0, 0, 1), 0)),
      textListener(dynamic_cast<swtITextCS*>(owner)) {}

swtTextCS::~swtTextCS() = default;

void swtTextCS::setTextStyleList(const std::vector<stTextStyle>* list) {
  if (list) styles = *list;
}

// The result points into styles, so it is valid only until the list is replaced. Of two styles
// with the same name the first wins.
stTextStyle* swtTextCS::getTextStyleFronName(const QL51::str& name) {
  for (stTextStyle& s : styles) {
    if (s.name == name) return &s;
  }
  return nullptr;
}

bool swtTextCS::setData(const stObject* record) {
  if (!swtObjectCS::setData(record)) return false;
  // A resource that names no style gives null here: the current style stays and the record is
  // still accepted.
  setTextStyle(getTextStyleFronName(data.resource));
  return true;
}

void swtTextCS::setTextStyle(const stTextStyle* chosen) {
  if (!chosen) return;
  style = *chosen;
  // Negative sizes from the file count as nothing.
  sprite->SetTextRect(uint32_t(std::max(style.width, 0)), uint32_t(std::max(style.height, 0)));
  // Locale "en" and font "a.ttf" give "loc/en/a.ttf".
  sprite->SetFont(QL51::str("loc/") + QL51::TPlatform::GetConfig("locale", "en") + QL51::str("/") + style.font);
  sprite->SetColor(style.color);
  sprite->SetLineHeight(uint32_t(std::max(style.size, 0)));
  sprite->SetFlags(uint32_t(style.justify));
}

void swtTextCS::show(const QL51::str& text) {
  shown = text;
  sprite->SetText(text);
}

void swtTextCS::setText(const QL51::str& label) { show(localised(label)); }

void swtTextCS::textTo(const QL51::str& text, int speed) {
  fullText = text;
  charactersShown = 0;
  // Matches the milliseconds update receives: a speed of 500 becomes 0.5.
  typingSpeed = float(speed) / 1000.0f;
  show(QL51::str());
  typing = true;
}

void swtTextCS::setCenter(QL51::TVec3 c) {
  center = c;
  sprite->GetDrawSpec().mTransform.SetRow(2, c);
}

bool swtTextCS::setAction(const stAction* received) {
  if (!swtObjectCS::setAction(received)) return false;
  const std::string property = action.property.get_utf8();
  const std::string function = action.function.get_utf8();
  using namespace swtCSParam;
  if (property == "position") {
    if (function == "set") setCenter(point(action, 0));
    // A text does not glide: "to" is accepted and leaves it where it is.
    else if (function != "to" && function != "stop") return false;
  } else if (property == "text") {
    if (function == "set") {
      setText(text(action, "text", ""));
    } else if (function == "to") {
      textTo(localised(text(action, "text", "")), text(action, "speed", "0").to_int(0));
    } else if (function == "stop") {
      // The characters typed so far stay, and the write handler is not called.
      typing = false;
    } else {
      return false;
    }
  } else if (property == "visible" && function == "set") {
    visible = text(action, "value", "true") == QL51::str("true");
  } else {
    return false;
  }
  return true;
}

bool swtTextCS::update(unsigned int ms) {
  if (!typing) return true;
  const int length = fullText.length_u();
  // A negative speed reveals nothing, like 0.
  charactersShown = std::max(charactersShown + float(ms) * typingSpeed, 0.0f);
  // Strictly greater: a count that exactly equals the length finishes on a later update.
  if (charactersShown > float(length)) {
    typing = false;
    charactersShown = float(length);
    // The handler may call textTo; the show below reads the members afresh and so follows the new
    // text.
    if (textListener && onWrite) (textListener->*onWrite)(this);
  } else if (fullText.substr(int(charactersShown), 4) == QL51::str("<br>")) {
    // The tag appears whole, never as loose characters.
    charactersShown += 4;
  }
  // Typing "Hi<br>you" at 0.5 per millisecond, 4 ms give a count of 2; the tag starts there, so
  // the count becomes 6 and "Hi<br>" is shown.
  show(fullText.substr(0, int(charactersShown)));
  return true;
}

void swtTextCS::draw() {
  if (!visible) return;
  sprite->Draw(QL51::TDrawSpec(), -1);
}
